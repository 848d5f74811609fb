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
        scelta = Menu();
        // After a choice cut short this drops nothing; a choice followed by
        // the end is acted on.
        if (!ScartaRiga()) {
            return Chiudi(0);
        }
        // A write that fails after the input was read is met by the next
        // read, which then finds nothing; the status is the failure's anyway.
        switch (scelta) {
        case 1:
            if (!DecimaleBinario()) {
                return Chiudi(1);
            }
            break;
        case 2:
            if (!BinarioDecimale()) {
                return Chiudi(1);
            }
            break;
        case 0:
            break;
        default:
            Scrivi("Scelta errata."_testo A_CAPO);
            break;
        }
    } while (scelta != 0);
    return Chiudi(0);
}
