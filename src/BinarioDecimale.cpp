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

// Each part, as a number, becomes the values of its digits, 0 or 1, by an
// exclusive or with '0' in every byte, gathered in `fuori`; any other
// character leaves a bit above the lowest of its byte there, and the word is
// refused. A product then gathers the
// eight digits of a part into one byte, the first character in its highest
// bit, and the parts' bytes make the digits of the word, first character
// first, before the shift that drops the bits past its end. So the first
// character weighs 2^(dim - 1), the last 1.
void Aggiungi(std::uint64_t cifre, std::uint32_t& somma, std::uint64_t& fuori)
{
    fuori |= cifre;
    somma = somma << 8 | static_cast<std::uint32_t>((cifre * 0x8040201008040201U) >> 56);
}

// Nearly every word lies whole among the bytes at hand, ended by white space
// within its first 32 bytes: it is read and summed in one pass, eight bytes
// at a time, which stops at the part where the word ends (see LeggiParola for
// how that byte is found). Anything else, the start of the bytes at hand
// included, is left to the plain read. Returns whether the word was taken.
bool Svelta(std::int32_t& dim, std::uint32_t& valore, std::uint64_t& fuori)
{
    const char* const p = Davanti();
    std::uint32_t somma = 0;
    std::uint64_t altri = 0;
    for (std::size_t k = 0; k < 4; ++k) {
        const std::uint64_t otto = OttoByte(p + 8 * k);
        const std::uint64_t fermi = (otto - 0x2121212121212121U) & ~otto & 0x8080808080808080U;
        const std::uint64_t cifre = otto ^ 0x3030303030303030U;
        if (fermi != 0) {
            const std::size_t fine = 8 * k + PrimoSegnato(fermi);
            // The byte that ends the word is at or below the blank: a bit of
            // one number tells for each such byte whether it is white space.
            constexpr std::uint64_t spazi = std::uint64_t{1} << ' ' | std::uint64_t{1} << '\t' |
                                            std::uint64_t{1} << '\n' | std::uint64_t{1} << '\v' |
                                            std::uint64_t{1} << '\f' | std::uint64_t{1} << '\r';
            const auto dopo = static_cast<unsigned char>(p[fine]);
            if (fine == 0 || (spazi >> dopo & 1U) == 0) {
                return false;
            }
            Aggiungi(cifre & (((fermi & (0 - fermi)) >> 7) - 1), somma, altri);
            dim = static_cast<std::int32_t>(fine);
            valore = somma >> (8 * (k + 1) - fine);
            fuori = altri;
            Consuma(p + fine);
            return true;
        }
        Aggiungi(cifre, somma, altri);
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
        if (!Svelta(dim, somma, fuori)) {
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
