#include "Menu.h"

#include "Console.h"

std::int32_t Menu()
{
    Scrivi("1) Conversione decimale -> binario\n"
           "2) Conversione binario -> decimale\n"
           "0) Esci\n");
    Scrivi("Scelta: ");
    std::int32_t s = 0;
    if (!LeggiNumero(s)) {
        s = -1;
    }
    return s;
}
