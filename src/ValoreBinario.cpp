#include "ValoreBinario.h"

#include "OttoAllaVolta.h"

namespace {

// The eight bytes of `cifre`, read with OttoByte, each 0 or 1, gathered
// into one byte, the first byte's in its highest bit. Each is a single bit,
// so the product's terms meet no carry. Other bytes make a byte that means
// nothing, in a word that is refused anyway.
std::uint32_t Raccogli(std::uint64_t cifre)
{
    return static_cast<std::uint32_t>((cifre * 0x8040201008040201U) >> 56);
}

} // namespace

bool ValoreBinario(const char* parola, std::size_t dim, std::uint32_t& valore)
{
    // The word is taken in parts of eight characters, each as the exclusive
    // or with '0' in every byte: the characters 0 and 1 become the bytes 0
    // and 1, and any other character leaves a bit above the lowest of its
    // byte, which `altri` gathers. Each part's digits, gathered into a byte,
    // go below those of the parts before it. The last part, of one to eight
    // characters, is moved up to the top of its eight bytes, so that the
    // bytes past the word fall off and its digits come out as the lowest
    // bits of the byte.
    valore = 0;
    if (dim == 0) {
        return true;
    }
    std::uint64_t altri = 0;
    std::uint32_t somma = 0;
    std::size_t presi = 0;
    for (; dim - presi > 8; presi += 8) {
        const std::uint64_t cifre = OttoByte(parola + presi) ^ 0x3030303030303030U;
        altri |= cifre;
        somma = somma << 8 | Raccogli(cifre);
    }
    const std::size_t resto = dim - presi;
    const std::uint64_t ultime = (OttoByte(parola + presi) ^ 0x3030303030303030U) << (64 - 8 * resto);
    altri |= ultime;
    valore = somma << resto | Raccogli(ultime);
    return (altri & 0xFEFEFEFEFEFEFEFEU) == 0;
}
