#include <cstddef>
#include <cstdint>

#include "OttoAllaVolta.h"
#include "Sistema.h"

std::size_t PrimoCtrlZ(const char* byte, std::size_t quanti)
{
    // The bytes are taken eight at a time, as a word is scanned: after the
    // exclusive or, a Ctrl-Z is a zero byte. The last few bytes, fewer than
    // eight, are looked at one by one, so that nothing past the `quanti`
    // bytes is read.
    std::size_t k = 0;
    for (; k + 8 <= quanti; k += 8) {
        const std::uint64_t zeri = SegnaSotto<1>(OttoByte(byte + k) ^ 0x1A1A1A1A1A1A1A1AU);
        if (zeri != 0) {
            return k + PrimoSegnato(zeri);
        }
    }
    while (k < quanti && byte[k] != '\x1a') {
        ++k;
    }
    return k;
}
