#include "Menu.h"

#include "Console.h"

std::int32_t Menu()
{
    // The three menu lines and the prompt, in one write.
    // clang-format off
    Scrivi("1) Conversione decimale -> binario" A_CAPO
           "2) Conversione binario -> decimale" A_CAPO
           "0) Esci" A_CAPO
           "Scelta: "_testo);
    // clang-format on
    std::int32_t s;
    if (!LeggiNumero(s)) {
        s = -1;
    }
    return s;
}
