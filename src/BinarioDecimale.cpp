#include "BinarioDecimale.h"

#include <cstddef>
#include <cstdint>

#include "Console.h"

void BinarioDecimale()
{
    constexpr std::int32_t massimo = 30;
    char copia[massimo];
    std::int32_t decimale = 0;

    for (;;) {
        Scrivi("Numero binario da convertire: ");
        std::size_t lunghezza = 0;
        const char* const binario = LeggiParola(copia, sizeof copia, lunghezza);
        if (binario == nullptr) {
            return;
        }
        const auto dim = static_cast<std::int32_t>(lunghezza);
        if (dim > massimo) {
            Scrivi("\n** Errore: non puoi convertire numeri binari piu' lunghi di 30 bit **\n");
            continue;
        }
        // Each character doubles the sum so far and adds its digit, so the
        // first weighs 2^(dim - 1) and the last 1; at most 30 digits keep the
        // sum below 2^30. Any character but 0 and 1 sets a bit above the
        // lowest in `fuori`, and the word is refused.
        std::uint32_t somma = 0;
        std::uint32_t fuori = 0;
        for (std::int32_t i = 0; i < dim; ++i) {
            const std::uint32_t bit =
                static_cast<unsigned char>(binario[i]) - static_cast<std::uint32_t>('0');
            fuori |= bit;
            somma = somma * 2 + bit;
        }
        if (fuori <= 1) {
            decimale = static_cast<std::int32_t>(somma);
            break;
        }
        Scrivi("\n** Errore: il numero binario puo' contenere solo le cifre 0 e 1 **\n");
    }

    Scrivi("\n** Il numero decimale e': ");
    ScriviIntero(decimale);
    Scrivi(" **\n\n");
}
