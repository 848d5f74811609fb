// Checks one run of the converter on the benchmark's workload, then times it
// against `cat` writing the same bytes and against COPIER, which reads the
// same workload and writes the same bytes in the program's blocks with
// nothing but copies (bench/Copia.cpp), in alternating rounds: once into
// /dev/null, once into a pipe whose far end READER reads and drops; and its
// start-up alone, on empty input, against theirs; and the instructions that
// one request costs, counted by callgrind, which the machine's noise cannot
// move. With --wine, the Windows build is checked for CR LF line ends and
// timed under wine against COPIER.exe, the same copier built for Windows.
// With --conta, the run is checked and its instructions a request counted,
// and above the most that a request may cost it fails: the check that
// make test runs, on a small workload.
//
//   misura PROGRAM COPIER WORKLOAD ANSWERS SAVED-OUTPUT READER [ROUNDS]
//   misura --wine PROGRAM.exe COPIER.exe WORKLOAD ANSWERS SAVED-OUTPUT [ROUNDS]
//   misura --conta PROGRAM WORKLOAD ANSWERS SAVED-OUTPUT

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

// The most instructions that a request may cost, as callgrind counts them;
// misura --conta fails above it.
constexpr double massimoARichiesta = 175;

struct Esito {
    int stato = -1;
    double secondi = 0;
    long piccoKiB = 0;
};

// Starts `argv` with `ingresso` and `uscita` as its standard input and
// output, and `chiuso` closed.
pid_t Lancia(const std::vector<std::string>& argv, int ingresso, int uscita, int chiuso)
{
    posix_spawn_file_actions_t azioni;
    posix_spawn_file_actions_init(&azioni);
    posix_spawn_file_actions_adddup2(&azioni, ingresso, 0);
    posix_spawn_file_actions_adddup2(&azioni, uscita, 1);
    if (chiuso >= 0) {
        posix_spawn_file_actions_addclose(&azioni, chiuso);
    }
    std::vector<char*> parole;
    parole.reserve(argv.size() + 1);
    std::transform(argv.begin(), argv.end(), std::back_inserter(parole),
                   [](const std::string& parola) { return const_cast<char*>(parola.c_str()); });
    parole.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, parole[0], &azioni, nullptr, parole.data(), environ) != 0) {
        std::perror(parole[0]);
        std::exit(1);
    }
    posix_spawn_file_actions_destroy(&azioni);
    return pid;
}

int Apri(const std::string& percorso, int modo)
{
    const int fd = open(percorso.c_str(), modo | O_CLOEXEC, 0644);
    if (fd < 0) {
        std::perror(percorso.c_str());
        std::exit(1);
    }
    return fd;
}

int StatoDi(int risposta)
{
    return WIFEXITED(risposta) ? WEXITSTATUS(risposta) : 128 + WTERMSIG(risposta);
}

// Runs `argv` with standard input from `da` and standard output to `a`.
Esito Avvia(const std::vector<std::string>& argv, const std::string& da, const std::string& a)
{
    const int ingresso = Apri(da, O_RDONLY);
    const int uscita = Apri(a, O_WRONLY | O_CREAT | O_TRUNC);
    Esito esito;
    const auto inizio = std::chrono::steady_clock::now();
    const pid_t pid = Lancia(argv, ingresso, uscita, -1);
    int risposta = 0;
    rusage uso{};
    wait4(pid, &risposta, 0, &uso);
    esito.secondi = std::chrono::duration<double>(std::chrono::steady_clock::now() - inizio).count();
    esito.stato = StatoDi(risposta);
    esito.piccoKiB = uso.ru_maxrss;
    close(ingresso);
    close(uscita);
    return esito;
}

// Runs `argv` with standard input from `da` and standard output into a pipe
// that `lettore` drains; the time runs until both have ended.
Esito AvviaInTubo(const std::vector<std::string>& argv, const std::string& da, const std::string& lettore)
{
    int tubo[2];
    if (pipe2(tubo, O_CLOEXEC) != 0) {
        std::perror("pipe");
        std::exit(1);
    }
    const int ingresso = Apri(da, O_RDONLY);
    const int nulla = Apri("/dev/null", O_WRONLY);
    Esito esito;
    const auto inizio = std::chrono::steady_clock::now();
    const pid_t scrittore = Lancia(argv, ingresso, tubo[1], tubo[0]);
    const pid_t scola = Lancia({lettore}, tubo[0], nulla, tubo[1]);
    close(tubo[0]);
    close(tubo[1]);
    int risposta = 0;
    int rispostaScola = 0;
    waitpid(scrittore, &risposta, 0);
    waitpid(scola, &rispostaScola, 0);
    esito.secondi = std::chrono::duration<double>(std::chrono::steady_clock::now() - inizio).count();
    esito.stato = StatoDi(risposta) != 0 ? StatoDi(risposta) : StatoDi(rispostaScola);
    close(ingresso);
    close(nulla);
    return esito;
}

std::string Leggi(const std::string& percorso)
{
    std::ifstream file(percorso, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Whether two files hold the same bytes, read a block at a time.
bool Uguali(const std::string& uno, const std::string& altro)
{
    std::ifstream a(uno, std::ios::binary);
    std::ifstream b(altro, std::ios::binary);
    std::vector<char> pezzoA(1 << 16);
    std::vector<char> pezzoB(1 << 16);
    while (a && b) {
        a.read(pezzoA.data(), static_cast<std::streamsize>(pezzoA.size()));
        b.read(pezzoB.data(), static_cast<std::streamsize>(pezzoB.size()));
        if (a.gcount() != b.gcount() ||
            !std::equal(pezzoA.begin(), pezzoA.begin() + a.gcount(), pezzoB.begin())) {
            return false;
        }
    }
    return a.eof() && b.eof();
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
// the answer the workload expects. With `crlf`, every line must end in CR LF.
bool Verifica(const std::string& uscita, const std::string& risposte, bool crlf)
{
    std::size_t attesa = 0;
    std::size_t contate = 0;
    std::size_t inizio = 0;
    while (inizio < uscita.size()) {
        std::size_t fine = uscita.find('\n', inizio);
        if (fine == std::string::npos) {
            fine = uscita.size();
        }
        std::size_t corpo = fine;
        if (crlf && fine < uscita.size()) {
            if (fine == inizio || uscita[fine - 1] != '\r') {
                (void)std::fprintf(stderr, "misura: a bare line feed at byte %zu\n", fine);
                return false;
            }
            --corpo;
        }
        std::string riga = uscita.substr(inizio, corpo - inizio);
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

// Whether `nome` is a program on the PATH.
bool InPercorso(const std::string& nome)
{
    const char* const percorso = std::getenv("PATH");
    const std::string cartelle = percorso != nullptr ? percorso : "";
    std::size_t inizio = 0;
    while (inizio <= cartelle.size()) {
        const std::size_t fine = std::min(cartelle.find(':', inizio), cartelle.size());
        std::string cartella = cartelle.substr(inizio, fine - inizio);
        if (!cartella.empty() && access(cartella.append("/").append(nome).c_str(), X_OK) == 0) {
            return true;
        }
        inizio = fine + 1;
    }
    return false;
}

// The instructions that the program runs on `carico`, as callgrind counts
// them, or -1 when valgrind is not there to count or the run failed. Its own
// report goes to a file beside the saved output, and its profile nowhere.
long long Istruzioni(const std::string& programma, const std::string& carico, const std::string& salvata)
{
    if (!InPercorso("valgrind")) {
        return -1;
    }
    const std::string rapporto = salvata + ".callgrind";
    (void)std::remove(rapporto.c_str());
    const Esito esito = Avvia({"valgrind", "--tool=callgrind", "--callgrind-out-file=/dev/null",
                               "--log-file=" + rapporto, programma},
                              carico, "/dev/null");
    const std::string testo = Leggi(rapporto);
    const std::string chiave = "Collected : ";
    const std::size_t dove = testo.find(chiave);
    if (esito.stato != 0 || dove == std::string::npos) {
        return -1;
    }
    return std::strtoll(testo.c_str() + dove + chiave.size(), nullptr, 10);
}

// The instructions that a request costs: the count on the workload of
// `richieste` requests less the count on empty input, which is the start-up
// alone, over the requests. False when either was not counted.
struct Conteggio {
    long long tutte = -1;
    long long avvio = -1;
    double aRichiesta = 0;
};

bool Conta(const std::string& programma, const std::string& carico, const std::string& salvata,
           long long richieste, Conteggio& conteggio)
{
    conteggio.tutte = Istruzioni(programma, carico, salvata);
    conteggio.avvio = Istruzioni(programma, "/dev/null", salvata);
    if (conteggio.tutte < 0 || conteggio.avvio < 0 || richieste <= 0) {
        return false;
    }
    conteggio.aRichiesta =
        static_cast<double>(conteggio.tutte - conteggio.avvio) / static_cast<double>(richieste);
    return true;
}

// The requests of a workload: one answer a line.
long long Richieste(const std::string& risposte)
{
    const std::string testo = Leggi(risposte);
    return static_cast<long long>(std::count(testo.begin(), testo.end(), '\n'));
}

void RiportaConteggio(const Conteggio& c, long long richieste)
{
    (void)std::printf("instructions a request, counted by callgrind: %.1f (%lld in all for %lld requests, "
                      "%lld of them the start-up on empty input; at most %.0f: %s)\n",
                      c.aRichiesta, c.tutte, richieste, c.avvio, massimoARichiesta,
                      c.aRichiesta <= massimoARichiesta ? "within" : "OVER");
}

double Mediana(std::vector<double> valori)
{
    std::sort(valori.begin(), valori.end());
    const std::size_t meta = valori.size() / 2;
    return valori.size() % 2 == 1 ? valori[meta] : (valori[meta - 1] + valori[meta]) / 2;
}

// The program's median time, and each yardstick's with the median of the
// program's time over its own, round by round.
struct Confronto {
    double mediana = 0;
    std::vector<double> mediane;
    std::vector<double> rapporti;
};

// Times the program and `metri` yardsticks in alternating rounds, each run
// made by `esegui`: 0 the program, 1 and on the yardsticks.
template <typename Esecuzione>
Confronto Confronta(long giri, int metri, Esecuzione esegui)
{
    std::vector<double> tempi;
    std::vector<std::vector<double>> tempiMetri(static_cast<std::size_t>(metri));
    std::vector<std::vector<double>> rapporti(static_cast<std::size_t>(metri));
    for (int chi = 0; chi <= metri; ++chi) {
        esegui(chi);
    }
    for (long k = 0; k < giri; ++k) {
        const Esito programma = esegui(0);
        tempi.push_back(programma.secondi);
        for (int m = 0; m < metri; ++m) {
            const Esito metro = esegui(m + 1);
            if (programma.stato != 0 || metro.stato != 0) {
                (void)std::fprintf(stderr, "misura: a timed run failed\n");
                std::exit(1);
            }
            tempiMetri[static_cast<std::size_t>(m)].push_back(metro.secondi);
            rapporti[static_cast<std::size_t>(m)].push_back(programma.secondi / metro.secondi);
        }
    }
    Confronto esito;
    esito.mediana = Mediana(tempi);
    for (int m = 0; m < metri; ++m) {
        esito.mediane.push_back(Mediana(tempiMetri[static_cast<std::size_t>(m)]));
        esito.rapporti.push_back(Mediana(rapporti[static_cast<std::size_t>(m)]));
    }
    return esito;
}

// A measured figure's goal, which no check holds: whether the figure met
// it is said beside it, and the goals missed are counted for the last line.
int mancati = 0;

const char* Obiettivo(bool raggiunto)
{
    if (!raggiunto) {
        ++mancati;
    }
    return raggiunto ? "met" : "MISSED";
}

// The first yardstick with its goal, and the copier beside it where it ran.
void Riporta(const char* verso, const char* altro, const Confronto& c, double obiettivo)
{
    (void)std::printf("measured: into %s: travasio median %.1f ms, %s median %.1f ms, "
                      "ratio (median of pairs) %.2f (goal: at most %.1f, %s)",
                      verso, c.mediana * 1000, altro, c.mediane[0] * 1000, c.rapporti[0], obiettivo,
                      Obiettivo(c.rapporti[0] <= obiettivo));
    if (c.mediane.size() > 1) {
        (void)std::printf("; copier median %.1f ms, ratio %.2f", c.mediane[1] * 1000, c.rapporti[1]);
    }
    (void)std::printf("\n");
}

long Giri(int argc, char** argv, int dove, long quante)
{
    return argc > dove ? std::max(5L, std::strtol(argv[dove], nullptr, 10)) : quante;
}

// Runs the program once on the workload into `salvata` and checks every
// answer there; returns the run, with status 1 when it failed or was wrong.
Esito Prova(const std::vector<std::string>& programma, const std::string& carico, const std::string& risposte,
            const std::string& salvata, bool crlf)
{
    Esito prima = Avvia(programma, carico, salvata);
    if (prima.stato != 0) {
        (void)std::fprintf(stderr, "misura: the program ended with status %d\n", prima.stato);
        prima.stato = 1;
    } else if (!Verifica(Leggi(salvata), Leggi(risposte), crlf)) {
        prima.stato = 1;
    }
    return prima;
}

// Whether `copiatore` on the workload writes the program's saved output:
// else its time says nothing.
bool CopiaGiusta(const std::vector<std::string>& copiatore, const std::string& carico,
                 const std::string& salvata)
{
    const std::string copiata = salvata + ".copia";
    const bool giusta = Avvia(copiatore, carico, copiata).stato == 0 && Uguali(copiata, salvata);
    (void)std::remove(copiata.c_str());
    if (!giusta) {
        (void)std::fprintf(stderr, "misura: the copier did not write the program's output\n");
    }
    return giusta;
}

// The Windows build under wine, against the copier of the same output bytes,
// also under wine: both pay wine's start-up.
int MisuraWindows(int argc, char** argv)
{
    if (argc != 7 && argc != 8) {
        (void)std::fprintf(stderr,
                           "usage: %s --wine PROGRAM.exe COPIER.exe WORKLOAD ANSWERS SAVED-OUTPUT [PAIRS]\n",
                           argv[0]);
        return 2;
    }
    const std::vector<std::string> programma = {"wine", argv[2]};
    const std::vector<std::string> copiatore = {"wine", argv[3], argv[6]};
    const std::string carico = argv[4];
    const std::string salvata = argv[6];
    // Wine's start-up varies more than the work it is timed with.
    const long giri = Giri(argc, argv, 7, 21);

    if (Prova(programma, carico, argv[5], salvata, true).stato != 0 ||
        !CopiaGiusta(copiatore, carico, salvata)) {
        return 1;
    }
    const Confronto nulla = Confronta(giri, 1, [&](int chi) {
        return chi == 1 ? Avvia(copiatore, carico, "/dev/null") : Avvia(programma, carico, "/dev/null");
    });
    (void)std::printf("output: %ld bytes; rounds: %ld of each\n", static_cast<long>(Leggi(salvata).size()),
                      giri);
    (void)std::printf("No check holds this figure: it is measured alone, beside its goal, met or MISSED; a "
                      "missed goal fails nothing.\n");
    Riporta("/dev/null", "copier", nulla, 1.5);
    return std::fflush(stdout) == 0 ? 0 : 1;
}

// The check that make test runs: the program's answers on the workload,
// then its instructions a request, which must be at most the most a request
// may cost. Without valgrind there is nothing to count: 77, which CTest
// takes for a skipped test.
int Controlla(int argc, char** argv)
{
    if (argc != 6) {
        (void)std::fprintf(stderr, "usage: %s --conta PROGRAM WORKLOAD ANSWERS SAVED-OUTPUT\n", argv[0]);
        return 2;
    }
    const std::string programma = argv[2];
    const std::string salvata = argv[5];
    if (!InPercorso("valgrind")) {
        (void)std::printf("skipped: valgrind is missing, so the instructions a request are not counted\n");
        return 77;
    }
    if (Prova({programma}, argv[3], argv[4], salvata, false).stato != 0) {
        return 1;
    }
    const long long richieste = Richieste(argv[4]);
    Conteggio conteggio;
    if (!Conta(programma, argv[3], salvata, richieste, conteggio)) {
        (void)std::fprintf(stderr, "misura: callgrind did not count the program's instructions\n");
        return 1;
    }
    RiportaConteggio(conteggio, richieste);
    if (conteggio.aRichiesta > massimoARichiesta) {
        (void)std::fprintf(stderr, "misura: %.1f instructions a request, more than the most, %.0f\n",
                           conteggio.aRichiesta, massimoARichiesta);
        return 1;
    }
    return std::fflush(stdout) == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && std::string(argv[1]) == "--wine") {
        return MisuraWindows(argc, argv);
    }
    if (argc > 1 && std::string(argv[1]) == "--conta") {
        return Controlla(argc, argv);
    }
    if (argc != 7 && argc != 8) {
        (void)std::fprintf(stderr,
                           "usage: %s PROGRAM COPIER WORKLOAD ANSWERS SAVED-OUTPUT READER [ROUNDS]\n"
                           "       %s --wine PROGRAM.exe COPIER.exe WORKLOAD ANSWERS SAVED-OUTPUT [ROUNDS]\n"
                           "       %s --conta PROGRAM WORKLOAD ANSWERS SAVED-OUTPUT\n",
                           argv[0], argv[0], argv[0]);
        return 2;
    }
    const std::string programma = argv[1];
    const std::string copiatore = argv[2];
    const std::string carico = argv[3];
    const std::string salvata = argv[5];
    const std::string lettore = argv[6];
    const long giri = Giri(argc, argv, 7, 11);

    const Esito prima = Prova({programma}, carico, argv[4], salvata, false);
    if (prima.stato != 0) {
        return 1;
    }
    if (!CopiaGiusta({copiatore, salvata}, carico, salvata)) {
        return 1;
    }

    // The run of `chi` (0 the program, 1 cat, 2 the copier) whose output is
    // `uscita`: cat reads nothing but it, the others read the workload.
    const auto comando = [&](int chi, const std::string& uscita) {
        return chi == 1   ? std::vector<std::string>{"cat", uscita}
               : chi == 2 ? std::vector<std::string>{copiatore, uscita}
                          : std::vector<std::string>{programma};
    };
    const auto ingresso = [&](int chi) { return chi == 1 ? std::string("/dev/null") : carico; };
    const Confronto nulla =
        Confronta(giri, 2, [&](int chi) { return Avvia(comando(chi, salvata), ingresso(chi), "/dev/null"); });
    const Confronto tubo = Confronta(
        giri, 2, [&](int chi) { return AvviaInTubo(comando(chi, salvata), ingresso(chi), lettore); });
    // Start-up alone: on empty input there is nothing to do but load and end;
    // the copier's output is an empty file.
    const std::string vuota = salvata + ".vuota";
    if (!std::ofstream(vuota, std::ios::binary)) {
        std::perror(vuota.c_str());
        return 1;
    }
    const Confronto avvio = Confronta(200, 2, [&](int chi) {
        return chi == 1 ? Avvia({"cat"}, "/dev/null", "/dev/null")
                        : Avvia(comando(chi, vuota), "/dev/null", "/dev/null");
    });
    (void)std::remove(vuota.c_str());
    // Read only now, since a child started by a large process counts that
    // process's memory in its own peak.
    const long long richieste = Richieste(argv[4]);
    Conteggio conteggio;
    const bool contato = Conta(programma, carico, salvata, richieste, conteggio);
    (void)std::printf("output: %ld bytes; rounds: %ld of each\n", static_cast<long>(Leggi(salvata).size()),
                      giri);
    (void)std::printf(
        "Of these figures a check holds one, the instructions a request: make test fails above "
        "%.0f. The others are measured alone, on this machine as it is now, each beside its goal, "
        "met or MISSED; a missed goal fails nothing.\n",
        massimoARichiesta);
    Riporta("/dev/null", "cat", nulla, 1.5);
    Riporta("a pipe", "cat", tubo, 1.0);
    (void)std::printf(
        "measured: start-up on empty input, 200 rounds: travasio median %.3f ms, cat median %.3f ms, "
        "ratio (median of pairs) %.2f (goal: at most 1.0, %s); copier median %.3f ms, ratio %.2f\n",
        avvio.mediana * 1000, avvio.mediane[0] * 1000, avvio.rapporti[0], Obiettivo(avvio.rapporti[0] <= 1.0),
        avvio.mediane[1] * 1000, avvio.rapporti[1]);
    const double picco = static_cast<double>(prima.piccoKiB) / 1024.0;
    (void)std::printf("measured: peak resident memory of one run: %.2f MiB (goal: under 8, %s)\n", picco,
                      Obiettivo(picco < 8));
    if (contato) {
        (void)std::printf("held by make test, which counts it on fewer of these requests: ");
        RiportaConteggio(conteggio, richieste);
    } else {
        (void)std::printf(
            "held by make test: instructions a request: not counted here (valgrind is missing or failed)\n");
    }
    (void)std::printf("measured goals missed: %d of 4\n", mancati);
    return std::fflush(stdout) == 0 ? 0 : 1;
}
