#include "BinarioDecimale.h"

#include <cstddef>
#include <cstdint>

#include "Console.h"
#include "OttoByte.h"

namespace {

constexpr int massimo = 30;

// The word is taken eight characters at a time, in four parts. For each
// length of word, which bytes of each part belong to it.
struct Valide {
    std::uint64_t parti[massimo + 1][4] = {};
    constexpr Valide()
    {
        for (int dim = 0; dim <= massimo; ++dim) {
            for (int c = 0; c < dim; ++c) {
                parti[dim][c / 8] |= std::uint64_t{0xFF} << (8 * (c % 8));
            }
        }
    }
};
constexpr Valide valide;

} // namespace

void BinarioDecimale()
{
    // Room for the word and the bytes after it that its four parts reach.
    char copia[32];
    static_assert(sizeof copia >= std::size_t{4} * 8, "the four parts of eight characters can be read");
    static_assert(sizeof copia > massimo, "a word one longer than the most converted is told apart");
    static_assert(sizeof copia <= console::parolaMassima, "a word read may ask for this much");
    std::int32_t decimale = 0;

    for (;;) {
        Scrivi("Numero binario da convertire: "_testo);
        std::size_t lunghezza = 0;
        const char* const binario = LeggiParola(copia, sizeof copia, lunghezza);
        if (binario == nullptr) {
            return;
        }
        const auto dim = static_cast<std::int32_t>(lunghezza);
        if (dim > massimo) {
            Scrivi(A_CAPO
                   "** Errore: non puoi convertire numeri binari piu' lunghi di 30 bit **"_testo A_CAPO);
            continue;
        }
        // Each part, as a number, becomes the values of its digits, 0 or 1, by an exclusive or
        // with '0' in every byte; any other character leaves a bit above the
        // lowest in `fuori`, and the word is refused. A product then gathers
        // the eight digits of a part into one byte, the first character in
        // its highest bit, and the four bytes make the digits of the word,
        // first character first, before the shift that drops the bytes past
        // its end. So the first character weighs 2^(dim - 1), the last 1.
        std::uint32_t somma = 0;
        std::uint64_t fuori = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            const std::uint64_t cifre =
                (OttoByte(binario + 8 * k) ^ 0x3030303030303030U) & valide.parti[dim][k];
            fuori |= cifre & 0xFEFEFEFEFEFEFEFEU;
            somma = somma << 8 | static_cast<std::uint32_t>((cifre * 0x8040201008040201U) >> 56);
        }
        if (fuori == 0) {
            decimale = static_cast<std::int32_t>(somma >> (32 - dim));
            break;
        }
        Scrivi(A_CAPO "** Errore: il numero binario puo' contenere solo le cifre 0 e 1 **"_testo A_CAPO);
    }

    ScriviIntero(A_CAPO "** Il numero decimale e': "_testo, decimale, " **"_testo A_CAPO A_CAPO);
}
