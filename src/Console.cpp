#include "Console.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "Sistema.h"

namespace {

using console::Andamento;
using console::capienzaIngresso;
using console::flusso;
using console::ingresso;
using console::Spazio;

// What Guarda finds at the end of the input.
constexpr int fineIngresso = -1;

bool Fallito()
{
    return flusso.andamento == Andamento::erroreLettura || flusso.andamento == Andamento::erroreScrittura ||
           flusso.andamento == Andamento::lettoreAndato;
}

// The status that the shell shows for a program that SIGPIPE ended.
constexpr int statoLettoreAndato = 128 + 13;

bool Cifra(char c)
{
    return c >= '0' && c <= '9';
}

// Binds the system's channel at the first use, when no other was bound; the
// console's state is then still the one it starts with.
void Prepara()
{
    if (flusso.canale == nullptr) {
        flusso.canale = &Sistema();
    }
}

bool ScritturaFallita()
{
    return flusso.andamento == Andamento::erroreScrittura || flusso.andamento == Andamento::lettoreAndato;
}

// Records a failure; only the first one is told. No more input is read after
// any failure, and no more output is tried after a failed write.
void Guasta(Andamento quale, int perche)
{
    if (!Fallito()) {
        flusso.andamento = quale;
        flusso.motivo = perche;
    }
    flusso.esaurito = true;
    flusso.cursore = console::nulla;
    flusso.fondo = console::nulla;
    if (quale == Andamento::erroreScrittura || quale == Andamento::lettoreAndato) {
        flusso.libero = console::uscita;
    }
}

// Sends out what the buffer holds, or drops it after a failed write.
void Svuota()
{
    char* const pieno = flusso.libero;
    flusso.libero = console::uscita;
    if (pieno == console::uscita || ScritturaFallita()) {
        return;
    }
    int perche = 0;
    const auto quanti = static_cast<std::size_t>(pieno - console::uscita);
    if (!flusso.canale->scrivi(flusso.canale->proprio, console::uscita, quanti, perche)) {
        Guasta(perche == motivoSenzaLettore ? Andamento::lettoreAndato : Andamento::erroreScrittura, perche);
    }
}

// One read of at most `quanti` bytes into `dove`: how many came, or 0 at the
// end of the input or after a failure, which it records. The output goes out
// first when the read may wait, so that a prompt is on screen before its
// answer is awaited.
std::size_t Prendi(char* dove, std::size_t quanti)
{
    if (flusso.canale->puoAttendere(flusso.canale->proprio)) {
        Svuota();
        if (flusso.esaurito) {
            return 0;
        }
    }
    int perche = 0;
    const long presi = flusso.canale->leggi(flusso.canale->proprio, dove, quanti, perche);
    if (presi < 0) {
        Guasta(Andamento::erroreLettura, perche);
        return 0;
    }
    flusso.esaurito = presi == 0;
    return static_cast<std::size_t>(presi);
}

// A UTF-8 byte order mark at the very start of the input is dropped; a part
// of one, or one anywhere else, is ordinary bytes. The first fill, of
// `letti` bytes, may hold only the start of it, and then reads on until the
// mark is told apart. Returns how many bytes the fill holds.
std::size_t SaltaMarca(std::size_t letti)
{
    constexpr char marca[] = "\xEF\xBB\xBF";
    constexpr std::size_t lunga = sizeof marca - 1;
    while (letti > 0 && letti < lunga && std::memcmp(ingresso, marca, letti) == 0 && !flusso.esaurito) {
        const std::size_t altri = Prendi(ingresso + letti, capienzaIngresso - letti);
        if (Fallito()) {
            return 0;
        }
        letti += altri;
    }
    if (letti >= lunga && std::memcmp(ingresso, marca, lunga) == 0) {
        flusso.cursore = ingresso + lunga;
    }
    return letti;
}

bool Ricarica()
{
    Prepara();
    if (flusso.esaurito) {
        Svuota();
        return false;
    }
    std::size_t letti = Prendi(ingresso, capienzaIngresso);
    if (Fallito()) {
        return false;
    }
    flusso.cursore = ingresso;
    if (!flusso.avviato) {
        flusso.avviato = true;
        letti = SaltaMarca(letti);
        if (Fallito()) {
            return false;
        }
    }
    ingresso[letti] = '\0';
    flusso.fondo = ingresso + letti;
    // The mark alone may have come: what follows it is yet to be read.
    if (flusso.cursore == flusso.fondo && !flusso.esaurito) {
        return Ricarica();
    }
    return flusso.cursore < flusso.fondo;
}

// The next character, or `fineIngresso` at the end of the input.
int Guarda()
{
    if (flusso.cursore == flusso.fondo && !Ricarica()) {
        return fineIngresso;
    }
    return static_cast<unsigned char>(*flusso.cursore);
}

// Moves past the characters that `resta` accepts within what is at hand, and
// returns how many there were.
template <typename Criterio>
std::size_t Tratto(Criterio resta)
{
    const char* const inizio = flusso.cursore;
    const char* const fondo = flusso.fondo;
    const char* p = inizio;
    while (p < fondo && resta(*p)) {
        ++p;
    }
    flusso.cursore = p;
    return static_cast<std::size_t>(p - inizio);
}

// Moves past the characters that `resta` accepts, across refills.
template <typename Criterio>
void Salta(Criterio resta)
{
    do {
        Tratto(resta);
    } while (flusso.cursore == flusso.fondo && Ricarica());
}

bool InParola(char c)
{
    return !Spazio(c);
}

// Returns whether something other than white space follows.
bool SaltaSpazi()
{
    Salta(Spazio);
    if (flusso.cursore == flusso.fondo) {
        if (flusso.andamento == Andamento::aperto) {
            flusso.andamento = Andamento::finito;
        }
        return false;
    }
    return true;
}

} // namespace

namespace console {

char ingresso[capienzaIngresso + margineIngresso] = {};
const char nulla[margineIngresso] = {};
char uscita[capienzaUscita + margineUscita];

Flusso flusso;

void Trabocca()
{
    Prepara();
    const auto oltre = static_cast<std::size_t>(flusso.libero - limite);
    flusso.libero = limite;
    Svuota();
    if (!ScritturaFallita()) {
        std::memcpy(uscita, limite, oltre);
        flusso.libero = uscita + oltre;
    }
}

void ScriviOltre(const char* testo, std::size_t lunghezza)
{
    while (lunghezza > 0) {
        const auto parte = std::min(lunghezza, static_cast<std::size_t>(limite - flusso.libero));
        std::memcpy(flusso.libero, testo, parte);
        testo += parte;
        lunghezza -= parte;
        Avanza(flusso.libero + parte);
    }
}

[[gnu::noinline]] bool LeggiNumeroPiano(std::int32_t& numero)
{
    if (!SaltaSpazi()) {
        return false;
    }
    const int segno = Guarda();
    const bool negativo = segno == '-';
    if (segno == '-' || segno == '+') {
        ++flusso.cursore;
    }
    const int prima = Guarda();
    if (prima == fineIngresso || !Cifra(static_cast<char>(prima))) {
        return false;
    }
    const std::int64_t estremo = negativo ? 2147483648LL : 2147483647LL;
    std::int64_t somma = 0;
    Salta([&somma, estremo](char c) {
        if (!Cifra(c)) {
            return false;
        }
        somma = std::min(somma * 10 + (c - '0'), estremo);
        return true;
    });
    if (Fallito()) {
        return false;
    }
    numero = static_cast<std::int32_t>(negativo ? -somma : somma);
    return true;
}

bool ScartaRigaPiana()
{
    if (Interrotta()) {
        return false;
    }
    while (flusso.cursore < flusso.fondo || Ricarica()) {
        const void* aCapo =
            std::memchr(flusso.cursore, '\n', static_cast<std::size_t>(flusso.fondo - flusso.cursore));
        if (aCapo != nullptr) {
            flusso.cursore = static_cast<const char*>(aCapo) + 1;
            return true;
        }
        flusso.cursore = flusso.fondo;
    }
    return !Interrotta();
}

} // namespace console

void Collega(const Canale& nuovo)
{
    flusso = console::Flusso{};
    flusso.canale = &nuovo;
}

const char* console::LeggiParolaPiana(char* parola, std::size_t capienza, std::size_t& lunghezza)
{
    // The word, or what of it fits, is copied to `parola` run by run across
    // refills, and counted up to one more than fits.
    lunghezza = 0;
    if (!SaltaSpazi()) {
        return nullptr;
    }
    std::size_t conta = 0;
    do {
        const char* const tratto = flusso.cursore;
        const std::size_t quanti = Tratto(InParola);
        if (conta < capienza) {
            std::memcpy(parola + conta, tratto, std::min(quanti, capienza - conta));
        }
        conta = std::min(conta + quanti, capienza + 1);
    } while (flusso.cursore == flusso.fondo && Ricarica());
    if (Fallito()) {
        return nullptr;
    }
    if (conta < capienza) {
        std::memset(parola + conta, 0, capienza - conta);
    }
    lunghezza = conta;
    return parola;
}

bool Interrotta()
{
    return flusso.andamento != Andamento::aperto;
}

int Chiudi(int stato)
{
    Prepara();
    if (flusso.andamento == Andamento::finito || flusso.andamento == Andamento::erroreLettura) {
        Scrivi(A_CAPO ""_testo);
    }
    Svuota();
    int perche = 0;
    if (!flusso.canale->chiudi(flusso.canale->proprio, perche)) {
        Guasta(Andamento::erroreScrittura, perche);
    }
    if (!Fallito()) {
        return stato;
    }
    if (flusso.andamento == Andamento::lettoreAndato) {
        return statoLettoreAndato;
    }
    // Standard error is the last place to tell; the status says it anyway.
    const char* const cosa = flusso.andamento == Andamento::erroreLettura ? "lettura" : "scrittura";
    if (flusso.motivo != 0) {
        (void)std::fprintf(stderr, "travasio: errore di %s: %s\n", cosa, std::strerror(flusso.motivo));
    } else {
        (void)std::fprintf(stderr, "travasio: errore di %s\n", cosa);
    }
    return 2;
}
