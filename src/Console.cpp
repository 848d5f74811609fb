#include "Console.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "Sistema.h"

namespace {

using console::capienzaIngresso;

// What Guarda finds at the end of the input.
constexpr int fineIngresso = -1;

// Where the bytes come from and go: the system's, until another is bound.
const Canale* canale = nullptr;

// The bytes at hand run from `cursore` up to Fondo(), the first `letti` of
// `ingresso` being those read; the mark follows them.
using console::cursore;
using console::ingresso;
using console::Spazio;
std::size_t letti = 0;

const char* Fondo()
{
    return ingresso + letti;
}

bool esaurito = false;
// Whether the first fill, which drops a byte order mark, has been made.
bool avviato = false;

// How the dialogue stands: going on; cut short by the end of the input; or
// stopped by the first failure of the input or of the output, for which
// `motivo` keeps the system's reason (0 when it gave none). A reader that
// went away, where no signal ends the program for it, is no failure to tell:
// the program ends quietly, as SIGPIPE ends it elsewhere.
enum class Andamento { aperto, finito, erroreLettura, erroreScrittura, lettoreAndato };
Andamento andamento = Andamento::aperto;
int motivo = 0;

bool Fallito()
{
    return andamento == Andamento::erroreLettura || andamento == Andamento::erroreScrittura ||
           andamento == Andamento::lettoreAndato;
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
    if (canale == nullptr) {
        canale = &Sistema();
    }
}

bool ScritturaFallita()
{
    return andamento == Andamento::erroreScrittura || andamento == Andamento::lettoreAndato;
}

// Records a failure; only the first one is told. No more input is read after
// any failure, and no more output is tried after a failed write.
void Guasta(Andamento quale, int perche)
{
    if (!Fallito()) {
        andamento = quale;
        motivo = perche;
    }
    esaurito = true;
    cursore = ingresso;
    letti = 0;
    ingresso[0] = '\0';
    if (quale == Andamento::erroreScrittura || quale == Andamento::lettoreAndato) {
        console::libero = console::uscita;
    }
}

// Sends out what the buffer holds, or drops it after a failed write.
void Svuota()
{
    char* const pieno = console::libero;
    console::libero = console::uscita;
    if (pieno == console::uscita || ScritturaFallita()) {
        return;
    }
    int perche = 0;
    const auto quanti = static_cast<std::size_t>(pieno - console::uscita);
    if (!canale->scrivi(canale->proprio, console::uscita, quanti, perche)) {
        Guasta(perche == motivoSenzaLettore ? Andamento::lettoreAndato : Andamento::erroreScrittura, perche);
    }
}

// One read of at most `quanti` bytes into `dove`: how many came, or 0 at the
// end of the input or after a failure, which it records. The output goes out
// first when the read may wait, so that a prompt is on screen before its
// answer is awaited.
std::size_t Prendi(char* dove, std::size_t quanti)
{
    if (canale->puoAttendere(canale->proprio)) {
        Svuota();
        if (esaurito) {
            return 0;
        }
    }
    int perche = 0;
    const long presi = canale->leggi(canale->proprio, dove, quanti, perche);
    if (presi < 0) {
        Guasta(Andamento::erroreLettura, perche);
        return 0;
    }
    esaurito = presi == 0;
    return static_cast<std::size_t>(presi);
}

// A UTF-8 byte order mark at the very start of the input is dropped; a part
// of one, or one anywhere else, is ordinary bytes. The first fill may hold
// only the start of it, and then reads on until the mark is told apart.
void SaltaMarca()
{
    constexpr char marca[] = "\xEF\xBB\xBF";
    constexpr std::size_t lunga = sizeof marca - 1;
    while (letti > 0 && letti < lunga && std::memcmp(ingresso, marca, letti) == 0 && !esaurito) {
        const std::size_t altri = Prendi(ingresso + letti, capienzaIngresso - letti);
        if (Fallito()) {
            return;
        }
        letti += altri;
    }
    if (letti >= lunga && std::memcmp(ingresso, marca, lunga) == 0) {
        cursore = ingresso + lunga;
    }
}

bool Ricarica()
{
    Prepara();
    if (esaurito) {
        Svuota();
        return false;
    }
    const std::size_t presi = Prendi(ingresso, capienzaIngresso);
    if (Fallito()) {
        return false;
    }
    cursore = ingresso;
    letti = presi;
    if (!avviato) {
        avviato = true;
        SaltaMarca();
        if (Fallito()) {
            return false;
        }
    }
    ingresso[letti] = '\0';
    // The mark alone may have come: what follows it is yet to be read.
    if (cursore == Fondo() && !esaurito) {
        return Ricarica();
    }
    return cursore < Fondo();
}

// The next character, or `fineIngresso` at the end of the input.
int Guarda()
{
    if (cursore == Fondo() && !Ricarica()) {
        return fineIngresso;
    }
    return static_cast<unsigned char>(*cursore);
}

// Moves past the characters that `resta` accepts within what is at hand, and
// returns how many there were.
template <typename Criterio>
std::size_t Tratto(Criterio resta)
{
    const char* const inizio = cursore;
    const char* const fondo = Fondo();
    const char* p = inizio;
    while (p < fondo && resta(*p)) {
        ++p;
    }
    cursore = p;
    return static_cast<std::size_t>(p - inizio);
}

// Moves past the characters that `resta` accepts, across refills.
template <typename Criterio>
void Salta(Criterio resta)
{
    do {
        Tratto(resta);
    } while (cursore == Fondo() && Ricarica());
}

bool InParola(char c)
{
    return !Spazio(c);
}

// Returns whether something other than white space follows.
bool SaltaSpazi()
{
    Salta(Spazio);
    if (cursore == Fondo()) {
        if (andamento == Andamento::aperto) {
            andamento = Andamento::finito;
        }
        return false;
    }
    return true;
}

} // namespace

namespace console {

char ingresso[capienzaIngresso + margineIngresso] = {};
const char* cursore = ingresso;

char uscita[capienzaUscita + margineUscita];
char* libero = uscita;

void Trabocca()
{
    Prepara();
    const auto oltre = static_cast<std::size_t>(libero - limite);
    libero = limite;
    Svuota();
    if (!ScritturaFallita()) {
        std::memcpy(uscita, limite, oltre);
        libero = uscita + oltre;
    }
}

void ScriviOltre(const char* testo, std::size_t lunghezza)
{
    while (lunghezza > 0) {
        const auto parte = std::min(lunghezza, static_cast<std::size_t>(limite - libero));
        std::memcpy(libero, testo, parte);
        testo += parte;
        lunghezza -= parte;
        Avanza(libero + parte);
    }
}

// LeggiNumero's plain path: white space before the number but for one line
// end, a sign, a run that reaches the end of the bytes at hand or a NUL of
// the input's own, and anything but a number, read a character at a time
// across refills, saturating as it goes.
[[gnu::noinline]] bool LeggiNumeroPiano(std::int32_t& numero)
{
    if (!SaltaSpazi()) {
        return false;
    }
    const int segno = Guarda();
    const bool negativo = segno == '-';
    if (segno == '-' || segno == '+') {
        ++cursore;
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
    while (cursore < Fondo() || Ricarica()) {
        const void* aCapo = std::memchr(cursore, '\n', static_cast<std::size_t>(Fondo() - cursore));
        if (aCapo != nullptr) {
            cursore = static_cast<const char*>(aCapo) + 1;
            return true;
        }
        cursore = Fondo();
    }
    return !Interrotta();
}

} // namespace console

void Collega(const Canale& nuovo)
{
    canale = &nuovo;
    cursore = ingresso;
    letti = 0;
    ingresso[0] = '\0';
    esaurito = false;
    avviato = false;
    andamento = Andamento::aperto;
    motivo = 0;
    console::libero = console::uscita;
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
        const char* const tratto = cursore;
        const std::size_t quanti = Tratto(InParola);
        if (conta < capienza) {
            std::memcpy(parola + conta, tratto, std::min(quanti, capienza - conta));
        }
        conta = std::min(conta + quanti, capienza + 1);
    } while (cursore == Fondo() && Ricarica());
    if (Fallito()) {
        return nullptr;
    }
    if (conta < capienza) {
        std::memset(parola + conta, 0, capienza - conta);
    }
    lunghezza = conta;
    return parola;
}

// True once a read found the end of the input before anything but white
// space, or a read or a write failed: the dialogue cannot go on.
bool Interrotta()
{
    return andamento != Andamento::aperto;
}

// After a read that found the end of the input, or failed, a line end goes
// first, so that what follows starts on a line of its own; then the output
// is flushed and closed. Returns `stato`, or 2 after telling on standard
// error that the input could not be read or the output could not be written
// or closed; 141 without a word when the reader of a pipe went away where no
// signal ended the program for it (Windows).
int Chiudi(int stato)
{
    Prepara();
    if (andamento == Andamento::finito || andamento == Andamento::erroreLettura) {
        Scrivi(A_CAPO ""_testo);
    }
    Svuota();
    int perche = 0;
    if (!canale->chiudi(canale->proprio, perche)) {
        Guasta(Andamento::erroreScrittura, perche);
    }
    if (!Fallito()) {
        return stato;
    }
    if (andamento == Andamento::lettoreAndato) {
        return statoLettoreAndato;
    }
    // Standard error is the last place to tell; the status says it anyway.
    const char* const cosa = andamento == Andamento::erroreLettura ? "lettura" : "scrittura";
    if (motivo != 0) {
        (void)std::fprintf(stderr, "travasio: errore di %s: %s\n", cosa, std::strerror(motivo));
    } else {
        (void)std::fprintf(stderr, "travasio: errore di %s\n", cosa);
    }
    return 2;
}
