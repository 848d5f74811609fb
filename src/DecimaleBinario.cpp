#include "DecimaleBinario.h"

#include <cstddef>
#include <cstdint>

#include "Console.h"

void DecimaleBinario()
{
    constexpr std::int32_t massimo = 1073741823;
    constexpr std::int32_t cifre = 30;
    std::int32_t decimale = 0;

    for (;;) {
        Scrivi("Numero decimale da convertire: ");
        if (LeggiNumero(decimale)) {
            if (decimale >= 0 && decimale <= massimo) {
                break;
            }
        } else if (!Interrotta()) {
            // Not a number: the line cannot be read as one, so it goes.
            ScartaRiga();
        }
        if (Interrotta()) {
            return;
        }
    }

    Scrivi("\n** Il numero binario e': ");
    if (decimale == 0) {
        Scrivi("0");
    } else {
        // The digits come from the least significant and fill the cells from
        // the last one back, so that the cells in use read from the most
        // significant digit on and go out in one write.
        char binario[cifre];
        std::int32_t i = 0;
        while (decimale > 0) {
            binario[cifre - 1 - i] = static_cast<char>('0' + decimale % 2);
            ++i;
            decimale /= 2;
        }
        Scrivi(binario + cifre - i, static_cast<std::size_t>(i));
    }
    Scrivi(" **\n\n");
}
