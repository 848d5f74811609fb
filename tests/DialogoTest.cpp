// Drives the built program as a user does: bytes in on standard input, bytes
// and exit status out. TRAVASIO names another command to drive (for instance
// the Windows build under wine); TRAVASIO_CRLF=1 says that it is a Windows
// build: its line ends are CRLF on output, and a Ctrl-Z ends its input.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "Attesa.h"
#include "Programma.h"
#include "Testi.h"

namespace {

bool FineRigaDoppia()
{
    const char* crlf = std::getenv("TRAVASIO_CRLF");
    return crlf != nullptr && std::string(crlf) == "1";
}

// TRAVASIO_NODE=1: the WebAssembly build under node, which ignores SIGPIPE
// whatever its caller did.
bool SottoNode()
{
    const char* node = std::getenv("TRAVASIO_NODE");
    return node != nullptr && std::string(node) == "1";
}

// A folder of this run's own for the files of the tests, removed at the end.
std::string Cartella()
{
    static const std::string cartella = [] {
        std::string modello = ::testing::TempDir() + "travasio-XXXXXX";
        if (mkdtemp(modello.data()) == nullptr) {
            std::perror("mkdtemp");
            std::abort();
        }
        return modello + "/";
    }();
    return cartella;
}

class Pulizia : public ::testing::Environment {
public:
    void TearDown() override
    {
        const std::string comando = "rm -rf '" + Cartella() + "'";
        EXPECT_EQ(std::system(comando.c_str()), 0);
    }
};
const auto* const pulizia = ::testing::AddGlobalTestEnvironment(new Pulizia);

// Bounds what the program may write to a file, so that a fault that loops on
// writing fails its test instead of filling the disk.
const std::string limitato = "ulimit -f 262144; ";

std::string Leggi(const std::string& percorso)
{
    std::ifstream file(percorso, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

void Salva(const std::string& percorso, const std::string& testo)
{
    std::ofstream file(percorso, std::ios::binary);
    file << testo;
    ASSERT_TRUE(file.good());
}

// What the program shows once its line ends are the platform's.
std::string Atteso(const std::string& testo)
{
    if (!FineRigaDoppia()) {
        return testo;
    }
    std::string doppio;
    for (const char c : testo) {
        if (c == '\n') {
            doppio += '\r';
        }
        doppio += c;
    }
    return doppio;
}

struct Esecuzione {
    std::string uscita;
    std::string errori;
    int stato = -1;
};

int Stato(int risposta)
{
    return WIFEXITED(risposta) ? WEXITSTATUS(risposta) : 128 + WTERMSIG(risposta);
}

// Runs the program on `ingresso`; `uscita` is where its standard output goes,
// `ambiente` what is set for it.
Esecuzione Avvia(const std::string& ingresso, const std::string& uscita = "",
                 const std::string& ambiente = "")
{
    const std::string dir = Cartella();
    Salva(dir + "in", ingresso);
    const std::string verso = uscita.empty() ? dir + "out" : uscita;
    const std::string comando =
        limitato + ambiente + Programma() + " < " + dir + "in > " + verso + " 2> " + dir + "err";
    Esecuzione esecuzione;
    esecuzione.stato = Stato(std::system(comando.c_str()));
    esecuzione.uscita = uscita.empty() ? Leggi(dir + "out") : "";
    esecuzione.errori = Leggi(dir + "err");
    return esecuzione;
}

TEST(Dialogo, ExampleSessionByteForByte)
{
    const Esecuzione esecuzione = Avvia("1\n10\n0\n");
    const std::string trascrizione = "** Programma di conversione di base **\n"
                                     "\n"
                                     "1) Conversione decimale -> binario\n"
                                     "2) Conversione binario -> decimale\n"
                                     "0) Esci\n"
                                     "Scelta: Numero decimale da convertire: \n"
                                     "** Il numero binario e': 1010 **\n"
                                     "\n"
                                     "** Programma di conversione di base **\n"
                                     "\n"
                                     "1) Conversione decimale -> binario\n"
                                     "2) Conversione binario -> decimale\n"
                                     "0) Esci\n"
                                     "Scelta: ";
    EXPECT_EQ(Differenza(esecuzione.uscita, Atteso(trascrizione)), "");
    EXPECT_EQ(esecuzione.stato, 0);
    EXPECT_EQ(esecuzione.errori, "");
}

TEST(Dialogo, WholeSessions)
{
    struct Caso {
        std::string ingresso;
        std::string uscita;
        int stato;
    };
    const std::string& m = inizio;
    const Caso casi[] = {
        {"0\n", m, 0},
        {"0", m, 0},
        {"00\n", m, 0},
        {"+0\n", m, 0},
        {"-0 1\n", m, 0},
        {"\n  \n\t 0\n", m, 0},
        {"", m + "\n", 0},
        {"\n\n", m + "\n", 0},
        {"3\n-1\n0\n", m + errata + m + errata + m, 0},
        {"abc\n0\n", m + errata + m, 0},
        {"+\n0\n", m + errata + m, 0},
        {"4294967297\n0\n", m + errata + m, 0},
        {"3", m + errata + m + "\n", 0},
        {"01\n2\n0\n", m + domandaDecimale + RisultatoBinario("10") + m, 0},
        {"1 42\n5\n0\n", m + domandaDecimale + RisultatoBinario("101") + m, 0},
        {"1\n5 7\n0\n", m + domandaDecimale + RisultatoBinario("101") + m + errata + m, 0},
        {"1\n12abc\n0\n", m + domandaDecimale + RisultatoBinario("1100") + m + errata + m, 0},
        {"1\n-1 5\n0\n", m + domandaDecimale + domandaDecimale + RisultatoBinario("101") + m, 0},
        {"2\n101 0\n", m + domandaBinario + RisultatoDecimale("5") + m, 0},
        {"2\n12\n11\n0\n", m + domandaBinario + erroreCifre + domandaBinario + RisultatoDecimale("3") + m, 0},
        {"2\n" + std::string(31, '1') + "\n" + std::string(30, '1') + "\n0\n",
         m + domandaBinario + erroreLunghezza + domandaBinario + RisultatoDecimale("1073741823") + m, 0},
        {"1\r\n10\r\n2\r\n1010\r\n0\r\n",
         m + domandaDecimale + RisultatoBinario("1010") + m + domandaBinario + RisultatoDecimale("10") + m,
         0},
        {"1\n", m + domandaDecimale + "\n", 1},
        {"1", m + domandaDecimale + "\n", 1},
        {"1\nabc", m + domandaDecimale + domandaDecimale + "\n", 1},
        {"2\n", m + domandaBinario + "\n", 1},
        {"2\n   \n", m + domandaBinario + "\n", 1},
    };
    for (const Caso& c : casi) {
        const Esecuzione esecuzione = Avvia(c.ingresso);
        EXPECT_EQ(Differenza(esecuzione.uscita, Atteso(c.uscita)), "") << "ingresso=" << c.ingresso;
        EXPECT_EQ(esecuzione.stato, c.stato) << "ingresso=" << c.ingresso;
        EXPECT_EQ(esecuzione.errori, "") << "ingresso=" << c.ingresso;
    }
}

TEST(Dialogo, LineEndsAtTheOutputBufferEndComeOutWhole)
{
    // The output goes out 64 KiB at a time. Answers of many widths, after as
    // many passes as bring the output close to that end, put a line end
    // right before it, across it (CR in one write, LF in the next) and right
    // after it.
    const std::size_t capienza = 1 << 16;
    const std::string lf = Atteso("\n");
    const std::string passo = "1\n1073741823\n";
    const std::string uscitaPasso = inizio + domandaDecimale + RisultatoBinario(std::string(30, '1'));
    std::string prima;
    std::string primaUscita;
    while (Atteso(primaUscita + uscitaPasso).size() < capienza - 300) {
        prima += passo;
        primaUscita += uscitaPasso;
    }
    const std::size_t posti[] = {capienza - lf.size() - 1, capienza - lf.size(), capienza - 1, capienza};
    for (const std::size_t posto : posti) {
        bool provato = false;
        for (long e = 1; e <= 30 && !provato; ++e) {
            for (long d = 1; d <= 30 && !provato; ++d) {
                const std::string ingresso = prima + "1\n" + std::to_string(1L << (e - 1)) + "\n1\n" +
                                             std::to_string((1L << d) - 1) + "\n0\n";
                const std::string attesa =
                    Atteso(primaUscita + inizio + domandaDecimale + RisultatoBinario(Binario(1L << (e - 1))) +
                           inizio + domandaDecimale +
                           RisultatoBinario(std::string(static_cast<std::size_t>(d), '1')) + inizio);
                if (attesa.size() < posto + lf.size() || attesa.compare(posto, lf.size(), lf) != 0) {
                    continue;
                }
                provato = true;
                const Esecuzione esecuzione = Avvia(ingresso);
                EXPECT_EQ(Differenza(esecuzione.uscita, attesa), "") << "line end at byte " << posto;
                EXPECT_EQ(esecuzione.stato, 0) << "line end at byte " << posto;
            }
        }
        EXPECT_TRUE(provato) << "no session puts a line end at byte " << posto;
    }
}

TEST(Dialogo, CtrlZEndsTheInputOnWindowsOnly)
{
    // On Windows a Ctrl-Z ends the input where it stands, as the end of a
    // pipe does; elsewhere it is an ordinary character.
    struct Caso {
        std::string ingresso;
        std::string uscita;
        int stato;
        std::string uscitaWindows;
        int statoWindows;
    };
    const std::string& m = inizio;
    const std::string d = domandaDecimale;
    const std::string b = domandaBinario;
    const std::string lontano(70000, ' ');
    // Input is read 64 KiB at a time: a Ctrl-Z as the last byte of a read
    // and as the first of the next.
    const std::string ultimo = "1\n" + std::string(65535 - 3, ' ') + "5";
    const std::string primo = "1\n" + std::string(65536 - 3, ' ') + "5";
    const Caso casi[] = {
        {"\x1a\n0\n", m + errata + m, 0, m + "\n", 0},
        {ultimo + "\x1a"
                  "0\n",
         m + d + RisultatoBinario("101") + m + errata + m + "\n", 0,
         m + d + RisultatoBinario("101") + m + "\n", 0},
        {primo + "\x1a"
                 "0\n",
         m + d + RisultatoBinario("101") + m + errata + m + "\n", 0,
         m + d + RisultatoBinario("101") + m + "\n", 0},
        {"0\x1a", m, 0, m, 0},
        {"1\n5\x1a\n0\n", m + d + RisultatoBinario("101") + m + errata + m, 0,
         m + d + RisultatoBinario("101") + m + "\n", 0},
        {"1\n\x1a"
         "5\n",
         m + d + d + "\n", 1, m + d + "\n", 1},
        {"2\n10\x1a"
         "1\n0\n",
         m + b + erroreCifre + b + RisultatoDecimale("0") + m + "\n", 0,
         m + b + RisultatoDecimale("2") + m + "\n", 0},
        {"1\n5\x1a" + lontano + "0\n", m + d + RisultatoBinario("101") + m + errata + m + "\n", 0,
         m + d + RisultatoBinario("101") + m + "\n", 0},
        {"1\n" + lontano + "6\x1a 0\n", m + d + RisultatoBinario("110") + m + errata + m + "\n", 0,
         m + d + RisultatoBinario("110") + m + "\n", 0},
    };
    std::vector<Caso> tutti(std::begin(casi), std::end(casi));
    // The input is looked through eight bytes at a time: a Ctrl-Z at each
    // place of a step, and the bytes beside it, which end nothing.
    for (std::size_t k = 0; k < 8; ++k) {
        tutti.push_back({"1\n" + std::string(k, ' ') +
                             "5\x1a"
                             "0\n",
                         m + d + RisultatoBinario("101") + m + errata + m + "\n", 0,
                         m + d + RisultatoBinario("101") + m + "\n", 0});
    }
    const std::string accanto = "2\n\x19\x1b\x9a\x9b\xff\x3a\x0a\x1b\x1b\x9b\x1b\xe5\x9a\x9a\x9a\n1\n0\n";
    const std::string uscitaAccanto = m + b + erroreCifre + b + erroreCifre + b + RisultatoDecimale("1") + m;
    tutti.push_back({accanto, uscitaAccanto, 0, uscitaAccanto, 0});
    for (const Caso& c : tutti) {
        const Esecuzione esecuzione = Avvia(c.ingresso);
        const bool windows = FineRigaDoppia();
        const std::string prova = c.ingresso.substr(0, 12);
        EXPECT_EQ(Differenza(esecuzione.uscita, Atteso(windows ? c.uscitaWindows : c.uscita)), "") << prova;
        EXPECT_EQ(esecuzione.stato, windows ? c.statoWindows : c.stato) << prova;
    }
}

TEST(Dialogo, FullDiskIsAnError)
{
    for (const std::string ingresso : {"0\n", "1\n10\n0\n", ""}) {
        const Esecuzione esecuzione = Avvia(ingresso, "/dev/full");
        EXPECT_EQ(esecuzione.stato, 2) << "ingresso=" << ingresso;
        EXPECT_EQ(esecuzione.errori, Atteso("travasio: errore di scrittura: No space left on device\n"))
            << "ingresso=" << ingresso;
    }
}

// How the pipes of a Tubo are set up: left non-blocking at the program's end,
// as some parents leave them, and the output in packets, one a write.
struct Impianto {
    bool ingressoNonBloccante = false;
    bool uscitaNonBloccante = false;
    bool pacchetti = false;
};

// The program on two pipes, written to a piece at a time; `reindirizza`
// sends its input, output or errors elsewhere.
class Tubo {
public:
    explicit Tubo(const std::string& reindirizza = "", const Impianto& impianto = {})
    {
        int verso[2];
        int ritorno[2];
        if (pipe(verso) != 0 || pipe2(ritorno, impianto.pacchetti ? O_DIRECT : 0) != 0) {
            std::abort();
        }
        if ((impianto.ingressoNonBloccante && fcntl(verso[0], F_SETFL, O_NONBLOCK) != 0) ||
            (impianto.uscitaNonBloccante && fcntl(ritorno[1], F_SETFL, O_NONBLOCK) != 0)) {
            std::abort();
        }
        figlio_ = fork();
        if (figlio_ == 0) {
            dup2(verso[0], 0);
            dup2(ritorno[1], 1);
            close(verso[0]);
            close(verso[1]);
            close(ritorno[0]);
            close(ritorno[1]);
            const std::string comando = "exec " + Programma() + " " + reindirizza;
            execl("/bin/sh", "sh", "-c", comando.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        close(verso[0]);
        close(ritorno[1]);
        scrivi_ = verso[1];
        leggi_ = ritorno[0];
    }
    Tubo(const Tubo&) = delete;
    Tubo& operator=(const Tubo&) = delete;

    ~Tubo()
    {
        ChiudiIngresso();
        if (leggi_ >= 0) {
            close(leggi_);
        }
        if (figlio_ > 0) {
            kill(figlio_, SIGKILL);
            waitpid(figlio_, nullptr, 0);
        }
    }

    bool Manda(const std::string& pezzo) const
    {
        return write(scrivi_, pezzo.data(), pezzo.size()) == static_cast<ssize_t>(pezzo.size());
    }

    // Closes the program's standard input, as the end of what it is sent.
    void ChiudiIngresso()
    {
        if (scrivi_ >= 0) {
            close(scrivi_);
            scrivi_ = -1;
        }
    }

    // Reads the output until all that came is all that was awaited so far,
    // `altro` after the rest, for at most ten seconds; false at the first
    // byte that differs, or when too little came.
    bool Attendi(const std::string& altro)
    {
        atteso += altro;
        return AttendiTutto(leggi_, atteso, visto);
    }

    // Whether nothing came beyond what was awaited, taking what is at hand.
    bool NienteAltro()
    {
        pollfd attesa{leggi_, POLLIN, 0};
        char pezzo[4096];
        ssize_t n = 0;
        while (poll(&attesa, 1, 0) == 1 && (n = read(leggi_, pezzo, sizeof pezzo)) > 0) {
            visto.append(pezzo, static_cast<std::size_t>(n));
        }
        return visto == atteso;
    }

    // Reads the output to its end, at most `quanti` bytes a read, after
    // `pausa` microseconds each; gives the size of each read.
    std::vector<std::size_t> LeggiTutto(std::size_t quanti, useconds_t pausa)
    {
        std::vector<std::size_t> letture;
        std::vector<char> pezzo(quanti);
        for (;;) {
            usleep(pausa);
            const ssize_t n = read(leggi_, pezzo.data(), pezzo.size());
            if (n <= 0 || visto.size() > (std::size_t{64} << 20)) {
                return letture;
            }
            letture.push_back(static_cast<std::size_t>(n));
            visto.append(pezzo.data(), static_cast<std::size_t>(n));
        }
    }

    // How the program ended, waiting at most ten seconds.
    Fine Stato()
    {
        const Fine fine = AttendiStato(figlio_);
        if (fine.come != Fine::Come::scaduto) {
            figlio_ = -1;
        }
        return fine;
    }

    std::string visto;
    std::string atteso;

private:
    pid_t figlio_ = -1;
    int scrivi_ = -1;
    int leggi_ = -1;
};

TEST(Dialogo, InputWrittenInPiecesIsAnsweredAsItComes)
{
    // Each piece ends inside a number, a sign, a word or a line, and each
    // answer must come without waiting for the rest of the session: a lone
    // line end is all that stands between 110 and its value.
    struct Passo {
        std::string pezzo;
        std::string attesa;
    };
    const Passo passi[] = {
        {"1\n+", domandaDecimale},
        {"5\n", RisultatoBinario("101") + inizio},
        {"2\n10", domandaBinario},
        {"1\n", RisultatoDecimale("5") + inizio},
        {"2\n110", domandaBinario},
        {"\n", RisultatoDecimale("6") + inizio},
        {"3 the rest of a line", ""},
        {" still the same line\n", errata + inizio},
        {"2\n" + std::string(20, '1'), domandaBinario},
        {std::string(20, '1') + "\n", erroreLunghezza + domandaBinario},
        {"1 0", RisultatoDecimale("1") + inizio},
    };
    Tubo tubo;
    ASSERT_TRUE(tubo.Attendi(Atteso(inizio))) << Differenza(tubo.visto, tubo.atteso);
    for (const Passo& p : passi) {
        ASSERT_TRUE(tubo.Manda(p.pezzo));
        if (p.attesa.empty()) {
            usleep(20000);
        } else {
            ASSERT_TRUE(tubo.Attendi(Atteso(p.attesa)))
                << "pezzo=" << p.pezzo << " " << Differenza(tubo.visto, tubo.atteso);
        }
        usleep(5000);
        ASSERT_TRUE(tubo.NienteAltro()) << "pezzo=" << p.pezzo << " " << Differenza(tubo.visto, tubo.atteso);
    }
    tubo.ChiudiIngresso();
    tubo.LeggiTutto(4096, 0);
    EXPECT_EQ(Differenza(tubo.visto, tubo.atteso), "");
    EXPECT_EQ(tubo.Stato(), Uscita(0));
}

TEST(Dialogo, AFailedWriteBeforeAWaitEndsTheProgramThere)
{
    // The menu goes out before the program waits for the choice; when that
    // write fails, the program ends there, and waits for no input, though
    // the pipe it reads stays open.
    const std::string dir = Cartella();
    Tubo tubo("> /dev/full 2> " + dir + "err-attesa");
    EXPECT_EQ(tubo.Stato(), Uscita(2));
    EXPECT_EQ(Leggi(dir + "err-attesa"), Atteso("travasio: errore di scrittura: No space left on device\n"));
}

// A session of many requests, and all that the program writes for it.
struct Lunga {
    std::string ingresso;
    std::string uscita;
};

Lunga SessioneLunga(int richieste)
{
    Lunga lunga{"", inizio};
    for (int k = 0; k < richieste; ++k) {
        const long valore = 1 + k * 7919L % 1073741823L;
        lunga.ingresso += "1\n" + std::to_string(valore) + "\n";
        lunga.uscita += domandaDecimale + RisultatoBinario(Binario(valore)) + inizio;
    }
    lunga.ingresso += "0\n";
    return lunga;
}

TEST(Dialogo, WhatTheSystemSaysAtTheRealDescriptorsIsMetThere)
{
    // The system's calls, failed on cue inside the program (Interposto.cpp):
    // a close that fails or is cut short, writes that write less than asked,
    // descriptors not ready, calls cut short by a signal. Each must end with
    // its status and its message, and with every byte of the output, or
    // exactly those that the system took.
    if (std::getenv("TRAVASIO") != nullptr) {
        GTEST_SKIP() << "the interposer is loaded into the native build alone, not into " << Programma();
    }
    const Lunga lunga = SessioneLunga(3000);
    const std::string breve = "1\n10\n2\n101\n0\n";
    const std::string uscitaBreve = inizio + domandaDecimale + RisultatoBinario("1010") + inizio +
                                    domandaBinario + RisultatoDecimale("5") + inizio;
    struct Caso {
        std::string guasto;
        std::string ingresso;
        std::string uscita;
        int stato;
        std::string errori;
    };
    const Caso casi[] = {
        {"chiusura", breve, uscitaBreve, 2, "travasio: errore di scrittura: Input/output error\n"},
        {"chiusuraInterrotta", breve, uscitaBreve, 0, ""},
        {"corta", lunga.ingresso, lunga.uscita, 0, ""},
        {"cortaPoiPiena", breve, uscitaBreve.substr(0, uscitaBreve.size() / 2), 2,
         "travasio: errore di scrittura: No space left on device\n"},
        {"attesaScrittura", lunga.ingresso, lunga.uscita, 0, ""},
        {"attesaLettura", lunga.ingresso, lunga.uscita, 0, ""},
        {"interrottaScrittura", lunga.ingresso, lunga.uscita, 0, ""},
        {"interrottaLettura", lunga.ingresso, lunga.uscita, 0, ""},
    };
    // A sanitized program would refuse a library loaded before its runtime.
    const std::string ambiente = "LD_PRELOAD=" TRAVASIO_INTERPOSTO
                                 " ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0\" ";
    for (const Caso& c : casi) {
        const Esecuzione esecuzione = Avvia(c.ingresso, "", ambiente + "TRAVASIO_GUASTO=" + c.guasto + " ");
        EXPECT_EQ(Differenza(esecuzione.uscita, c.uscita), "") << c.guasto;
        EXPECT_EQ(esecuzione.stato, c.stato) << c.guasto;
        EXPECT_EQ(esecuzione.errori, c.errori) << c.guasto;
    }
}

TEST(Dialogo, ANonBlockingOutputLosesNothing)
{
    // A parent may leave the output non-blocking: when the pipe is full, the
    // program waits for room instead of failing, however slow its reader.
    const Lunga lunga = SessioneLunga(6000);
    const std::string dir = Cartella();
    Salva(dir + "lunga", lunga.ingresso);
    Impianto impianto;
    impianto.uscitaNonBloccante = true;
    Tubo tubo("< " + dir + "lunga 2> " + dir + "err-lunga", impianto);
    usleep(100000);
    tubo.LeggiTutto(4096, 300);
    EXPECT_EQ(Differenza(tubo.visto, Atteso(lunga.uscita)), "");
    EXPECT_EQ(tubo.Stato(), Uscita(0));
    EXPECT_EQ(Leggi(dir + "err-lunga"), "");
}

TEST(Dialogo, ANonBlockingInputIsWaitedOn)
{
    // Nothing is in the pipe yet, and the parent left it non-blocking: the
    // program shows the menu and waits, then reads what comes, and waits
    // again for the end of a line that comes in two pieces.
    const std::string dir = Cartella();
    Impianto impianto;
    impianto.ingressoNonBloccante = true;
    Tubo tubo("2> " + dir + "err-attende", impianto);
    ASSERT_TRUE(tubo.Attendi(Atteso(inizio))) << Differenza(tubo.visto, tubo.atteso);
    usleep(200000);
    ASSERT_TRUE(tubo.Manda("1 and the rest"));
    usleep(100000);
    ASSERT_TRUE(tubo.NienteAltro()) << "the rest of the choice line awaited "
                                    << Differenza(tubo.visto, tubo.atteso);
    ASSERT_TRUE(tubo.Manda(" of its line\n1"));
    ASSERT_TRUE(tubo.Attendi(Atteso(domandaDecimale))) << Differenza(tubo.visto, tubo.atteso);
    usleep(100000);
    ASSERT_TRUE(tubo.NienteAltro()) << Differenza(tubo.visto, tubo.atteso);
    ASSERT_TRUE(tubo.Manda("0\n0\n"));
    tubo.ChiudiIngresso();
    tubo.LeggiTutto(4096, 0);
    EXPECT_EQ(Differenza(tubo.visto, Atteso(inizio + domandaDecimale + RisultatoBinario("1010") + inizio)),
              "");
    EXPECT_EQ(tubo.Stato(), Uscita(0));
    EXPECT_EQ(Leggi(dir + "err-attende"), "");
}

TEST(Dialogo, APipedSessionWritesOncePerFullBuffer)
{
    // The output of a session piped in from a file leaves in full buffers,
    // not a write a prompt. Each write reaches a packet pipe as packets of
    // 4096 bytes, the last one shorter: only the last write of all, and on
    // Windows, which flushes before every read of the system, the writes
    // before its two reads, may leave a short packet.
    const Lunga lunga = SessioneLunga(3000);
    ASSERT_LT(lunga.ingresso.size(), std::size_t{1} << 16) << "the input is read in one go";
    const std::string dir = Cartella();
    Salva(dir + "conta", lunga.ingresso);
    Impianto impianto;
    impianto.pacchetti = true;
    Tubo tubo("< " + dir + "conta", impianto);
    const std::vector<std::size_t> pacchetti = tubo.LeggiTutto(1 << 16, 0);
    EXPECT_EQ(Differenza(tubo.visto, Atteso(lunga.uscita)), "");
    EXPECT_EQ(tubo.Stato(), Uscita(0));
    const auto corti =
        std::count_if(pacchetti.begin(), pacchetti.end(), [](std::size_t n) { return n < 4096; });
    EXPECT_LE(corti, FineRigaDoppia() ? 3 : 1)
        << pacchetti.size() << " packets for " << tubo.visto.size() << " bytes";
}

TEST(Dialogo, UnreadableInputIsAnError)
{
    struct Caso {
        std::string come;
        std::string reindirizza;
        std::string motivo;
    };
    const std::string dir = Cartella();
    Salva(dir + "solo-scrittura", "");
    const Caso casi[] = {
        {"closed", "<&-", "Bad file descriptor"},
        {"a folder", "< " + dir, "Is a directory"},
        {"write-only", "0> " + dir + "solo-scrittura", "Bad file descriptor"},
    };
    // Under an emulator only a closed input means the same; its reasons are
    // the emulated system's own. Under node the others do, in the same
    // words; a closed one node reads as the /dev/null it opens in its place
    // (tests/web/host-nativo.test.js holds the runner to that).
    const bool nativo = std::getenv("TRAVASIO") == nullptr;
    for (const Caso& c : casi) {
        if ((!nativo && !SottoNode() && c.come != "closed") || (SottoNode() && c.come == "closed")) {
            continue;
        }
        const std::string comando = limitato + Programma() + " " + c.reindirizza + " > " + dir +
                                    "out-guasto 2> " + dir + "err-guasto";
        const int stato = Stato(std::system(comando.c_str()));
        const std::string errori = Leggi(dir + "err-guasto");
        EXPECT_EQ(stato, 2) << c.come << ": " << errori;
        EXPECT_EQ(Differenza(Leggi(dir + "out-guasto"), Atteso(inizio + "\n")), "") << c.come;
        if (nativo || SottoNode()) {
            EXPECT_EQ(errori, "travasio: errore di lettura: " + c.motivo + "\n") << c.come;
        } else {
            EXPECT_EQ(errori.rfind("travasio: errore di lettura: ", 0), 0U) << c.come << ": " << errori;
            EXPECT_GT(errori.size(), std::string("travasio: errore di lettura: \n").size()) << c.come;
        }
    }
}

TEST(Dialogo, AReaderThatGoesAwayEndsTheProgramQuietly)
{
    // As for cat: SIGPIPE ends the program at once and says nothing, and the
    // shell sees 141; where the caller ignores SIGPIPE, the failed write is
    // told, status 2. On Windows, which has no such signal, the program ends
    // quietly with 141 either way. A reader that reads all gets every byte.
    std::string molte;
    std::string attesa = inizio;
    for (int k = 0; k < 20000; ++k) {
        molte += "1\n1073741823\n";
        attesa += domandaDecimale + RisultatoBinario(std::string(30, '1')) + inizio;
    }
    molte += "0\n";
    const std::string dir = Cartella();
    Salva(dir + "molte", molte);
    struct Caso {
        std::string prima;
        int stato;
        std::string errori;
    };
    const bool windows = FineRigaDoppia() || SottoNode();
    const Caso casi[] = {
        {"", 141, ""},
        {"trap '' PIPE; ", windows ? 141 : 2, windows ? "" : "travasio: errore di scrittura: Broken pipe\n"},
    };
    for (const Caso& c : casi) {
        const std::string comando = "( " + c.prima + limitato + Programma() + " < " + dir + "molte 2> " +
                                    dir + "err-pipe; echo $? > " + dir +
                                    "stato-pipe ) | head -c 100 > /dev/null";
        ASSERT_EQ(Stato(std::system(comando.c_str())), 0) << c.prima;
        EXPECT_EQ(Leggi(dir + "stato-pipe"), std::to_string(c.stato) + "\n") << c.prima;
        EXPECT_EQ(Leggi(dir + "err-pipe"), Atteso(c.errori)) << c.prima;
    }
    const std::string tutto = limitato + Programma() + " < " + dir + "molte | cat > " + dir + "tutto";
    ASSERT_EQ(Stato(std::system(tutto.c_str())), 0);
    EXPECT_EQ(Differenza(Leggi(dir + "tutto"), Atteso(attesa)), "");
}

// Largest resident size, in KiB, of the children waited for so far.
long PiccoFigli()
{
    rusage uso{};
    getrusage(RUSAGE_CHILDREN, &uso);
    return uso.ru_maxrss;
}

TEST(Dialogo, LongWordsAndLinesAreStreamed)
{
    // 64 MiB at the binary prompt without a break, then as much on a menu line.
    const std::string dir = Cartella();
    const std::string comando = "{ printf '2\\n'; head -c 67108864 /dev/zero | tr '\\0' '1'; printf ' 1\\n';"
                                "  head -c 67108864 /dev/zero | tr '\\0' 'x'; printf '\\n0\\n'; } | { " +
                                limitato + Programma() + " > " + dir + "out-lungo; }";
    ASSERT_EQ(Stato(std::system(comando.c_str())), 0);
    const std::string atteso = inizio + domandaBinario + erroreLunghezza + domandaBinario +
                               RisultatoDecimale("1") + inizio + errata + inizio;
    EXPECT_EQ(Differenza(Leggi(dir + "out-lungo"), Atteso(atteso)), "");
    if (std::getenv("TRAVASIO") == nullptr) {
        // Resident size says something of the native build only, not of an emulator.
        const long limiteKiB = std::getenv("TRAVASIO_SANITIZE") != nullptr ? 96 * 1024 : 16 * 1024;
        EXPECT_LT(PiccoFigli(), limiteKiB);
    }
}

} // namespace
