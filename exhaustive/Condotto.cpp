// Walks a sample of one piece of a conversion's domain through a shipped
// program itself, as a script would: every request piped into its standard
// input, its answers read back from its standard output as they come and
// compared, byte for byte, with the plain reference. So the system's reads
// and writes, `main` and `Menu` are walked too, on the program that ships.
//
//   condotto [--crlf] --ogni N --seme S --programma 'COMMAND ...' decimale|binario PIECE PIECES
//
// Of each run of N inputs one is taken, a different one in each run and with
// each S. The requests are written in pieces whose sizes go round a list, so
// that the program's reads end at every place of a request. --crlf is for a
// Windows build: CR LF ends every line, in and out.
//
// Prints `checked N mismatches 0`; at the first mismatch, the input, the
// expected and the actual answer, then `checked N mismatches 1`. A program
// that writes nothing at all is told without that summary, so that a wine
// that failed to start is run again.

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "Riferimento.h"

namespace {

[[noreturn]] void Muori(const char* cosa)
{
    std::perror(cosa);
    std::exit(2);
}

// Starts `parole` on two pipes; gives the child, the end to write its input
// and the end to read its output, both non-blocking.
pid_t Avvia(const std::vector<std::string>& parole, int& verso, int& ritorno)
{
    int dentro[2];
    int fuori[2];
    if (pipe2(dentro, O_CLOEXEC) != 0 || pipe2(fuori, O_CLOEXEC) != 0) {
        Muori("pipe");
    }
    const pid_t figlio = fork();
    if (figlio < 0) {
        Muori("fork");
    }
    if (figlio == 0) {
        // The program meets a reader that went away as it would anywhere.
        (void)std::signal(SIGPIPE, SIG_DFL);
        dup2(dentro[0], 0);
        dup2(fuori[1], 1);
        std::vector<char*> argv;
        argv.reserve(parole.size() + 1);
        std::transform(parole.begin(), parole.end(), std::back_inserter(argv),
                       [](const std::string& parola) { return const_cast<char*>(parola.c_str()); });
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        std::perror(argv[0]);
        _exit(127);
    }
    close(dentro[0]);
    close(fuori[1]);
    verso = dentro[1];
    ritorno = fuori[0];
    (void)fcntl(verso, F_SETFL, O_NONBLOCK);
    (void)fcntl(ritorno, F_SETFL, O_NONBLOCK);
    return figlio;
}

// The requests of the walk, made as they are written: a choice, a line end,
// the input and a line end; after the last, the choice 0.
class Richieste {
public:
    explicit Richieste(const Dominio& dominio) : dominio_(dominio), prossimo_(dominio.Prossimo(dominio.primo))
    {
    }

    // Makes sure that at least `quanti` bytes are pending, or all that are left.
    void Prepara(std::size_t quanti)
    {
        if (dato_ > 0) {
            testo_.erase(0, dato_);
            dato_ = 0;
        }
        const std::string scelta = dominio_.quale == Conversione::decimale ? "1" : "2";
        char cifre[40];
        while (testo_.size() < quanti && !finite_) {
            if (prossimo_ > dominio_.ultimo) {
                testo_ += "0";
                testo_ += aCapo;
                finite_ = true;
                break;
            }
            testo_ += scelta;
            testo_ += aCapo;
            testo_.append(cifre, Ingresso(dominio_.quale, prossimo_, cifre));
            testo_ += aCapo;
            prossimo_ = dominio_.Prossimo(prossimo_ + 1);
        }
    }

    const char* Dati() const { return testo_.data() + dato_; }
    std::size_t Pronti() const { return testo_.size() - dato_; }
    void Dati(std::size_t quanti) { dato_ += quanti; }

private:
    Dominio dominio_;
    std::uint64_t prossimo_;
    std::string testo_;
    std::size_t dato_ = 0;
    bool finite_ = false;
};

int StatoDi(int risposta)
{
    return WIFEXITED(risposta) ? WEXITSTATUS(risposta) : 128 + WTERMSIG(risposta);
}

int Cammina(const Dominio& dominio, const std::vector<std::string>& programma)
{
    int verso = -1;
    int ritorno = -1;
    const pid_t figlio = Avvia(programma, verso, ritorno);
    Richieste richieste(dominio);
    Verifica verifica(dominio, true, Locale(inizio));
    // Small and large, odd and even, so that the program's reads of a pipe
    // end at every place of a request.
    static constexpr std::size_t misure[] = {4096, 1,     65536, 7,     61440, 13,   512,
                                             2,    32768, 31,    65535, 3,     9001, 20};
    std::size_t giro = 0;
    std::vector<char> pezzo(std::size_t{1} << 16);
    for (;;) {
        pollfd attese[2] = {{ritorno, POLLIN, 0}, {verso, POLLOUT, 0}};
        if (poll(attese, verso >= 0 ? 2 : 1, -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            Muori("poll");
        }
        if (verso >= 0 && (attese[1].revents & (POLLOUT | POLLERR | POLLHUP)) != 0) {
            const std::size_t voluto = misure[giro++ % (sizeof misure / sizeof misure[0])];
            richieste.Prepara(voluto);
            if (richieste.Pronti() == 0) {
                close(verso);
                verso = -1;
            } else {
                const long scritti = write(verso, richieste.Dati(), std::min(voluto, richieste.Pronti()));
                if (scritti > 0) {
                    richieste.Dati(static_cast<std::size_t>(scritti));
                } else if (errno != EAGAIN && errno != EINTR) {
                    // The program is gone: what it wrote says where it stopped.
                    close(verso);
                    verso = -1;
                }
            }
        }
        if ((attese[0].revents & (POLLIN | POLLERR | POLLHUP)) != 0) {
            const long letti = read(ritorno, pezzo.data(), pezzo.size());
            if (letti == 0) {
                break;
            }
            if (letti > 0) {
                verifica.Prendi(pezzo.data(), static_cast<std::size_t>(letti));
            } else if (errno != EAGAIN && errno != EINTR) {
                Muori("read");
            }
        }
    }
    if (verso >= 0) {
        close(verso);
    }
    close(ritorno);
    int risposta = 0;
    while (waitpid(figlio, &risposta, 0) < 0) {
        if (errno != EINTR) {
            Muori("waitpid");
        }
    }
    const int stato = StatoDi(risposta);
    if (verifica.ricevuti == 0) {
        (void)std::printf("the program wrote nothing, status %d\n", stato);
        return 1;
    }
    if (stato != 0) {
        (void)std::printf("the program ended with status %d\n", stato);
    }
    verifica.Fine();
    return stato == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    (void)std::signal(SIGPIPE, SIG_IGN);
    std::vector<std::string> parole(argv + 1, argv + argc);
    std::uint64_t ogni = 16;
    std::uint64_t seme = 0;
    std::vector<std::string> programma;
    std::size_t k = 0;
    for (; k + 1 < parole.size() && parole[k].rfind("--", 0) == 0; ++k) {
        if (parole[k] == "--crlf") {
            aCapo = "\r\n";
        } else if (parole[k] == "--ogni") {
            ogni = std::strtoull(parole[++k].c_str(), nullptr, 10);
        } else if (parole[k] == "--seme") {
            seme = std::strtoull(parole[++k].c_str(), nullptr, 10);
        } else if (parole[k] == "--programma") {
            std::istringstream comando(parole[++k]);
            std::string parola;
            while (comando >> parola) {
                programma.push_back(parola);
            }
        }
    }
    parole.erase(parole.begin(), parole.begin() + static_cast<long>(k));
    if (parole.size() == 3 && (parole[0] == "decimale" || parole[0] == "binario") && ogni > 0 &&
        !programma.empty()) {
        const std::uint64_t pezzo = std::strtoull(parole[1].c_str(), nullptr, 10);
        const std::uint64_t pezzi = std::strtoull(parole[2].c_str(), nullptr, 10);
        if (pezzi > 0 && pezzo < pezzi) {
            Dominio dominio =
                Pezzo(parole[0] == "decimale" ? Conversione::decimale : Conversione::binario, pezzo, pezzi);
            dominio.ogni = ogni;
            dominio.seme = seme;
            return Cammina(dominio, programma);
        }
    }
    (void)std::fputs("usage: condotto [--crlf] --ogni N --seme S --programma 'COMMAND ...' "
                     "decimale|binario PIECE PIECES\n",
                     stderr);
    return 2;
}
