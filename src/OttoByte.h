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

// The place, from 0 to 7, of the lowest byte of `segni` whose top bit is
// set, in eight bytes read with OttoByte; `segni` has only top bits, and at
// least one. Its lowest bit alone, 2^(8i + 7), shifted down to 2^(8i) and
// multiplied by the bytes 7, 6, ..., 0, brings i to the top byte.
inline std::size_t PrimoSegnato(std::uint64_t segni)
{
    return static_cast<std::size_t>((((segni & (0 - segni)) >> 7) * 0x0001020304050607U) >> 56);
}

#endif
