#ifndef TRAVASIO_CONSOLE_H
#define TRAVASIO_CONSOLE_H

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>

#include "Canale.h"

// The console reads and writes that the whole dialogue shares.
//
// The program reads standard input and writes standard output through
// buffers of fixed size, over a channel (Canale.h): the system's, unless
// another is bound. Output is flushed when
// its buffer is full, before a read of the system that may have to wait for
// the user, and at the end: a prompt is always on screen before the program
// waits, and a long piped session costs one write per full buffer, not one
// per prompt. The end of the input is final: once a read has found
// it, no read is made again.
//
// Once a read or a write has failed, every later read finds nothing, so the
// dialogue winds down at once; after a failed write, every later write is
// dropped too.

// The line end of the platform's text, carried by every text from the time
// it is compiled: standard output is written as the bytes stand, with no
// translation on the way out.
#ifdef _WIN32
#define A_CAPO "\r\n"
#else
#define A_CAPO "\n"
#endif

// Binds the console to `nuovo`, which must outlive its use, and starts it
// anew. Without it the console uses the system's from its first use.
void Collega(const Canale& nuovo);

namespace console {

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

} // namespace console

// Whether `c` is white space: a blank, a tab, a line end, a carriage return,
// a vertical tab or a form feed.
inline bool Spazio(char c)
{
    return console::spazi.tabella[static_cast<unsigned char>(c)];
}

// Skips white space, then reads an optional sign and a run of decimal digits.
// A sign must be followed at once by a digit. A run beyond the signed 32-bit
// range saturates at its lowest or highest value. The character after the
// number stays unread. Returns whether a number was read; a number cut short
// by a failed read is not.
inline bool LeggiNumero(std::int32_t& numero);

namespace console {

// The most that a word read may ask to be readable where the word is.
constexpr std::size_t parolaMassima = 64;

} // namespace console

// Skips white space, then reads the run of characters up to the next white
// space, which stays unread. `lunghezza` becomes the length of the word, or
// `capienza` + 1 for any longer word. Returns where its first `capienza`
// characters are: in the input itself, valid until the next read, when the
// word lay whole there, else copied to `parola`. Either way `capienza` bytes,
// up to console::parolaMassima, can be read there; those past the word mean
// nothing. Returns null when no word was there to read, or a read failed.
const char* LeggiParola(char* parola, std::size_t capienza, std::size_t& lunghezza);

// Drops the input up to and including the next line end, or to its end;
// nothing once the dialogue cannot go on. Returns whether it can go on, as
// Interrotta does not.
inline bool ScartaRiga();

// The bytes at hand from the next one unread, for a read that takes what
// lies whole among them by itself: console::parolaMassima bytes can be read
// from there, and a NUL follows the bytes at hand, which are that NUL alone
// before the first read and once the dialogue cannot go on. Consuma then
// takes them up to `fine`, one of them or the NUL.
inline const char* Davanti();
inline void Consuma(const char* fine);

// As Consuma, and the line end at `fine` too, if one is there: after a number
// or a word that a conversion took, the menu's read skips it anyway, and
// finds its choice at once instead.
inline void ConsumaConACapo(const char* fine);

// A string literal, and only one: the suffix `_testo` alone makes it, so that
// no buffer is written whole, bytes past what it holds included, by mistake.
// A literal's pieces join as literals do: `A_CAPO "** Errore **"_testo`.
class Testo {
public:
    constexpr const char* inizio() const { return inizio_; }
    constexpr std::size_t lunghezza() const { return lunghezza_; }

private:
    constexpr Testo(const char* inizio, std::size_t lunghezza) : inizio_(inizio), lunghezza_(lunghezza) {}
    friend constexpr Testo operator""_testo(const char* inizio, std::size_t lunghezza);

    const char* inizio_;
    std::size_t lunghezza_;
};

constexpr Testo operator""_testo(const char* inizio, std::size_t lunghezza)
{
    return {inizio, lunghezza};
}

// Writes a string literal.
void Scrivi(Testo testo);

// Writes a string literal ahead of the write that follows, which checks the
// room for both: the free room is not checked for it, only whether it starts
// before the buffer's end. A literal longer than console::anticipoMassimo, or
// one that would start past the end (after another Anteponi), is written as
// Scrivi writes it.
void Anteponi(Testo testo);

// Writes `lunghezza` bytes from `testo`.
void ScriviByte(const char* testo, std::size_t lunghezza);

// Writes the first `lunghezza` of the `N` characters at `testo`, all of which
// can be read: the copy of all N, whose size is known when compiling, is a
// few moves.
template <std::size_t N>
void ScriviPrimi(const char* testo, std::size_t lunghezza);

// As ScriviPrimi, between two literals: the three go out as one write.
template <std::size_t N>
void ScriviTra(Testo prima, const char* testo, std::size_t lunghezza, Testo dopo);

// Writes `numero` in signed decimal, alone or between two literals.
void ScriviIntero(std::int32_t numero);
void ScriviIntero(Testo prima, std::int32_t numero, Testo dopo);

// As ScriviIntero, for a number that has no sign.
void ScriviNaturale(Testo prima, std::uint32_t numero, Testo dopo);

// True once a read found the end of the input before anything but white
// space, or a read or a write failed: the dialogue cannot go on.
bool Interrotta();

// Ends the dialogue: after a read that found the end of the input, or failed,
// writes a line end so that what follows starts on a line of its own; then
// flushes and closes the output. Returns `stato`, or 2 after telling on
// standard error that the input could not be read or the output could not be
// written or closed; 141 without a word when the reader of a pipe went away
// where no signal ended the program for it (Windows).
int Chiudi(int stato);

// What follows serves only the inline write path.
namespace console {

constexpr std::size_t capienzaUscita = std::size_t{1} << 16;

// Past the output buffer's end lie `margineUscita` more bytes, so that a
// short write is copied first and its room checked once, after the copy:
// what it put past the end waits there while the full buffer goes out.
// Beyond them lie `anticipoMassimo` more, for a literal that Anteponi wrote
// ahead of that write, unchecked.
constexpr std::size_t margineUscita = 512;
constexpr std::size_t anticipoMassimo = 64;

// The most that ScriviPrimi and ScriviTra copy to write fewer.
constexpr std::size_t copiaMassima = 64;
static_assert(copiaMassima < margineUscita / 2, "a copy and the literals around it fit the margin");

extern char uscita[capienzaUscita + margineUscita + anticipoMassimo];
constexpr char* limite = uscita + capienzaUscita;

// Where the next byte goes: before `limite` between two writes, or at most
// anticipoMassimo past it after Anteponi.
extern char* libero;

// Sends the full buffer out, or drops it after a failed write, and moves
// what lies past its end to its start.
void Trabocca();

void ScriviOltre(const char* testo, std::size_t lunghezza);

inline void Avanza(char* fine)
{
    libero = fine;
    if (fine >= limite) {
        Trabocca();
    }
}

// Copies `copiati` bytes, at most the margin, from `testo` into the free
// room, of which the first `lunghezza`, at most `copiati`, are written.
inline void Riponi(const char* testo, std::size_t copiati, std::size_t lunghezza)
{
    char* const qui = libero;
    std::memcpy(qui, testo, copiati);
    Avanza(qui + lunghezza);
}

} // namespace console

inline void ScriviByte(const char* testo, std::size_t lunghezza)
{
    if (lunghezza <= console::margineUscita) {
        console::Riponi(testo, lunghezza, lunghezza);
    } else {
        console::ScriviOltre(testo, lunghezza);
    }
}

inline void Scrivi(Testo testo)
{
    ScriviByte(testo.inizio(), testo.lunghezza());
}

inline void Anteponi(Testo testo)
{
    if (testo.lunghezza() > console::anticipoMassimo || console::libero >= console::limite) {
        Scrivi(testo);
        return;
    }
    std::memcpy(console::libero, testo.inizio(), testo.lunghezza());
    console::libero += testo.lunghezza();
}

template <std::size_t N>
void ScriviPrimi(const char* testo, std::size_t lunghezza)
{
    static_assert(N <= console::copiaMassima, "a copy of its own size fits the margin");
    console::Riponi(testo, N, lunghezza);
}

template <std::size_t N>
void ScriviTra(Testo prima, const char* testo, std::size_t lunghezza, Testo dopo)
{
    static_assert(N <= console::copiaMassima, "a copy of its own size fits the margin");
    constexpr std::size_t cornice = console::margineUscita - console::copiaMassima;
    if (prima.lunghezza() + dopo.lunghezza() > cornice) {
        Scrivi(prima);
        ScriviPrimi<N>(testo, lunghezza);
        Scrivi(dopo);
        return;
    }
    char* qui = console::libero;
    std::memcpy(qui, prima.inizio(), prima.lunghezza());
    qui += prima.lunghezza();
    std::memcpy(qui, testo, N);
    qui += lunghezza;
    std::memcpy(qui, dopo.inizio(), dopo.lunghezza());
    console::Avanza(qui + dopo.lunghezza());
}

// What follows serves only the inline read path.
namespace console {

// The bytes at hand start at `cursore`, within `ingresso`, and a NUL follows
// them.
extern char ingresso[];
extern const char* cursore;

// As LeggiNumero, from `qui`: the next byte, or past white space from it.
bool LeggiNumeroAltro(std::int32_t& numero, const char* qui);
bool ScartaRigaOltre();

} // namespace console

inline const char* Davanti()
{
    return console::cursore;
}

inline void Consuma(const char* fine)
{
    console::cursore = fine;
}

inline void ConsumaConACapo(const char* fine)
{
    console::cursore = fine + static_cast<std::size_t>(*fine == '\n');
}

inline bool LeggiNumero(std::int32_t& numero)
{
    // Mostly a choice: one digit or two and the line end, right where the
    // line before ended, since the quick reads take the line end after an
    // answer. No line end is the NUL after the bytes at hand, so what is seen
    // lies whole among them; anything else goes to LeggiNumeroAltro, which
    // skips white space first.
    const char* const qui = Davanti();
    const auto cifra = static_cast<unsigned char>(qui[0] - '0');
    // One digit is the common case, and said so: the compiler then lays the
    // drop of the line end that follows it straight after, seen already.
    if (__builtin_expect(static_cast<long>(qui[1] == '\n' && cifra <= 9), 1) != 0) {
        Consuma(qui + 1);
        numero = cifra;
        return true;
    }
    const auto seconda = static_cast<unsigned char>(qui[1] - '0');
    if (qui[2] == '\n' && cifra <= 9 && seconda <= 9) {
        Consuma(qui + 2);
        numero = cifra * 10 + seconda;
        return true;
    }
    return console::LeggiNumeroAltro(numero, qui);
}

inline bool ScartaRiga()
{
    // Mostly the line end is the very next character, which the NUL after
    // the bytes at hand is not. Once the dialogue cannot go on, the NUL is
    // all there is at hand, so a line end found there says that it can.
    const char* const qui = Davanti();
    if (qui[0] == '\n') {
        Consuma(qui + 1);
        return true;
    }
    return console::ScartaRigaOltre();
}

#endif
