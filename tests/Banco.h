#ifndef TRAVASIO_TESTS_BANCO_H
#define TRAVASIO_TESTS_BANCO_H

// Runs a piece of the dialogue on input held in memory and collects what it
// wrote, whether the input ran out on it, and the word it left unread.

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "Console.h"
#include "Memoria.h"

struct Esito {
    std::string uscita;
    bool interrotta = false;
    std::string resto;
};

// `nelMezzo` runs the piece amid the input, after a number was read from the
// same bytes at hand, as every read but the first of a dialogue is run; else
// it runs at the very start, where the first read must fetch its bytes.
// `pezzo`, when not 0, hands the input over that many bytes at a time.
template <typename Passo>
Esito Esegui(const std::string& ingresso, Passo passo, bool nelMezzo = false, std::size_t pezzo = 0)
{
    Memoria memoria(nelMezzo ? "0 " + ingresso : ingresso, pezzo == 0 ? Memoria::mai : pezzo);
    Collega(memoria.canale());
    if (nelMezzo) {
        std::int32_t primo = -1;
        if (!LeggiNumero(primo) || primo != 0) {
            Esito guasto;
            guasto.uscita = "the number before the piece was not read";
            return guasto;
        }
    }
    passo();
    Esito esito;
    esito.interrotta = Interrotta();
    char parola[64];
    std::size_t lunghezza = 0;
    bool cercata = false;
    if (!esito.interrotta) {
        cercata = true;
        const char* const tenuta = LeggiParola(parola, lunghezza);
        if (tenuta != nullptr) {
            esito.resto.assign(tenuta, lunghezza < sizeof parola ? lunghezza : sizeof parola);
        }
    }
    Chiudi(0);
    esito.uscita = memoria.uscita;
    // Looking for the rest may itself reach the end, and then closing ends the
    // line: that line end belongs to the look, not to the piece under test.
    if (cercata && Interrotta() && !esito.uscita.empty()) {
        esito.uscita.pop_back();
    }
    return esito;
}

// The sizes of piece that the tables hand their input over in: whole (0),
// one byte, a few, and either side of an eight-byte step.
inline constexpr std::size_t pezzi[] = {0, 1, 2, 3, 7, 8, 9};

struct Modo {
    bool nelMezzo;
    std::size_t pezzo;
};

// Every way a read is taken: at the start of the input and amid it, each
// with the input whole and in pieces.
inline std::vector<Modo> Modi()
{
    std::vector<Modo> modi;
    for (const bool nelMezzo : {false, true}) {
        for (const std::size_t pezzo : pezzi) {
            modi.push_back({nelMezzo, pezzo});
        }
    }
    return modi;
}

// Each case in every way.
template <typename Caso, std::size_t N>
std::vector<std::pair<Caso, Modo>> InOgniModo(const Caso (&casi)[N])
{
    std::vector<std::pair<Caso, Modo>> coppie;
    for (const Modo& modo : Modi()) {
        for (const Caso& c : casi) {
            coppie.emplace_back(c, modo);
        }
    }
    return coppie;
}

template <typename Passo>
Esito Esegui(const std::string& ingresso, Passo passo, const Modo& modo)
{
    return Esegui(ingresso, passo, modo.nelMezzo, modo.pezzo);
}

inline std::string Descrivi(const Modo& modo)
{
    return std::string(modo.nelMezzo ? " (amid the input" : " (at its start") +
           (modo.pezzo == 0 ? "" : ", in pieces of " + std::to_string(modo.pezzo)) + ")";
}

#endif
