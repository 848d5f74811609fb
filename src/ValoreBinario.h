#ifndef TRAVASIO_VALOREBINARIO_H
#define TRAVASIO_VALOREBINARIO_H

#include <cstddef>
#include <cstdint>

// The bytes that ValoreBinario reads from a word's start, whatever its length.
constexpr std::size_t letturaBinario = 32;

// The value of the binary word of `dim` characters at `parola`, from 0 to 30
// of them, the first the most significant, when every one of them is 0 or 1.
// Returns whether they all are; `valore` means nothing when they are not. The
// `letturaBinario` bytes at `parola` must all be readable; those past the
// word mean nothing.
bool ValoreBinario(const char* parola, std::size_t dim, std::uint32_t& valore);

#endif
