#ifndef TRAVASIO_CONSOLEINTERNO_H
#define TRAVASIO_CONSOLEINTERNO_H

// The machinery behind Console.h, inline so that the commonest reads and
// writes cost a few moves: its buffers, their rules, its state, and the fast
// path of each read and write. Not for the dialogue: it uses Console.h, which
// includes this at its end. Only the console's own unit looks inside, and
// the tests, the fuzzer and the checker, which bind a channel of their own.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>

#include "Canale.h"
#include "OttoAllaVolta.h"

// Binds the console to `nuovo`, which must outlive its use, and starts it
// anew. Without it the console uses the system's from its first use.
void Collega(const Canale& nuovo);

namespace console {

// The input buffer. The bytes at hand run from `Flusso::cursore` to
// `Flusso::fondo`, the end of what the last read of the system brought into
// `ingresso`, and a NUL always follows them: the mark. A NUL is neither white
// space, nor a sign, nor a digit, nor above the blank, so a scan for any of
// these stops at the mark without checking the end. Past the buffer's
// `capienzaIngresso` bytes lie `margineIngresso` more, so that a word read
// may look `parolaMassima` bytes from where any word starts, and an
// eight-byte step from the mark stays within the buffer. Before the first
// read, and once the dialogue cannot go on, no byte is at hand, and the mark
// is the first of `nulla`, as many NULs as the margin.
constexpr std::size_t capienzaIngresso = std::size_t{1} << 16;
constexpr std::size_t parolaMassima = 64;
constexpr std::size_t margineIngresso = 64;
static_assert(margineIngresso >= parolaMassima, "a word read finds its bytes readable");
static_assert(margineIngresso >= 8, "an eight-byte step from the mark stays within the buffer");

extern char ingresso[capienzaIngresso + margineIngresso];
extern const char nulla[margineIngresso];

// The top bit of each of the eight bytes in `otto`, read with OttoByte, that
// is no decimal digit, and perhaps of some after it: the lowest is exact.
// Taking '0' from each byte leaves a digit as 0 to 9, and adding 0x76 then
// sets the top bit of any byte from 10 to 127; the bytes from 128 up have it
// already. A borrow or a carry runs only upward, from such a byte.
inline std::uint64_t NonCifre(std::uint64_t otto)
{
    const std::uint64_t meno = otto - 0x3030303030303030U;
    return (meno | (meno + 0x7676767676767676U)) & 0x8080808080808080U;
}

// The value of the eight decimal digits in `otto`, read with OttoByte, the
// first the most significant. Each product joins neighbours: pairs of digits
// into bytes (10 * a + b), pairs of those into 16 bits (100 * a + b), and
// those into 32 (10000 * a + b), every sum in the upper half of its lane,
// which the next mask takes.
inline std::uint64_t ValoreOtto(std::uint64_t otto)
{
    std::uint64_t v = otto & 0x0F0F0F0F0F0F0F0FU;
    v = (v * (1 + (10 << 8))) >> 8 & 0x00FF00FF00FF00FFU;
    v = (v * (1 + (100 << 16))) >> 16 & 0x0000FFFF0000FFFFU;
    return (v * (1 + (std::uint64_t{10000} << 32))) >> 32;
}

// Where the run of decimal digits at `cifre`, among the bytes at hand, ends:
// at the mark after them at the latest. `valore` becomes the run's value,
// or 2147483647 for any larger one, as a signed 32-bit number saturates.
inline const char* FineCifre(const char* cifre, std::uint64_t& valore)
{
    // The first eight bytes in one step: the lowest byte that NonCifre marks
    // is the first that is no digit, and the digits before it, moved up to
    // the top of the eight bytes, have only leading zeros below them. Nearly
    // every number ends there or within two digits more, which are then
    // taken one at a time, the sum held at the bound so that it never wraps.
    constexpr std::uint64_t massimo = 2147483647;
    const std::uint64_t otto = OttoByte(cifre);
    const std::uint64_t altri = NonCifre(otto);
    if (altri != 0) {
        const std::size_t quante = PrimoSegnato(altri);
        valore = quante == 0 ? 0 : ValoreOtto(otto << (64 - 8 * quante));
        return cifre + quante;
    }
    std::uint64_t somma = ValoreOtto(otto);
    const char* p = cifre + 8;
    for (auto cifra = static_cast<unsigned char>(*p - '0'); cifra <= 9;
         cifra = static_cast<unsigned char>(*++p - '0')) {
        somma = somma * 10 + cifra;
        somma = somma < massimo ? somma : massimo;
    }
    valore = somma;
    return p;
}

struct Spazi {
    bool tabella[256] = {};
    constexpr Spazi()
    {
        for (const unsigned char c : {' ', '\t', '\n', '\r', '\v', '\f'}) {
            tabella[c] = true;
        }
    }
};
inline constexpr Spazi spazi;

// Whether `c` is white space: a blank, a tab, a line end, a carriage return,
// a vertical tab or a form feed.
inline bool Spazio(char c)
{
    return spazi.tabella[static_cast<unsigned char>(c)];
}

// The output buffer. The next byte goes at `Flusso::libero`, before `limite`
// between two writes. Past the buffer's `capienzaUscita` bytes lie
// `margineUscita` more, so that a write of at most so many bytes (NelMargine)
// is copied first and its room checked once, after the copy: what it put
// past the end waits there while the full buffer goes out.
constexpr std::size_t capienzaUscita = std::size_t{1} << 16;
constexpr std::size_t margineUscita = 512;

extern char uscita[capienzaUscita + margineUscita];
constexpr char* limite = uscita + capienzaUscita;

// How the dialogue stands: going on; cut short by the end of the input; or
// stopped by the first failure of the input or of the output. A reader that
// went away, where no signal ends the program for it, is no failure to tell:
// the program ends quietly, as SIGPIPE ends it elsewhere.
enum class Andamento { aperto, finito, erroreLettura, erroreScrittura, lettoreAndato };

// All that the console keeps from one call to the next but what its
// buffers hold, in one place. Each member starts as it is declared here, and
// `Collega` starts them all anew by assigning a fresh one.
struct Flusso {
    // Where the bytes come from and go: null until bound (Collega).
    const Canale* canale = nullptr;
    // The bytes at hand, from `cursore` to the mark at `fondo`, and where
    // the next byte of output goes.
    const char* cursore = nulla;
    const char* fondo = nulla;
    char* libero = uscita;
    // Whether a read has found the end of the input, or failed: no read is
    // made again.
    bool esaurito = false;
    // Whether the first fill, which drops a byte order mark, has been made.
    bool avviato = false;
    Andamento andamento = Andamento::aperto;
    // The system's reason for the first failure, 0 when it gave none.
    int motivo = 0;
};

extern Flusso flusso;

// The reads' plain paths, for all that their fast paths leave, a character
// at a time across refills: for a number, white space before it but for one
// line end, a sign, a run that reaches the end of the bytes at hand or a NUL
// of the input's own, and anything but a number, saturating as it goes.
bool LeggiNumeroPiano(std::int32_t& numero);
bool ScartaRigaPiana();
// As LeggiParola, for the `capienza` bytes at `parola`.
const char* LeggiParolaPiana(char* parola, std::size_t capienza, std::size_t& lunghezza);

// Whether a write of `copiati` bytes may copy them all into the free room
// first, and check the room after.
constexpr bool NelMargine(std::size_t copiati)
{
    return copiati <= margineUscita;
}

// Sends the full buffer out, or drops it after a failed write, and moves
// what lies past its end to its start.
void Trabocca();

// Writes bytes beyond what the margin holds, a buffer at a time.
void ScriviOltre(const char* testo, std::size_t lunghezza);

// Ends a write that copied its bytes into the free room up to `fine`.
inline void Avanza(char* fine)
{
    flusso.libero = fine;
    if (fine >= limite) {
        Trabocca();
    }
}

// Writes `lunghezza` bytes from `testo`.
inline void ScriviByte(const char* testo, std::size_t lunghezza)
{
    if (!NelMargine(lunghezza)) {
        ScriviOltre(testo, lunghezza);
        return;
    }
    char* const qui = flusso.libero;
    std::memcpy(qui, testo, lunghezza);
    Avanza(qui + lunghezza);
}

} // namespace console

inline bool LeggiNumero(std::int32_t& numero)
{
    // Fast path for a choice: one digit and the line end, after at most the
    // line end of the answer before. The mark after the bytes at hand is no
    // line end, so what is seen here lies whole among them.
    const char* qui = console::flusso.cursore;
    if (*qui == '\n') {
        ++qui;
    }
    const auto cifra = static_cast<unsigned char>(qui[0] - '0');
    if (qui[1] == '\n' && cifra <= 9) {
        console::flusso.cursore = qui + 1;
        numero = cifra;
        return true;
    }
    // Fast path for any other number with no sign that lies whole among the
    // bytes at hand and ends before the mark.
    std::uint64_t valore = 0;
    const char* const dopo = console::FineCifre(qui, valore);
    if (dopo != qui && *dopo != '\0') {
        console::flusso.cursore = dopo;
        numero = static_cast<std::int32_t>(valore);
        return true;
    }
    return console::LeggiNumeroPiano(numero);
}

template <std::size_t N>
const char* LeggiParola(char (&parola)[N], std::size_t& lunghezza)
{
    static_assert(N <= console::parolaMassima, "N bytes can be read where a word lies");
    // Fast path: a word that lies whole among the bytes at hand is handed
    // over where it lies. Every byte above the blank belongs to a word, and
    // the mark is neither one of them nor white space, so the scan, eight
    // bytes at a time, stops at the first byte at or below the blank (the
    // lowest that `fermi` marks), the mark at the latest; a word that ends
    // in white space lies whole.
    const char* parte = console::flusso.cursore;
    while (console::Spazio(*parte)) {
        ++parte;
    }
    const char* p = parte;
    for (;;) {
        const std::uint64_t fermi = SegnaSotto<' ' + 1>(OttoByte(p));
        if (fermi != 0) {
            p += PrimoSegnato(fermi);
            break;
        }
        p += 8;
    }
    if (console::Spazio(*p)) {
        console::flusso.cursore = p;
        const auto trovata = static_cast<std::size_t>(p - parte);
        lunghezza = trovata <= N ? trovata : N + 1;
        return parte;
    }
    return console::LeggiParolaPiana(parola, N, lunghezza);
}

inline bool ScartaRiga()
{
    // Fast path: the line end is the very next character, which the mark is
    // not. Once the dialogue cannot go on, the mark is all there is at hand,
    // so a line end found there says that it can.
    if (*console::flusso.cursore == '\n') {
        ++console::flusso.cursore;
        return true;
    }
    return console::ScartaRigaPiana();
}

inline void Scrivi(Testo testo)
{
    console::ScriviByte(testo.inizio(), testo.lunghezza());
}

template <std::size_t N>
void ScriviTra(Testo prima, const char* testo, std::size_t lunghezza, Testo dopo)
{
    // All N characters are copied, a size known when compiling: a few moves.
    static_assert(console::NelMargine(N), "the copy of all N fits the margin on its own");
    if (!console::NelMargine(prima.lunghezza() + N + dopo.lunghezza())) {
        Scrivi(prima);
        char* const qui = console::flusso.libero;
        std::memcpy(qui, testo, N);
        console::Avanza(qui + lunghezza);
        Scrivi(dopo);
        return;
    }
    char* qui = console::flusso.libero;
    std::memcpy(qui, prima.inizio(), prima.lunghezza());
    qui += prima.lunghezza();
    std::memcpy(qui, testo, N);
    qui += lunghezza;
    std::memcpy(qui, dopo.inizio(), dopo.lunghezza());
    console::Avanza(qui + dopo.lunghezza());
}

#endif
