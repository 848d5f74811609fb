#include "CifreBinarie.h"

#include <cstring>

namespace {

// For every byte value, its eight binary digits, most significant first.
struct Tabella {
    char cifre[256][8] = {};
    constexpr Tabella()
    {
        for (int b = 0; b < 256; ++b) {
            for (int k = 0; k < 8; ++k) {
                cifre[b][k] = static_cast<char>('0' + ((b >> (7 - k)) & 1));
            }
        }
    }
};
constexpr Tabella tabella;

} // namespace

std::size_t CifreBinarie(std::uint32_t valore, char (&binario)[32])
{
    // As many digits as the value has bits, from the count of its leading
    // zeros; 0, counted as 1, still has one. Moved up to the top of 32 bits,
    // the value has its first digit first; its four bytes, the highest first,
    // then give eight digits each from the table.
    const int cifre = 32 - __builtin_clz(valore | 1U);
    const std::uint32_t inCima = valore << (32 - cifre);
    for (std::size_t k = 0; k < 4; ++k) {
        std::memcpy(binario + 8 * k, tabella.cifre[(inCima >> (24 - 8 * k)) & 0xFFU], 8);
    }
    return static_cast<std::size_t>(cifre);
}
