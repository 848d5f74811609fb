#include "DecimaleBinario.h"

#include <cstddef>
#include <cstdint>

#include "CifreBinarie.h"
#include "Console.h"

void DecimaleBinario()
{
    constexpr std::int32_t massimo = 1073741823;
    std::int32_t decimale = 0;

    for (;;) {
        Scrivi("Numero decimale da convertire: "_testo);
        if (LeggiNumero(decimale)) {
            if (decimale >= 0 && decimale <= massimo) {
                break;
            }
        } else if (!ScartaRiga()) {
            // Not a number: the line cannot be read as one, so it goes,
            // unless the input has ended or failed.
            return;
        }
    }

    char binario[32];
    const std::size_t cifre = CifreBinarie(static_cast<std::uint32_t>(decimale), binario);
    ScriviTra<sizeof binario>(A_CAPO "** Il numero binario e': "_testo, binario, cifre,
                              " **"_testo A_CAPO A_CAPO);
}
