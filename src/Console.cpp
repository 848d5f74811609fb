#include "Console.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ios>
#include <iostream>

namespace {

constexpr std::size_t capienzaIngresso = 1 << 16;
constexpr std::size_t capienzaUscita = 1 << 16;
constexpr int fine = -1;

std::streambuf* sorgente = nullptr;
std::streambuf* destinazione = nullptr;

char ingresso[capienzaIngresso];
std::size_t letti = 0;
std::size_t posizione = 0;
bool esaurito = false;
bool troncata = false;

char uscita[capienzaUscita];
std::size_t accumulati = 0;
bool guasto = false;
int motivo = 0;

void Prepara()
{
    if (sorgente != nullptr) {
        return;
    }
#ifdef SIGPIPE
    // A reader that went away must show up as a failed write, not kill the
    // process before it can say so.
    std::signal(SIGPIPE, SIG_IGN);
#endif
    std::ios_base::sync_with_stdio(false);
    sorgente = std::cin.rdbuf();
    destinazione = std::cout.rdbuf();
}

void Svuota()
{
    if (guasto || accumulati == 0) {
        accumulati = 0;
        return;
    }
    const auto quanti = static_cast<std::streamsize>(accumulati);
    accumulati = 0;
    errno = 0;
    if (destinazione->sputn(uscita, quanti) != quanti || destinazione->pubsync() != 0) {
        motivo = errno;
        guasto = true;
        esaurito = true;
        posizione = letti = 0;
    }
}

bool Ricarica()
{
    Svuota();
    if (esaurito) {
        return false;
    }
    // sgetc waits only for what is at hand, then in_avail tells how much that is.
    if (std::streambuf::traits_type::eq_int_type(sorgente->sgetc(),
                                                 std::streambuf::traits_type::eof())) {
        esaurito = true;
        return false;
    }
    const auto pronti = std::clamp<std::streamsize>(sorgente->in_avail(), 1,
                                                    static_cast<std::streamsize>(capienzaIngresso));
    letti = static_cast<std::size_t>(sorgente->sgetn(ingresso, pronti));
    posizione = 0;
    return letti > 0;
}

int Guarda()
{
    if (posizione == letti && !Ricarica()) {
        return fine;
    }
    return static_cast<unsigned char>(ingresso[posizione]);
}

bool Spazio(int c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

bool Cifra(int c)
{
    return c >= '0' && c <= '9';
}

// Returns whether something other than white space follows.
bool SaltaSpazi()
{
    Prepara();
    for (;;) {
        const int c = Guarda();
        if (c == fine) {
            troncata = true;
            return false;
        }
        if (!Spazio(c)) {
            return true;
        }
        ++posizione;
    }
}

} // namespace

void Collega(std::streambuf* ingressoNuovo, std::streambuf* uscitaNuova)
{
    sorgente = ingressoNuovo;
    destinazione = uscitaNuova;
    letti = posizione = accumulati = 0;
    esaurito = troncata = guasto = false;
    motivo = 0;
}

bool LeggiNumero(std::int32_t& numero)
{
    if (!SaltaSpazi()) {
        return false;
    }
    int c = Guarda();
    const bool negativo = c == '-';
    if (c == '-' || c == '+') {
        ++posizione;
        c = Guarda();
    }
    if (!Cifra(c)) {
        return false;
    }
    const std::int64_t limite = negativo ? 2147483648LL : 2147483647LL;
    std::int64_t valore = 0;
    do {
        valore = std::min(valore * 10 + (c - '0'), limite);
        ++posizione;
        c = Guarda();
    } while (Cifra(c));
    numero = static_cast<std::int32_t>(negativo ? -valore : valore);
    return true;
}

bool LeggiParola(char* parola, std::size_t capienza, std::size_t& lunghezza)
{
    lunghezza = 0;
    if (!SaltaSpazi()) {
        return false;
    }
    for (int c = Guarda(); c != fine && !Spazio(c); c = Guarda()) {
        if (lunghezza < capienza) {
            parola[lunghezza] = static_cast<char>(c);
        }
        if (lunghezza <= capienza) {
            ++lunghezza;
        }
        ++posizione;
    }
    return true;
}

void ScartaRiga()
{
    Prepara();
    while (posizione < letti || Ricarica()) {
        const void* aCapo = std::memchr(ingresso + posizione, '\n', letti - posizione);
        if (aCapo != nullptr) {
            posizione = static_cast<std::size_t>(static_cast<const char*>(aCapo) - ingresso) + 1;
            return;
        }
        posizione = letti;
    }
}

void Scrivi(const char* testo, std::size_t lunghezza)
{
    Prepara();
    while (lunghezza > 0 && !guasto) {
        const std::size_t parte = std::min(lunghezza, capienzaUscita - accumulati);
        std::memcpy(uscita + accumulati, testo, parte);
        accumulati += parte;
        testo += parte;
        lunghezza -= parte;
        if (accumulati == capienzaUscita) {
            Svuota();
        }
    }
}

void ScriviIntero(std::int32_t numero)
{
    char cifre[11];
    std::size_t inizio = sizeof cifre;
    std::int64_t resto = numero < 0 ? -static_cast<std::int64_t>(numero) : numero;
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
    return troncata || guasto;
}

int Chiudi(int stato)
{
    Prepara();
    if (troncata) {
        Scrivi("\n");
    }
    Svuota();
    if (!guasto) {
        return stato;
    }
    if (motivo != 0) {
        std::fprintf(stderr, "travasio: errore di scrittura: %s\n", std::strerror(motivo));
    } else {
        std::fprintf(stderr, "travasio: errore di scrittura\n");
    }
    return 2;
}
