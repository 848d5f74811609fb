// Walks a sample of one piece of a conversion's domain through a shipped
// program itself, as a script would: every request piped into its standard
// input, its answers read back from its standard output as they come and
// compared, byte for byte, with the plain reference. So the system's reads
// and writes, `main` and `Menu` are walked too, on the program that ships.
//
//   condotto [--crlf] [--attesa SECONDS] --ogni N --seme S --programma 'COMMAND ...'
//            decimale|binario PIECE PIECES
//
// Of each run of N inputs one is taken, a different one in each run and with
// each S. The requests are written in pieces whose sizes go round a list, so
// that the program's reads end at every place of a request. --crlf is for a
// Windows build: CR LF ends every line, in and out.
//
// The session passes when every answer came right, nothing else came, the
// program wrote nothing on standard error and ended with status 0. A program
// that neither reads nor writes for SECONDS (30 unless told), or does not end
// as long after its output did, is killed and named.
//
// Ends with the summary of Riferimento.h: `summary checked N failures 0`, or,
// after one line that names what went wrong, `failures 1`. A program that
// writes nothing on standard output is told without that summary, what it
// wrote on standard error passed on, so that a wine that failed to start,
// with its message or with none, is run again.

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

pid_t figlio = -1;

// Ends the program under walk, if it still runs.
void Uccidi()
{
    if (figlio > 0) {
        (void)kill(figlio, SIGKILL);
        (void)waitpid(figlio, nullptr, 0);
        figlio = -1;
    }
}

// Starts `parole` on three pipes; gives the end to write its input, and the
// ends to read its output and its errors, all non-blocking.
void Avvia(const std::vector<std::string>& parole, int& verso, int& ritorno, int& errori)
{
    int dentro[2];
    int fuori[2];
    int storto[2];
    if (pipe2(dentro, O_CLOEXEC) != 0 || pipe2(fuori, O_CLOEXEC) != 0 || pipe2(storto, O_CLOEXEC) != 0) {
        Muori("pipe");
    }
    figlio = fork();
    if (figlio < 0) {
        Muori("fork");
    }
    if (figlio == 0) {
        // The program meets a reader that went away as it would anywhere.
        (void)std::signal(SIGPIPE, SIG_DFL);
        dup2(dentro[0], 0);
        dup2(fuori[1], 1);
        dup2(storto[1], 2);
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
    close(storto[1]);
    verso = dentro[1];
    ritorno = fuori[0];
    errori = storto[0];
    (void)fcntl(verso, F_SETFL, O_NONBLOCK);
    (void)fcntl(ritorno, F_SETFL, O_NONBLOCK);
    (void)fcntl(errori, F_SETFL, O_NONBLOCK);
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

std::string ComeFinito(int risposta)
{
    if (WIFSIGNALED(risposta)) {
        return "was ended by signal " + std::to_string(WTERMSIG(risposta)) + " (status " +
               std::to_string(128 + WTERMSIG(risposta)) + ")";
    }
    return "ended with status " + std::to_string(WEXITSTATUS(risposta));
}

// Waits for the program's end at most `attesa` seconds; kills it after.
bool AttendiFine(int& risposta, int attesa)
{
    for (long volte = 0; volte < attesa * 1000L; ++volte) {
        const pid_t visto = waitpid(figlio, &risposta, WNOHANG);
        if (visto == figlio) {
            figlio = -1;
            return true;
        }
        if (visto < 0 && errno != EINTR) {
            Muori("waitpid");
        }
        usleep(1000);
    }
    Uccidi();
    return false;
}

// Reads what is at hand on `descrittore` onto `dove`, keeping at most 4000
// bytes; false at its end.
bool Raccogli(int descrittore, std::string& dove)
{
    char pezzo[4096];
    const long letti = read(descrittore, pezzo, sizeof pezzo);
    if (letti > 0) {
        const std::size_t resto = 4000 - std::min(dove.size(), std::size_t{4000});
        dove.append(pezzo, std::min(static_cast<std::size_t>(letti), resto));
        return true;
    }
    return letti < 0 && (errno == EAGAIN || errno == EINTR);
}

// Writes the next requests, at most `voluto` bytes, to the program's input,
// and closes it after the last or once the program is gone.
void Manda(int& verso, Richieste& richieste, std::size_t voluto)
{
    richieste.Prepara(voluto);
    if (richieste.Pronti() == 0) {
        close(verso);
        verso = -1;
        return;
    }
    const long scritti = write(verso, richieste.Dati(), std::min(voluto, richieste.Pronti()));
    if (scritti > 0) {
        richieste.Dati(static_cast<std::size_t>(scritti));
    } else if (errno != EAGAIN && errno != EINTR) {
        // The program is gone: what it wrote says where it stopped.
        close(verso);
        verso = -1;
    }
}

// The verdict on a program that ended with `risposta` after its output did,
// having written `detto` on standard error.
int Giudica(Verifica& verifica, int risposta, const std::string& detto)
{
    if (verifica.ricevuti == 0) {
        (void)std::fwrite(detto.data(), 1, detto.size(), stderr);
        (void)std::printf("the program wrote nothing%s, and %s\n",
                          detto.empty() ? "" : " but on standard error", ComeFinito(risposta).c_str());
        return 1;
    }
    verifica.Fine();
    if (!detto.empty()) {
        return Riassumi(verifica.verificati, "the program wrote on standard error " + Visibile(detto));
    }
    if (!WIFEXITED(risposta) || WEXITSTATUS(risposta) != 0) {
        return Riassumi(verifica.verificati,
                        "every answer came right, but the program " + ComeFinito(risposta));
    }
    return Riassumi(verifica.verificati, "");
}

int Cammina(const Dominio& dominio, const std::vector<std::string>& programma, int attesa)
{
    int verso = -1;
    int ritorno = -1;
    int errori = -1;
    Avvia(programma, verso, ritorno, errori);
    Richieste richieste(dominio);
    Verifica verifica(dominio, true, Locale(inizio), Uccidi);
    // Small and large, odd and even, so that the program's reads of a pipe
    // end at every place of a request.
    static constexpr std::size_t misure[] = {4096, 1,     65536, 7,     61440, 13,   512,
                                             2,    32768, 31,    65535, 3,     9001, 20};
    std::size_t giro = 0;
    std::vector<char> pezzo(std::size_t{1} << 16);
    std::string detto;
    std::string guasto;
    // Until the output ends: a process that the program leaves behind (wine's
    // own) may hold its standard error open long after.
    while (ritorno >= 0) {
        pollfd attese[3] = {{ritorno, POLLIN, 0}, {errori, POLLIN, 0}, {verso, POLLOUT, 0}};
        const int pronti = poll(attese, 3, attesa * 1000);
        if (pronti < 0) {
            if (errno == EINTR) {
                continue;
            }
            Muori("poll");
        }
        if (pronti == 0) {
            Uccidi();
            guasto = "the program neither read nor wrote for " + std::to_string(attesa) + " s, after " +
                     std::to_string(verifica.verificati) + " answers that came right, and was killed";
            break;
        }
        if (verso >= 0 && (attese[2].revents & (POLLOUT | POLLERR | POLLHUP)) != 0) {
            Manda(verso, richieste, misure[giro++ % (sizeof misure / sizeof misure[0])]);
        }
        if (errori >= 0 && (attese[1].revents & (POLLIN | POLLERR | POLLHUP)) != 0 &&
            !Raccogli(errori, detto)) {
            close(errori);
            errori = -1;
        }
        if (ritorno >= 0 && (attese[0].revents & (POLLIN | POLLERR | POLLHUP)) != 0) {
            const long letti = read(ritorno, pezzo.data(), pezzo.size());
            if (letti > 0) {
                verifica.Confronta(pezzo.data(), static_cast<std::size_t>(letti));
            } else if (letti == 0) {
                close(ritorno);
                ritorno = -1;
            } else if (errno != EAGAIN && errno != EINTR) {
                Muori("read");
            }
        }
    }
    for (const int descrittore : {verso, ritorno}) {
        if (descrittore >= 0) {
            close(descrittore);
        }
    }
    int risposta = 0;
    if (guasto.empty() && !AttendiFine(risposta, attesa)) {
        guasto = "the program closed its output but had not ended " + std::to_string(attesa) +
                 " s later, and was killed";
    }
    // What the program wrote on standard error before it ended is at hand.
    while (errori >= 0 && Raccogli(errori, detto)) {
        pollfd ancora{errori, POLLIN, 0};
        if (poll(&ancora, 1, 0) != 1) {
            break;
        }
    }
    if (errori >= 0) {
        close(errori);
    }
    if (!guasto.empty()) {
        return Riassumi(verifica.verificati, guasto);
    }
    return Giudica(verifica, risposta, detto);
}

} // namespace

int main(int argc, char** argv)
{
    (void)std::signal(SIGPIPE, SIG_IGN);
    std::vector<std::string> parole(argv + 1, argv + argc);
    std::uint64_t ogni = 16;
    std::uint64_t seme = 0;
    int attesa = 30;
    std::vector<std::string> programma;
    std::size_t k = 0;
    for (; k + 1 < parole.size() && parole[k].rfind("--", 0) == 0; ++k) {
        if (parole[k] == "--crlf") {
            aCapo = "\r\n";
        } else if (parole[k] == "--ogni") {
            ogni = std::strtoull(parole[++k].c_str(), nullptr, 10);
        } else if (parole[k] == "--attesa") {
            attesa = static_cast<int>(std::strtol(parole[++k].c_str(), nullptr, 10));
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
    if (parole.size() == 3 && (parole[0] == "decimale" || parole[0] == "binario") && ogni > 0 && attesa > 0 &&
        !programma.empty()) {
        const std::uint64_t pezzo = std::strtoull(parole[1].c_str(), nullptr, 10);
        const std::uint64_t pezzi = std::strtoull(parole[2].c_str(), nullptr, 10);
        if (pezzi > 0 && pezzo < pezzi) {
            Dominio dominio =
                Pezzo(parole[0] == "decimale" ? Conversione::decimale : Conversione::binario, pezzo, pezzi);
            dominio.ogni = ogni;
            dominio.seme = seme;
            return Cammina(dominio, programma, attesa);
        }
    }
    (void)std::fputs(
        "usage: condotto [--crlf] [--attesa SECONDS] --ogni N --seme S --programma 'COMMAND ...' "
        "decimale|binario PIECE PIECES\n",
        stderr);
    return 2;
}
