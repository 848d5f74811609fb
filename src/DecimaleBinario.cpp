#include "DecimaleBinario.h"

#include <cstdint>

#include "Console.h"

void DecimaleBinario()
{
    constexpr std::int32_t massimo = 1073741823;
    std::int32_t decimale = 0;
    std::int32_t i = 0;
    std::int16_t binario[30] = {};

    for (;;) {
        Scrivi("Numero decimale da convertire: ");
        if (LeggiNumero(decimale)) {
            if (decimale >= 0 && decimale <= massimo) {
                break;
            }
        } else if (Interrotta()) {
            return;
        } else {
            // Not a number: the line cannot be read as one, so it goes.
            ScartaRiga();
        }
    }

    Scrivi("\n** Il numero binario e': ");
    if (decimale == 0) {
        Scrivi("0");
    } else {
        i = 0;
        while (decimale != 0) {
            binario[i] = static_cast<std::int16_t>(decimale % 2);
            ++i;
            decimale /= 2;
        }
        char cifre[30];
        for (std::int32_t k = 0; k < i; ++k) {
            cifre[k] = static_cast<char>('0' + binario[i - 1 - k]);
        }
        Scrivi(cifre, static_cast<std::size_t>(i));
    }
    Scrivi(" **\n\n");
}
