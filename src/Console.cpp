#include "Console.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ios>
#include <iostream>
#include <system_error>

namespace {

constexpr std::size_t capienzaIngresso = 1 << 16;
constexpr std::size_t capienzaUscita = 1 << 16;
constexpr int fine = -1;

std::streambuf* sorgente = nullptr;
std::streambuf* destinazione = nullptr;

// The bytes at hand are followed by a mark, a NUL, which is neither white
// space nor a digit: a scan for either stops there without checking the end.
char ingresso[capienzaIngresso + 1];
std::size_t letti = 0;
std::size_t posizione = 0;
bool esaurito = false;
bool troncata = false;

char uscita[capienzaUscita];

// The first failure of the input or the output, and the system's reason for
// it (0 when it gave none). Once there is one, the dialogue cannot go on.
enum class Guasto { nessuno, lettura, scrittura };
Guasto guasto = Guasto::nessuno;
int motivo = 0;

struct Spazi {
    bool tabella[256] = {};
    constexpr Spazi()
    {
        for (const unsigned char c : {' ', '\t', '\n', '\r', '\v', '\f'}) {
            tabella[c] = true;
        }
    }
};
constexpr Spazi spazi;

bool Spazio(char c)
{
    return spazi.tabella[static_cast<unsigned char>(c)];
}

bool Cifra(char c)
{
    return c >= '0' && c <= '9';
}

void Prepara()
{
    if (sorgente != nullptr) {
        return;
    }
#ifdef SIGPIPE
    // A reader that went away must show up as a failed write, not kill the
    // process before it can say so. Should this fail, the signal still ends
    // the process with a status that is not success.
    (void)std::signal(SIGPIPE, SIG_IGN);
#endif
    std::ios_base::sync_with_stdio(false);
    Collega(std::cin.rdbuf(), std::cout.rdbuf());
}

// The reason carried by the exception being handled, else what errno said.
int Ragione(int errnoVisto)
{
    try {
        throw;
    } catch (const std::system_error& e) {
        const std::error_category& categoria = e.code().category();
        if (categoria == std::generic_category() || categoria == std::system_category()) {
            return e.code().value();
        }
    } catch (...) {
    }
    return errnoVisto;
}

// Records a failure; only the first one is told. No more input is read after
// any failure, and no more output is tried after a failed write.
void Guasta(Guasto quale, int perche)
{
    if (guasto == Guasto::nessuno) {
        guasto = quale;
        motivo = perche;
    }
    esaurito = true;
    posizione = letti = 0;
    ingresso[0] = '\0';
    if (quale == Guasto::scrittura) {
        console::libero = console::limite = nullptr;
    }
}

void Svuota()
{
    if (console::libero == nullptr || console::libero == uscita) {
        return;
    }
    const auto quanti = static_cast<std::streamsize>(console::libero - uscita);
    console::libero = uscita;
    errno = 0;
    try {
        if (destinazione->sputn(uscita, quanti) != quanti || destinazione->pubsync() != 0) {
            Guasta(Guasto::scrittura, errno);
        }
    } catch (...) {
        Guasta(Guasto::scrittura, Ragione(errno));
    }
}

bool Ricarica()
{
    if (esaurito) {
        Svuota();
        return false;
    }
    // The output stays in its buffer only while the input has bytes at hand,
    // so that it goes out before any read that may have to wait: a prompt is
    // on screen before its answer is awaited. Then sgetc waits only for what
    // is at hand, and in_avail tells how much that is. The standard file
    // buffers throw when the system fails a read.
    errno = 0;
    try {
        if (sorgente->in_avail() <= 0) {
            Svuota();
            if (esaurito) {
                return false;
            }
        }
        if (std::streambuf::traits_type::eq_int_type(sorgente->sgetc(), std::streambuf::traits_type::eof())) {
            esaurito = true;
            return false;
        }
        const auto pronti = std::clamp<std::streamsize>(sorgente->in_avail(), 1,
                                                        static_cast<std::streamsize>(capienzaIngresso));
        letti = static_cast<std::size_t>(sorgente->sgetn(ingresso, pronti));
    } catch (...) {
        Guasta(Guasto::lettura, Ragione(errno));
        return false;
    }
    ingresso[letti] = '\0';
    posizione = 0;
    esaurito = letti == 0;
    return !esaurito;
}

// The next character, or `fine` at the end of the input.
int Guarda()
{
    if (posizione == letti && !Ricarica()) {
        return fine;
    }
    return static_cast<unsigned char>(ingresso[posizione]);
}

// Moves past the characters that `resta` accepts within what is at hand, and
// returns how many there were.
template <typename Criterio>
std::size_t Corsa(Criterio resta)
{
    const char* const inizio = ingresso + posizione;
    const char* const fondo = ingresso + letti;
    const char* p = inizio;
    while (p < fondo && resta(*p)) {
        ++p;
    }
    posizione += static_cast<std::size_t>(p - inizio);
    return static_cast<std::size_t>(p - inizio);
}

// Moves past the characters that `resta` accepts, across refills.
template <typename Criterio>
void Salta(Criterio resta)
{
    do {
        Corsa(resta);
    } while (posizione == letti && Ricarica());
}

bool Parola(char c)
{
    return !Spazio(c);
}

// Returns whether something other than white space follows.
bool SaltaSpazi()
{
    Prepara();
    const char* p = ingresso + posizione;
    while (Spazio(*p)) {
        ++p;
    }
    posizione = static_cast<std::size_t>(p - ingresso);
    if (posizione < letti) {
        return true;
    }
    Salta(Spazio);
    if (posizione == letti) {
        troncata = true;
        return false;
    }
    return true;
}

} // namespace

namespace console {

char* libero = nullptr;
char* limite = nullptr;

void ScriviOltre(const char* testo, std::size_t lunghezza)
{
    Prepara();
    while (lunghezza > 0 && libero != nullptr) {
        const auto parte = std::min(lunghezza, static_cast<std::size_t>(limite - libero));
        std::memcpy(libero, testo, parte);
        libero += parte;
        testo += parte;
        lunghezza -= parte;
        if (libero == limite) {
            Svuota();
        }
    }
}

} // namespace console

void Collega(std::streambuf* ingressoNuovo, std::streambuf* uscitaNuova)
{
    sorgente = ingressoNuovo;
    destinazione = uscitaNuova;
    letti = posizione = 0;
    ingresso[0] = '\0';
    esaurito = troncata = false;
    guasto = Guasto::nessuno;
    motivo = 0;
    console::libero = uscita;
    console::limite = uscita + capienzaUscita;
}

namespace {

// A number that reaches the end of the bytes at hand: read across refills.
bool LeggiNumeroOltre(std::int32_t& numero)
{
    const int segno = Guarda();
    const bool negativo = segno == '-';
    if (segno == '-' || segno == '+') {
        ++posizione;
    }
    const int prima = Guarda();
    if (prima == fine || !Cifra(static_cast<char>(prima))) {
        return false;
    }
    const std::int64_t estremo = negativo ? 2147483648LL : 2147483647LL;
    std::int64_t valore = 0;
    Salta([&valore, estremo](char c) {
        if (!Cifra(c)) {
            return false;
        }
        valore = std::min(valore * 10 + (c - '0'), estremo);
        return true;
    });
    if (guasto != Guasto::nessuno) {
        return false;
    }
    numero = static_cast<std::int32_t>(negativo ? -valore : valore);
    return true;
}

} // namespace

bool LeggiNumero(std::int32_t& numero)
{
    if (!SaltaSpazi()) {
        return false;
    }
    // Nearly every number ends within the bytes at hand: it is read there in
    // one plain pass, the mark after them stopping it. One that reaches their
    // end, or runs past 19 digits, where the sum could wrap, is read again
    // the long way.
    const char* p = ingresso + posizione;
    const char* const fondo = ingresso + letti;
    const bool negativo = *p == '-';
    p += static_cast<int>(negativo || *p == '+');
    const char* const cifre = p;
    const std::int64_t estremo = negativo ? 2147483648LL : 2147483647LL;
    std::uint64_t valore = 0;
    while (Cifra(*p)) {
        valore = valore * 10 + static_cast<std::uint64_t>(*p - '0');
        ++p;
    }
    const auto quante = static_cast<std::size_t>(p - cifre);
    if (p == fondo || quante > 19) {
        return LeggiNumeroOltre(numero);
    }
    posizione = static_cast<std::size_t>(p - ingresso);
    if (quante == 0) {
        return false;
    }
    const auto limitato = static_cast<std::int64_t>(std::min(valore, static_cast<std::uint64_t>(estremo)));
    numero = static_cast<std::int32_t>(negativo ? -limitato : limitato);
    return true;
}

const char* LeggiParola(char* parola, std::size_t capienza, std::size_t& lunghezza)
{
    lunghezza = 0;
    if (!SaltaSpazi()) {
        return nullptr;
    }
    // A word that ends within the bytes at hand is handed over where it lies.
    const char* const inizio = ingresso + posizione;
    std::size_t conta = Corsa(Parola);
    if (posizione < letti) {
        lunghezza = std::min(conta, capienza + 1);
        return inizio;
    }
    std::memcpy(parola, inizio, std::min(conta, capienza));
    conta = std::min(conta, capienza + 1);
    while (posizione == letti && Ricarica()) {
        const char* const seguito = ingresso + posizione;
        const std::size_t corsa = Corsa(Parola);
        if (conta < capienza) {
            std::memcpy(parola + conta, seguito, std::min(corsa, capienza - conta));
        }
        conta = std::min(conta + corsa, capienza + 1);
    }
    if (guasto != Guasto::nessuno) {
        return nullptr;
    }
    lunghezza = conta;
    return parola;
}

void ScartaRiga()
{
    Prepara();
    // Mostly the line end is the very next character.
    if (posizione < letti && ingresso[posizione] == '\n') {
        ++posizione;
        return;
    }
    while (posizione < letti || Ricarica()) {
        const void* aCapo = std::memchr(ingresso + posizione, '\n', letti - posizione);
        if (aCapo != nullptr) {
            posizione = static_cast<std::size_t>(static_cast<const char*>(aCapo) - ingresso) + 1;
            return;
        }
        posizione = letti;
    }
}

void ScriviIntero(std::int32_t numero)
{
    char cifre[11];
    std::size_t inizio = sizeof cifre;
    std::uint32_t resto =
        numero < 0 ? 0U - static_cast<std::uint32_t>(numero) : static_cast<std::uint32_t>(numero);
    do {
        cifre[--inizio] = static_cast<char>('0' + resto % 10);
        resto /= 10;
    } while (resto != 0);
    if (numero < 0) {
        Scrivi("-");
    }
    Scrivi(cifre + inizio, sizeof cifre - inizio);
}

bool Interrotta()
{
    return troncata || guasto != Guasto::nessuno;
}

int Chiudi(int stato)
{
    Prepara();
    if (troncata || guasto == Guasto::lettura) {
        Scrivi("\n");
    }
    Svuota();
    if (guasto == Guasto::nessuno) {
        return stato;
    }
    // Standard error is the last place to tell; the status says it anyway.
    const char* const cosa = guasto == Guasto::lettura ? "lettura" : "scrittura";
    if (motivo != 0) {
        (void)std::fprintf(stderr, "travasio: errore di %s: %s\n", cosa, std::strerror(motivo));
    } else {
        (void)std::fprintf(stderr, "travasio: errore di %s\n", cosa);
    }
    return 2;
}
