#ifndef TRAVASIO_OTTOALLAVOLTA_H
#define TRAVASIO_OTTOALLAVOLTA_H

#include <cstddef>
#include <cstdint>
#include <cstring>

// Bytes taken eight at a time, as one 64-bit number: the load and the store,
// the bytes below a bound marked, and the place of a byte marked.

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

// The top bit of each byte of `otto`, read with OttoByte, that is below
// `soglia`, and perhaps of some after it: the lowest is exact. Taking
// `soglia` from every byte sets the top bit of each byte below it and leaves
// it clear in those from `soglia` to 127; `& ~otto` clears it in the bytes
// from 128 up. A borrow runs only upward, from a byte below `soglia`. With
// `soglia` 1 these are the zero bytes, as musl's HASZERO marks them.
template <unsigned soglia>
std::uint64_t SegnaSotto(std::uint64_t otto)
{
    static_assert(soglia >= 1 && soglia <= 0x80, "no byte is below 0, and none from 128 up is marked");
    return (otto - 0x0101010101010101U * soglia) & ~otto & 0x8080808080808080U;
}

// The place, from 0 to 7, of the lowest byte of `segni` whose top bit is
// set, in eight bytes read with OttoByte; `segni` has only top bits, and at
// least one: its count of trailing zeros, over the eight bits of a byte.
inline std::size_t PrimoSegnato(std::uint64_t segni)
{
    return static_cast<std::size_t>(__builtin_ctzll(segni)) / 8;
}
#endif
