#include "BinarioDecimale.h"

#include <cstddef>
#include <cstdint>

#include "Console.h"

void BinarioDecimale()
{
    constexpr std::int32_t massimo = 30;
    char binario[massimo];
    std::int32_t decimale = 0;

    for (;;) {
        Scrivi("Numero binario da convertire: ");
        std::size_t lunghezza = 0;
        if (!LeggiParola(binario, sizeof binario, lunghezza)) {
            return;
        }
        std::int32_t dim = static_cast<std::int32_t>(lunghezza);
        if (dim > massimo) {
            Scrivi("\n** Errore: non puoi convertire numeri binari piu' lunghi di 30 bit **\n");
            continue;
        }
        // At most 30 binary digits: the weighted sum stays below 2^30. A
        // character other than 0 and 1 stops the sum short of the end.
        std::int32_t i = 0;
        decimale = 0;
        for (; dim > 0; ++i) {
            --dim;
            const std::int32_t bit = binario[i] - '0';
            if (bit != 0 && bit != 1) {
                break;
            }
            decimale += bit << dim;
        }
        if (i == static_cast<std::int32_t>(lunghezza)) {
            break;
        }
        Scrivi("\n** Errore: il numero binario puo' contenere solo le cifre 0 e 1 **\n");
    }

    Scrivi("\n** Il numero decimale e': ");
    ScriviIntero(decimale);
    Scrivi(" **\n\n");
}
