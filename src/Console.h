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

// Skips white space and reads a decimal number, held at the signed 32-bit range; whether one was read.
inline bool LeggiNumero(std::int32_t& numero);

// Skips white space and reads a word: where its first N bytes lie, its length in `lunghezza`; or null.
template <std::size_t N>
const char* LeggiParola(char (&parola)[N], std::size_t& lunghezza);

// Drops the input up to and including the next line end; whether the dialogue can go on.
inline bool ScartaRiga();

// Writes a string literal.
inline void Scrivi(Testo testo);

// Writes the first `lunghezza` of the N characters at `testo`, between two literals, as one write.
template <std::size_t N>
void ScriviTra(Testo prima, const char* testo, std::size_t lunghezza, Testo dopo);

// Whether the input ended before anything but white space, or a read or a write failed.
bool Interrotta();

// Ends the dialogue and closes the output: `stato`, or 2 after telling a failure, 141 for a reader gone.
int Chiudi(int stato);

// The machinery behind these, inline: not for callers.
#include "ConsoleInterno.h"

#endif
