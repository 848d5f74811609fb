#ifndef TRAVASIO_TESTS_TESTI_H
#define TRAVASIO_TESTS_TESTI_H

// The program's own texts, as the tests expect them byte for byte.

#include <cstddef>
#include <cstdint>
#include <string>

inline const std::string banner = "** Programma di conversione di base **";
inline const std::string menu = "1) Conversione decimale -> binario\n"
                                "2) Conversione binario -> decimale\n"
                                "0) Esci\n"
                                "Scelta: ";
inline const std::string domandaDecimale = "Numero decimale da convertire: ";
inline const std::string domandaBinario = "Numero binario da convertire: ";
inline const std::string testoErrata = "Scelta errata.";
inline const std::string testoErroreLunghezza =
    "** Errore: non puoi convertire numeri binari piu' lunghi di 30 bit **";
inline const std::string testoErroreCifre =
    "** Errore: il numero binario puo' contenere solo le cifre 0 e 1 **";
inline const std::string testaBinario = "** Il numero binario e': ";
inline const std::string testaDecimale = "** Il numero decimale e': ";
inline const std::string coda = " **";

// The same with the line ends that the dialogue writes around them.
inline const std::string inizio = banner + "\n\n" + menu;
inline const std::string errata = testoErrata + "\n";
inline const std::string erroreLunghezza = "\n" + testoErroreLunghezza + "\n";
inline const std::string erroreCifre = "\n" + testoErroreCifre + "\n";

inline std::string RisultatoBinario(const std::string& cifre)
{
    return "\n" + testaBinario + cifre + coda + "\n\n";
}

inline std::string RisultatoDecimale(const std::string& valore)
{
    return "\n" + testaDecimale + valore + coda + "\n\n";
}

// The plain conversions that the tests and the benchmarks check the program
// against, a character at a time.

// The digits of `valore` in `base`, the most significant first.
inline std::string InBase(std::uint64_t valore, unsigned base)
{
    std::string cifre;
    do {
        cifre.insert(cifre.begin(), static_cast<char>('0' + valore % base));
        valore /= base;
    } while (valore != 0);
    return cifre;
}

inline std::string Binario(std::uint64_t valore)
{
    return InBase(valore, 2);
}

inline std::string Decimali(std::uint64_t valore)
{
    return InBase(valore, 10);
}

// The value of a word of the characters 0 and 1, the first the most
// significant, or -1 when it holds any other.
inline std::int64_t Decimale(const std::string& parola)
{
    std::int64_t valore = 0;
    for (const char c : parola) {
        if (c != '0' && c != '1') {
            return -1;
        }
        valore = valore * 2 + (c - '0');
    }
    return valore;
}

// Empty when the two outputs are the same; else where they part, with a few
// bytes of each from there, so that a runaway output is not printed whole.
inline std::string Differenza(const std::string& avuta, const std::string& attesa)
{
    if (avuta == attesa) {
        return "";
    }
    std::size_t dove = 0;
    while (dove < avuta.size() && dove < attesa.size() && avuta[dove] == attesa[dove]) {
        ++dove;
    }
    const auto pezzo = [dove](const std::string& testo) {
        std::string visto;
        for (const char c : testo.substr(dove, 60)) {
            visto += c == '\n' ? std::string("\\n") : std::string(1, c);
        }
        return "'" + visto + "'";
    };
    return "from byte " + std::to_string(dove) + " of " + std::to_string(avuta.size()) + " (expected " +
           std::to_string(attesa.size()) + "): got " + pezzo(avuta) + ", expected " + pezzo(attesa);
}

#endif
