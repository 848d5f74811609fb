/*
 * Prompts until a word of at most 30 binary digits is accepted, then writes its decimal value; a
 * refused word brings an error and a new prompt, and the end of the input leaves at once.
 */
#include "BinarioDecimale.h"

#include <cstddef>
#include <cstdint>

#include "CifreDecimali.h"
#include "Console.h"
#include "ValoreBinario.h"

void BinarioDecimale()
{
    constexpr std::size_t massimo = 30;
    // Room for the bytes that ValoreBinario reads: the word, and more, so
    // that a longer word is told apart.
    char copia[letturaBinario];
    static_assert(sizeof copia > massimo, "a word one longer than the most converted is told apart");
    std::uint32_t decimale = 0;

    for (;;) {
        Scrivi("Numero binario da convertire: "_testo);
        std::size_t dim = 0;
        const char* const binario = LeggiParola(copia, dim);
        if (binario == nullptr) {
            return;
        }
        // The refused word is already consumed whole, so the next turn reads the word after it,
        // even one on the same line.
        if (dim > massimo) {
            Scrivi(A_CAPO
                   "** Errore: non puoi convertire numeri binari piu' lunghi di 30 bit **"_testo A_CAPO);
            continue;
        }
        // `binario` may point into the input buffer instead of `copia`, so it must be used before
        // the next read.
        if (ValoreBinario(binario, dim, decimale)) {
            break;
        }
        Scrivi(A_CAPO "** Errore: il numero binario puo' contenere solo le cifre 0 e 1 **"_testo A_CAPO);
    }

    char cifre[16];
    const std::size_t quante = CifreDecimali(decimale, cifre);
    // All 16 bytes are copied, then the closing text overwrites those past `quante`: for the value
    // 5, from the second byte on.
    ScriviTra<sizeof cifre>(A_CAPO "** Il numero decimale e': "_testo, cifre, quante,
                            " **"_testo A_CAPO A_CAPO);
}
