#include "Console.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "OttoAllaVolta.h"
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
std::size_t Corsa(Criterio resta)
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
        Corsa(resta);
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

// The powers of ten that a 32-bit number reaches.
constexpr std::uint32_t potenze[10] = {1,      10,      100,      1000,      10000,
                                       100000, 1000000, 10000000, 100000000, 1000000000};

// Each pair of decimal digits from 00 to 99.
struct Coppie {
    char cifre[200] = {};
    constexpr Coppie()
    {
        for (std::size_t k = 0; k < 100; ++k) {
            cifre[2 * k] = static_cast<char>('0' + k / 10);
            cifre[2 * k + 1] = static_cast<char>('0' + k % 10);
        }
    }
};
constexpr Coppie coppie;

// The eight decimal digits of `numero`, below 10^8, as eight characters for
// PosaOtto, the first in the lowest byte. The number is split into halves of
// four digits, each half into pairs, each pair into tens and units, all in
// lanes of one 64-bit number. A product by the reciprocal, shifted and
// masked, gives each lane's quotient (exact below each lane's bound); adding
// the quotient times (the lane's width less the divisor) then leaves the
// remainder in the lower half of the lane and the quotient in the upper. So
// the last digit comes out in the lowest byte, and the order is reversed at
// the end.
std::uint64_t OttoCifre(std::uint32_t numero)
{
    const std::uint64_t quattro = numero + (numero / 10000) * ((std::uint64_t{1} << 32) - 10000);
    const std::uint64_t inCoppie = quattro + ((quattro * 10486) >> 20 & 0x0000007F0000007FU) * (65536 - 100);
    const std::uint64_t cifre = inCoppie + ((inCoppie * 103) >> 10 & 0x000F000F000F000FU) * (256 - 10);
    return __builtin_bswap64(cifre | 0x3030303030303030U);
}

// The count of decimal digits of `numero`, 0 counting as one digit. For
// the count of bits, (bits * 1233) >> 12 is the whole part of
// bits * log10(2) for every count up to 32: a number of that many bits has
// that many digits or one more, and one more exactly when it reaches that
// power of ten. `numero | 1` has as many digits as `numero`.
std::size_t ContaCifre(std::uint32_t numero)
{
    const std::uint32_t almeno = numero | 1U;
    const auto stima = static_cast<std::size_t>(((32 - __builtin_clz(almeno)) * 1233) >> 12);
    return stima + static_cast<std::size_t>(almeno >= potenze[stima]);
}

// Lays all ten decimal places of `numero`, leading zeros included, at
// `dove`, with no loop or branch on its size: the first two from the table of
// pairs, the other eight at once.
[[gnu::always_inline]] inline void PosaDieci(std::uint32_t numero, char* dove)
{
    const std::uint32_t alte = numero / 100000000;
    std::memcpy(dove, coppie.cifre + std::size_t{2} * alte, 2);
    PosaOtto(dove + 2, OttoCifre(numero - alte * 100000000));
}

} // namespace

namespace console {

char ingresso[capienzaIngresso + margineIngresso] = {};
const char* cursore = ingresso;

char uscita[capienzaUscita + margineUscita + anticipoMassimo];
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
    // A literal that Anteponi wrote may lie past the end.
    if (libero >= limite) {
        Trabocca();
    }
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
        const char* const corsa = cursore;
        const std::size_t quanti = Corsa(InParola);
        if (conta < capienza) {
            std::memcpy(parola + conta, corsa, std::min(quanti, capienza - conta));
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

void ScriviNaturale(Testo prima, std::uint32_t numero, Testo dopo)
{
    constexpr std::size_t dieci = 10;
    if (prima.lunghezza() < dieci || !console::NelMargine(prima.lunghezza() + dieci + dopo.lunghezza())) {
        // Composed aside, and copied sixteen bytes at a time.
        char testo[32] = {};
        PosaDieci(numero, testo + 6);
        const std::size_t quante = ContaCifre(numero);
        ScriviTra<16>(prima, testo + 16 - quante, quante, dopo);
        return;
    }
    // Composed in the free room itself: the ten places end where the digits
    // end, and the literal before them, as long as they at least, then goes
    // over the leading zeros.
    char* const qui = console::libero;
    char* const dopoCifre = qui + prima.lunghezza() + ContaCifre(numero);
    PosaDieci(numero, dopoCifre - dieci);
    std::memcpy(qui, prima.inizio(), prima.lunghezza());
    std::memcpy(dopoCifre, dopo.inizio(), dopo.lunghezza());
    console::Avanza(dopoCifre + dopo.lunghezza());
}

bool Interrotta()
{
    return andamento != Andamento::aperto;
}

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
