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

// The eight characters of a part, each 0 or 1 in the lowest bit of its byte
// and nothing else there, gathered into one byte, the first character in its
// highest bit: each is a single bit, so the product's terms meet no carry.
// Other bytes make a byte that means nothing, in a word that `fuori` refuses.
std::uint32_t Raccogli(std::uint64_t unita)
{
    return static_cast<std::uint32_t>((unita * 0x8040201008040201U) >> 56);
}

// Each part, as a number, becomes the values of its digits, 0 or 1, by an
// exclusive or with '0' in every byte, gathered in `fuori`; any other
// character leaves a bit above the lowest of its byte there, and the word is
// refused. The parts' bytes (Raccogli) make the digits of the word, first
// character first, before the shift that drops the bits past its end. So the
// first character weighs 2^(dim - 1), the last 1.
void Aggiungi(std::uint64_t cifre, std::uint32_t& somma, std::uint64_t& fuori)
{
    fuori |= cifre;
    somma = somma << 8 | Raccogli(cifre);
}

// Nearly every word is made of 0 and 1 alone and lies whole among the bytes
// at hand, ended by white space within its first 32 bytes: it is read and
// summed in one pass, eight bytes at a time, which stops at the part where
// the first character other than 0 and 1 is. Anything else, the start of
// the bytes at hand included, is left to the plain read, which reads the
// same word. Returns whether the word was taken, with the line end right
// after it if one is there (ConsumaConACapo).
//
// In a part whose bytes are taken as the exclusive or with '0', the bytes of
// 0 and 1 are those with no bit above the lowest: adding 0x7E to bits 1 to 6
// sets the top bit of the byte exactly when one of them is set, with no carry
// out of it, and the top bit itself is kept as it stands.
bool Svelta(std::int32_t& dim, std::uint32_t& valore)
{
    const char* const p = Davanti();
    std::uint32_t somma = 0;
    for (std::size_t k = 0; k < 4; ++k) {
        const std::uint64_t cifre = OttoByte(p + 8 * k) ^ 0x3030303030303030U;
        const std::uint64_t altri =
            (((cifre & 0x7E7E7E7E7E7E7E7EU) + 0x7E7E7E7E7E7E7E7EU) | cifre) & 0x8080808080808080U;
        somma = somma << 8 | Raccogli(cifre & 0x0101010101010101U);
        if (altri != 0) {
            const std::size_t fine = 8 * k + PrimoSegnato(altri);
            if (fine == 0 || !Spazio(p[fine])) {
                return false;
            }
            dim = static_cast<std::int32_t>(fine);
            valore = somma >> (8 * (k + 1) - fine);
            ConsumaConACapo(p + fine);
            return true;
        }
    }
    return false;
}

} // namespace

void BinarioDecimale()
{
    // Room for the word and the bytes after it that its four parts reach.
    char copia[32];
    static_assert(sizeof copia >= std::size_t{4} * 8, "the four parts of eight characters can be read");
    static_assert(sizeof copia > massimo, "a word one longer than the most converted is told apart");
    static_assert(sizeof copia <= console::parolaMassima, "a word read may ask for this much");
    static_assert(std::size_t{4} * 8 <= console::parolaMassima, "the quick read's four parts can be read");
    std::uint32_t decimale = 0;

    for (;;) {
        Scrivi("Numero binario da convertire: "_testo);
        std::int32_t dim = 0;
        std::uint32_t somma = 0;
        std::uint64_t fuori = 0;
        if (!Svelta(dim, somma)) {
            std::size_t lunghezza = 0;
            const char* const binario = LeggiParola(copia, sizeof copia, lunghezza);
            if (binario == nullptr) {
                return;
            }
            dim = static_cast<std::int32_t>(lunghezza);
            if (dim <= massimo) {
                for (std::size_t k = 0; k < 4; ++k) {
                    Aggiungi((OttoByte(binario + 8 * k) ^ 0x3030303030303030U) & valide.parti[dim][k], somma,
                             fuori);
                }
                somma >>= 32 - dim;
            }
        }
        if (dim > massimo) {
            Scrivi(A_CAPO
                   "** Errore: non puoi convertire numeri binari piu' lunghi di 30 bit **"_testo A_CAPO);
            continue;
        }
        if ((fuori & 0xFEFEFEFEFEFEFEFEU) == 0) {
            decimale = somma;
            break;
        }
        Scrivi(A_CAPO "** Errore: il numero binario puo' contenere solo le cifre 0 e 1 **"_testo A_CAPO);
    }

    ScriviNaturale(A_CAPO "** Il numero decimale e': "_testo, decimale, " **"_testo A_CAPO A_CAPO);
}
