// Checks one run of the converter on the benchmark's workload, then times it
// against `cat` writing the same bytes, in alternating pairs.
//
//   misura PROGRAM WORKLOAD ANSWERS SAVED-OUTPUT [PAIRS]

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

struct Esito {
    int stato = -1;
    double secondi = 0;
    long piccoKiB = 0;
};

// Runs `argv` with standard input from `da` and standard output to `a`.
Esito Avvia(const std::vector<std::string>& argv, const std::string& da, const std::string& a)
{
    posix_spawn_file_actions_t azioni;
    posix_spawn_file_actions_init(&azioni);
    posix_spawn_file_actions_addopen(&azioni, 0, da.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&azioni, 1, a.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<char*> parole;
    parole.reserve(argv.size() + 1);
    std::transform(argv.begin(), argv.end(), std::back_inserter(parole),
                   [](const std::string& parola) { return const_cast<char*>(parola.c_str()); });
    parole.push_back(nullptr);
    Esito esito;
    const auto inizio = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawnp(&pid, parole[0], &azioni, nullptr, parole.data(), environ) != 0) {
        std::perror(parole[0]);
        std::exit(1);
    }
    int risposta = 0;
    rusage uso{};
    wait4(pid, &risposta, 0, &uso);
    esito.secondi = std::chrono::duration<double>(std::chrono::steady_clock::now() - inizio).count();
    esito.stato = WIFEXITED(risposta) ? WEXITSTATUS(risposta) : 128 + WTERMSIG(risposta);
    esito.piccoKiB = uso.ru_maxrss;
    posix_spawn_file_actions_destroy(&azioni);
    return esito;
}

std::string Leggi(const std::string& percorso)
{
    std::ifstream file(percorso, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

bool Inizia(const std::string& riga, const std::string& testa)
{
    return riga.compare(0, testa.size(), testa) == 0;
}

bool Finisce(const std::string& riga, const std::string& coda)
{
    return riga.size() >= coda.size() && riga.compare(riga.size() - coda.size(), coda.size(), coda) == 0;
}

// Every result line and every wrong choice of the output, in order, must be
// the answer the workload expects.
bool Verifica(const std::string& uscita, const std::string& risposte)
{
    std::size_t attesa = 0;
    std::size_t contate = 0;
    std::size_t inizio = 0;
    while (inizio < uscita.size()) {
        std::size_t fine = uscita.find('\n', inizio);
        if (fine == std::string::npos) {
            fine = uscita.size();
        }
        std::string riga = uscita.substr(inizio, fine - inizio);
        inizio = fine + 1;
        if (Finisce(riga, "Scelta errata.")) {
            riga = "Scelta errata.";
        } else if (!Inizia(riga, "** Il numero ")) {
            continue;
        }
        const std::size_t termine = risposte.find('\n', attesa);
        if (termine == std::string::npos || risposte.compare(attesa, termine - attesa, riga) != 0) {
            (void)std::fprintf(stderr, "misura: answer %zu is wrong: '%s'\n", contate + 1, riga.c_str());
            return false;
        }
        attesa = termine + 1;
        ++contate;
    }
    if (attesa != risposte.size()) {
        (void)std::fprintf(stderr, "misura: %zu answers, fewer than the workload asks for\n", contate);
        return false;
    }
    (void)std::printf("checked: %zu answers, all right\n", contate);
    return true;
}

double Mediana(std::vector<double> valori)
{
    std::sort(valori.begin(), valori.end());
    const std::size_t meta = valori.size() / 2;
    return valori.size() % 2 == 1 ? valori[meta] : (valori[meta - 1] + valori[meta]) / 2;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 5 && argc != 6) {
        (void)std::fprintf(stderr, "usage: %s PROGRAM WORKLOAD ANSWERS SAVED-OUTPUT [PAIRS]\n", argv[0]);
        return 2;
    }
    const std::string programma = argv[1];
    const std::string carico = argv[2];
    const std::string salvata = argv[4];
    const long coppie = argc == 6 ? std::max(5L, std::strtol(argv[5], nullptr, 10)) : 11;

    const Esito prima = Avvia({programma}, carico, salvata);
    if (prima.stato != 0) {
        (void)std::fprintf(stderr, "misura: the program ended with status %d\n", prima.stato);
        return 1;
    }
    if (!Verifica(Leggi(salvata), Leggi(argv[3]))) {
        return 1;
    }

    Avvia({programma}, carico, "/dev/null");
    Avvia({"cat", salvata}, "/dev/null", "/dev/null");
    std::vector<double> tempi;
    std::vector<double> tempiCat;
    std::vector<double> rapporti;
    for (long k = 0; k < coppie; ++k) {
        const Esito corsa = Avvia({programma}, carico, "/dev/null");
        const Esito copia = Avvia({"cat", salvata}, "/dev/null", "/dev/null");
        if (corsa.stato != 0 || copia.stato != 0) {
            (void)std::fprintf(stderr, "misura: a timed run failed\n");
            return 1;
        }
        tempi.push_back(corsa.secondi);
        tempiCat.push_back(copia.secondi);
        rapporti.push_back(corsa.secondi / copia.secondi);
    }
    (void)std::printf("output: %ld bytes\n", static_cast<long>(Leggi(salvata).size()));
    (void)std::printf("pairs: %ld\n", coppie);
    (void)std::printf("travasio median: %.1f ms\n", Mediana(tempi) * 1000);
    (void)std::printf("cat median: %.1f ms\n", Mediana(tempiCat) * 1000);
    (void)std::printf("ratio travasio/cat, median of pairs: %.2f (goal: at most 5)\n", Mediana(rapporti));
    (void)std::printf("peak resident memory of one run: %.2f MiB (goal: at most 8)\n",
                      static_cast<double>(prima.piccoKiB) / 1024.0);
    return std::fflush(stdout) == 0 ? 0 : 1;
}
