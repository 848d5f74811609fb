#include <cstdint>

#include "BinarioDecimale.h"
#include "Console.h"
#include "DecimaleBinario.h"
#include "Menu.h"

// Exit status: 0 after choice 0 or when the input ends at the menu, 1 when it
// ends inside a conversion, 2 when the input could not be read or the output
// could not be written or closed, 141 when the reader of a pipe went away
// where no SIGPIPE ended the program first (Windows).
int main()
{
    std::int32_t scelta = 0;
    do {
        Scrivi("** Programma di conversione di base **"_testo A_CAPO A_CAPO);
        scelta = Menu();
        // After a choice cut short this drops nothing; a choice followed by
        // the end is acted on.
        if (!ScartaRiga()) {
            return Chiudi(0);
        }
        switch (scelta) {
        case 1:
            DecimaleBinario();
            break;
        case 2:
            BinarioDecimale();
            break;
        case 0:
            break;
        default:
            Scrivi("Scelta errata."_testo A_CAPO);
            break;
        }
        if (Interrotta()) {
            return Chiudi(1);
        }
    } while (scelta != 0);
    return Chiudi(0);
}
