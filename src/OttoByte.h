#ifndef TRAVASIO_OTTOBYTE_H
#define TRAVASIO_OTTOBYTE_H

#include <cstddef>
#include <cstdint>
#include <cstring>

// Eight bytes from `testo` as one number, the first in its lowest byte,
// whatever the machine's byte order: one load where that is the order, which
// the compiler does not always see in the loop of single bytes.
inline std::uint64_t OttoByte(const char* testo)
{
    std::uint64_t otto = 0;
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    std::memcpy(&otto, testo, sizeof otto);
#else
    for (int i = 0; i < 8; ++i) {
        otto |= std::uint64_t{static_cast<unsigned char>(testo[i])} << (8 * i);
    }
#endif
    return otto;
}

// Writes the eight bytes of `otto` at `testo`, its lowest byte first: the
// reverse of OttoByte.
inline void PosaOtto(char* testo, std::uint64_t otto)
{
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    std::memcpy(testo, &otto, sizeof otto);
#else
    for (int i = 0; i < 8; ++i) {
        testo[i] = static_cast<char>(otto >> (8 * i));
    }
#endif
}

// The place, from 0 to 7, of the lowest byte of `segni` whose top bit is
// set, in eight bytes read with OttoByte; `segni` has only top bits, and at
// least one: its count of trailing zeros, over the eight bits of a byte.
inline std::size_t PrimoSegnato(std::uint64_t segni)
{
    return static_cast<std::size_t>(__builtin_ctzll(segni)) / 8;
}

// The top bit of each of the eight bytes in `otto`, read with OttoByte, that
// is no decimal digit, and perhaps of some after it: the lowest is exact.
// Taking '0' from each byte leaves a digit as 0 to 9, and adding 0x76 then
// sets the top bit of any byte from 10 to 127; the bytes from 128 up have it
// already. A borrow or a carry runs only upward, from such a byte.
inline std::uint64_t NonCifre(std::uint64_t otto)
{
    const std::uint64_t meno = otto - 0x3030303030303030U;
    return (meno | (meno + 0x7676767676767676U)) & 0x8080808080808080U;
}

// The value of the eight decimal digits in `otto`, read with OttoByte, the
// first the most significant. Each product joins neighbours: pairs of digits
// into bytes (10 * a + b), pairs of those into 16 bits (100 * a + b), and
// those into 32 (10000 * a + b), every sum in the upper half of its lane,
// which the next mask takes.
inline std::uint64_t ValoreOtto(std::uint64_t otto)
{
    std::uint64_t v = otto & 0x0F0F0F0F0F0F0F0FU;
    v = (v * (1 + (10 << 8))) >> 8 & 0x00FF00FF00FF00FFU;
    v = (v * (1 + (100 << 16))) >> 16 & 0x0000FFFF0000FFFFU;
    return (v * (1 + (std::uint64_t{10000} << 32))) >> 32;
}

#endif
