#ifndef TRAVASIO_CONSOLE_H
#define TRAVASIO_CONSOLE_H

#include <cstddef>
#include <cstdint>

// The console reads and writes that the whole dialogue shares.
//
// The program reads standard input and writes standard output through
// buffers of fixed size, over a channel (Canale.h): the system's, unless
// another is bound. Output is flushed when its buffer is full, before a read
// of the system that may have to wait for the user, and at the end: a prompt
// is always on screen before the program waits, and a long piped session
// costs one write per full buffer, not one per prompt. The end of the input
// is final: once a read has found it, no read is made again.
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

// Skips white space, then reads an optional sign and a run of decimal
// digits; a sign must be followed at once by a digit. A run beyond the signed
// 32-bit range saturates at its lowest or highest value. The character after
// the number stays unread. Returns whether a number was read; a number cut
// short by a failed read is not.
inline bool LeggiNumero(std::int32_t& numero);

// Skips white space, then reads the run of characters up to the next white
// space, which stays unread. `lunghezza` becomes the length of the word, or
// N + 1 for any longer word. Returns where its first N characters are: in
// the input itself, valid until the next read, when the word lay whole
// there, else copied to `parola`. Either way N bytes can be read there;
// those past the word mean nothing. Returns null when no word was there to
// read, or a read failed.
template <std::size_t N>
const char* LeggiParola(char (&parola)[N], std::size_t& lunghezza);

// Drops the input up to and including the next line end, or to its end;
// nothing once the dialogue cannot go on. Returns whether it can go on, as
// Interrotta does not.
inline bool ScartaRiga();

// Writes a string literal.
inline void Scrivi(Testo testo);

// Writes the first `lunghezza` of the N characters at `testo`, between two
// literals, as one write; all N can be read.
template <std::size_t N>
void ScriviTra(Testo prima, const char* testo, std::size_t lunghezza, Testo dopo);

// Whether a read has found the end of the input before anything but white
// space, or a read or a write failed: the dialogue cannot go on.
bool Interrotta();

// Ends the dialogue. After a read that found the end of the input, or
// failed, a line end goes first, so that what follows starts on a line of
// its own; then the output is flushed and closed. Returns `stato`, or 2
// after telling on standard error that the input could not be read or the
// output could not be written or closed; 141 without a word when the reader
// of a pipe went away where no signal ended the program for it (Windows).
int Chiudi(int stato);

// The machinery behind these, inline: not for callers.
#include "ConsoleInterno.h"

#endif
