#include "BinarioDecimale.h"

#include <cstddef>
#include <cstdint>

#include "Console.h"

namespace {

bool SoloCifreBinarie(const char* parola, std::int32_t lunghezza)
{
    for (std::int32_t k = 0; k < lunghezza; ++k) {
        if (parola[k] != '0' && parola[k] != '1') {
            return false;
        }
    }
    return true;
}

} // namespace

void BinarioDecimale()
{
    constexpr std::int32_t massimo = 30;
    char binario[massimo];
    std::int32_t i = 0;
    std::int32_t dim = 0;
    std::int32_t bit = 0;
    std::int32_t decimale = 0;

    for (;;) {
        Scrivi("Numero binario da convertire: ");
        std::size_t lunghezza = 0;
        if (!LeggiParola(binario, sizeof binario, lunghezza)) {
            return;
        }
        dim = static_cast<std::int32_t>(lunghezza);
        if (dim > massimo) {
            Scrivi("\n** Errore: non puoi convertire numeri binari piu' lunghi di 30 bit **\n");
        } else if (!SoloCifreBinarie(binario, dim)) {
            Scrivi("\n** Errore: il numero binario puo' contenere solo le cifre 0 e 1 **\n");
        } else {
            break;
        }
    }

    // At most 30 binary digits: the weighted sum stays below 2^30.
    decimale = 0;
    for (i = 0; dim > 0; ++i) {
        --dim;
        bit = binario[i] - '0';
        decimale += bit << dim;
    }

    Scrivi("\n** Il numero decimale e': ");
    ScriviIntero(decimale);
    Scrivi(" **\n\n");
}
