#include "Menu.h"

#include "Console.h"

std::int32_t Menu()
{
    // The three menu lines and the prompt, in one write.
    Scrivi("1) Conversione decimale -> binario\n"
           "2) Conversione binario -> decimale\n"
           "0) Esci\n"
           "Scelta: ");
    std::int32_t s = 0;
    if (!LeggiNumero(s)) {
        s = -1;
    }
    return s;
}
