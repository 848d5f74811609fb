#include "CifreDecimali.h"

#include <cstring>

#include "OttoAllaVolta.h"

namespace {

// The powers of ten that a 32-bit number reaches.
constexpr std::uint32_t potenze[10] = {1,      10,      100,      1000,      10000,
                                       100000, 1000000, 10000000, 100000000, 1000000000};

// Each pair of decimal digits from 00 to 99.
struct Coppie {
    char cifre[200] = {};
    constexpr Coppie()
    {
        for (std::size_t k = 0; k < 100; ++k) {
            cifre[2 * k] = static_cast<char>('0' + k / 10);
            cifre[2 * k + 1] = static_cast<char>('0' + k % 10);
        }
    }
};
constexpr Coppie coppie;

// The eight decimal digits of `numero`, below 10^8, as eight characters for
// PosaOtto, the first in the lowest byte. The number is split into halves of
// four digits, each half into pairs, each pair into tens and units, all in
// lanes of one 64-bit number. A product by the reciprocal, shifted and
// masked, gives each lane's quotient (exact below each lane's bound); adding
// the quotient times (the lane's width less the divisor) then leaves the
// remainder in the lower half of the lane and the quotient in the upper. So
// the last digit comes out in the lowest byte, and the order is reversed at
// the end.
std::uint64_t OttoCifre(std::uint32_t numero)
{
    const std::uint64_t quattro = numero + (numero / 10000) * ((std::uint64_t{1} << 32) - 10000);
    const std::uint64_t inCoppie = quattro + ((quattro * 10486) >> 20 & 0x0000007F0000007FU) * (65536 - 100);
    const std::uint64_t cifre = inCoppie + ((inCoppie * 103) >> 10 & 0x000F000F000F000FU) * (256 - 10);
    return __builtin_bswap64(cifre | 0x3030303030303030U);
}

// The count of decimal digits of `numero`, 0 counting as one digit. For
// the count of bits, (bits * 1233) >> 12 is the whole part of
// bits * log10(2) for every count up to 32: a number of that many bits has
// that many digits or one more, and one more exactly when it reaches that
// power of ten. `numero | 1` has as many digits as `numero`.
std::size_t ContaCifre(std::uint32_t numero)
{
    const std::uint32_t almeno = numero | 1U;
    const auto stima = static_cast<std::size_t>(((32 - __builtin_clz(almeno)) * 1233) >> 12);
    return stima + static_cast<std::size_t>(almeno >= potenze[stima]);
}

} // namespace

std::size_t CifreDecimali(std::uint32_t valore, char (&decimale)[16])
{
    // All ten places, leading zeros included, with no loop or branch on the
    // value's size: the first two from the table of pairs, the other eight at
    // once. One copy of a fixed size then takes the digits from where the
    // leading zeros end to the start.
    char dieci[10 + sizeof decimale] = {};
    const std::uint32_t alte = valore / 100000000;
    std::memcpy(dieci, coppie.cifre + std::size_t{2} * alte, 2);
    PosaOtto(dieci + 2, OttoCifre(valore - alte * 100000000));
    const std::size_t quante = ContaCifre(valore);
    std::memcpy(decimale, dieci + 10 - quante, sizeof decimale);
    return quante;
}
