#ifndef TRAVASIO_TESTS_BANCO_H
#define TRAVASIO_TESTS_BANCO_H

// Runs a piece of the dialogue on input held in memory and collects what it
// wrote, whether the input ran out on it, and the word it left unread.

#include <cstddef>
#include <sstream>
#include <string>

#include "Console.h"
#include "Flussi.h"

struct Esito {
    std::string uscita;
    bool interrotta = false;
    std::string resto;
};

template <typename Passo>
Esito Esegui(const std::string& ingresso, Passo passo)
{
    std::stringbuf sorgente(ingresso, std::ios_base::in);
    Raccolta destinazione;
    Collega(&sorgente, &destinazione);
    passo();
    Esito esito;
    esito.interrotta = Interrotta();
    char parola[64];
    std::size_t lunghezza = 0;
    bool cercata = false;
    if (!esito.interrotta) {
        cercata = true;
        const char* const tenuta = LeggiParola(parola, sizeof parola, lunghezza);
        if (tenuta != nullptr) {
            esito.resto.assign(tenuta, lunghezza < sizeof parola ? lunghezza : sizeof parola);
        }
    }
    Chiudi(0);
    esito.uscita = destinazione.str();
    // Looking for the rest may itself reach the end, and then closing ends the
    // line: that line end belongs to the look, not to the piece under test.
    if (cercata && Interrotta() && !esito.uscita.empty()) {
        esito.uscita.pop_back();
    }
    return esito;
}

#endif
