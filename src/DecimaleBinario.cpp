#include "DecimaleBinario.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "Console.h"
#include "OttoByte.h"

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

// Nearly every number is a run of at most ten digits, with no sign, that
// lies whole among the bytes at hand, ended by something other than a digit
// or the NUL after them: it is read there in one pass. A run of fewer than
// eight, moved up to the top of its eight bytes, has only leading zeros
// below it; a longer one takes up to two digits more one at a time. The byte
// after a run of fewer than ten is no digit by then; after ten, it is looked
// at. Anything else, the start of the bytes at hand included, is left to
// LeggiNumero, which reads the same number. Returns whether the number was
// taken, with the line end right after it if one is there (ConsumaConACapo).
bool Svelto(std::uint64_t& valore)
{
    const char* const p = Davanti();
    const std::uint64_t otto = OttoByte(p);
    const std::uint64_t altri = NonCifre(otto);
    std::size_t cifre = 8;
    if (altri != 0) {
        cifre = PrimoSegnato(altri);
        if (cifre == 0) {
            return false;
        }
        valore = ValoreOtto(otto << (64 - 8 * cifre));
    } else {
        valore = ValoreOtto(otto);
        auto cifra = static_cast<unsigned char>(p[8] - '0');
        if (cifra <= 9) {
            valore = valore * 10 + cifra;
            cifre = 9;
            cifra = static_cast<unsigned char>(p[9] - '0');
            if (cifra <= 9) {
                valore = valore * 10 + cifra;
                cifre = 10;
                if (static_cast<unsigned char>(p[10] - '0') <= 9) {
                    return false;
                }
            }
        }
    }
    if (p[cifre] == '\0') {
        return false;
    }
    ConsumaConACapo(p + cifre);
    return true;
}

} // namespace

void DecimaleBinario()
{
    constexpr std::int32_t massimo = 1073741823;
    std::int32_t decimale;

    for (;;) {
        Scrivi("Numero decimale da convertire: "_testo);
        std::uint64_t valore = 0;
        if (Svelto(valore)) {
            if (valore <= massimo) {
                decimale = static_cast<std::int32_t>(valore);
                break;
            }
            continue;
        }
        if (LeggiNumero(decimale)) {
            if (decimale >= 0 && decimale <= massimo) {
                break;
            }
        } else if (!Interrotta()) {
            // Not a number: the line cannot be read as one, so it goes.
            (void)ScartaRiga();
        }
        if (Interrotta()) {
            return;
        }
    }

    // As many digits as the value has bits, from the count of its leading
    // zeros; 0, counted as 1, still has one. Moved up to the top of 32 bits,
    // the value has its first digit first; its four bytes, the highest first,
    // then give eight digits each from the table, and the first `cifre` go
    // out: no leading zeros.
    const auto valore = static_cast<std::uint32_t>(decimale);
    const int cifre = 32 - __builtin_clz(valore | 1U);
    const std::uint32_t inCima = valore << (32 - cifre);
    char binario[32];
    for (std::size_t k = 0; k < 4; ++k) {
        std::memcpy(binario + 8 * k, tabella.cifre[(inCima >> (24 - 8 * k)) & 0xFFU], 8);
    }
    ScriviTra<sizeof binario>(A_CAPO "** Il numero binario e': "_testo, binario,
                              static_cast<std::size_t>(cifre), " **"_testo A_CAPO A_CAPO);
}
