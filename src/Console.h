#ifndef TRAVASIO_CONSOLE_H
#define TRAVASIO_CONSOLE_H

#include <cstddef>
#include <cstdint>
#include <cstring>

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

// Skips white space, then reads an optional sign and a run of decimal digits.
// A sign must be followed at once by a digit. A run beyond the signed 32-bit
// range saturates at its lowest or highest value. The character after the
// number stays unread. Returns whether a number was read; a number cut short
// by a failed read is not.
bool LeggiNumero(std::int32_t& numero);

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

// Drops the input up to and including the next line end, or to its end.
void ScartaRiga();

// Writes a string literal, and only a literal: `"" testo` does not compile
// for anything else, so that no buffer is written whole, bytes past what it
// holds included, by mistake.
#define Scrivi(testo) console::ScriviLetterale("" testo)

// Writes `lunghezza` bytes from `testo`.
void ScriviByte(const char* testo, std::size_t lunghezza);

// Writes the first `lunghezza` of the `N` characters at `testo`, all of which
// can be read: the copy of all N, whose size is known when compiling, is a
// few moves.
template <std::size_t N>
void ScriviPrimi(const char* testo, std::size_t lunghezza);

void ScriviIntero(std::int32_t numero);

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

// The most that ScriviPrimi copies to write fewer.
constexpr std::size_t copiaMassima = 64;
static_assert(copiaMassima < capienzaUscita, "a copy always fits an empty output buffer");

// The free room of the output buffer: empty until the console is bound, and
// again once a write has failed, so that every such write takes the long way.
extern char* libero;
extern char* limite;

void ScriviOltre(const char* testo, std::size_t lunghezza);

// Copies `copiati` bytes from `testo` into the free room, of which the first
// `lunghezza`, at most `copiati`, are written.
inline void Riponi(const char* testo, std::size_t copiati, std::size_t lunghezza)
{
    char* const qui = libero;
    if (copiati < static_cast<std::size_t>(limite - qui)) {
        std::memcpy(qui, testo, copiati);
        libero = qui + lunghezza;
    } else {
        ScriviOltre(testo, lunghezza);
    }
}

template <std::size_t N>
void ScriviLetterale(const char (&testo)[N])
{
    Riponi(testo, N - 1, N - 1);
}

} // namespace console

inline void ScriviByte(const char* testo, std::size_t lunghezza)
{
    console::Riponi(testo, lunghezza, lunghezza);
}

template <std::size_t N>
void ScriviPrimi(const char* testo, std::size_t lunghezza)
{
    static_assert(N <= console::copiaMassima, "a copy of its own size fits the output buffer");
    console::Riponi(testo, N, lunghezza);
}

#endif
