#ifndef TRAVASIO_EXHAUSTIVE_RIFERIMENTO_H
#define TRAVASIO_EXHAUSTIVE_RIFERIMENTO_H

// What the walks of both domains share: which inputs a walk takes, their
// texts, the plain reference that answers them, and the check of the
// program's output against it, answer by answer, as it comes. None of it
// shares code or a table with the program; only the texts come from the
// tests.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

#include "Testi.h"

// The line end that the checked program writes, and that its input is given.
inline std::string_view aCapo = "\n";

// A text of the tests with that line end.
inline std::string Locale(const std::string& testo)
{
    std::string locale;
    for (const char c : testo) {
        if (c == '\n') {
            locale += aCapo;
        } else {
            locale += c;
        }
    }
    return locale;
}

enum class Conversione { decimale, binario };

// The decimal domain is every value n from 0 to 2^30 - 1. The binary one is
// every word of 1 to 30 digits, leading zeros included; word n, for n from 2
// to 2^31 - 1, is n without its highest bit, written in as many digits as n
// has below it.
inline std::uint64_t Primo(Conversione quale)
{
    return quale == Conversione::decimale ? 0 : 2;
}

inline std::uint64_t Oltre(Conversione quale)
{
    return quale == Conversione::decimale ? std::uint64_t{1} << 30 : std::uint64_t{1} << 31;
}

// The inputs n from `primo` to `ultimo`, and which of them a walk takes: all,
// or one in each run of `ogni`, a different one in each run and with each
// `seme`; with `corte`, every binary word of up to 20 digits too.
struct Dominio {
    Conversione quale;
    std::uint64_t primo;
    std::uint64_t ultimo;
    std::uint64_t ogni = 1;
    std::uint64_t seme = 0;
    bool corte = false;

    bool Preso(std::uint64_t n) const
    {
        if (ogni == 1 || (corte && quale == Conversione::binario && n < (std::uint64_t{1} << 21))) {
            return true;
        }
        const std::uint64_t giro = n / ogni;
        return n % ogni == (giro * 37 + seme) % ogni;
    }

    // The first input taken from `n` on, or a value past `ultimo`. Outside the
    // short words, the one taken in the run of `n` or in the next is found
    // without trying each input between.
    std::uint64_t Prossimo(std::uint64_t n) const
    {
        if (ogni > 1 && !Preso(n)) {
            const std::uint64_t giro = n / ogni;
            const std::uint64_t qui = giro * ogni + (giro * 37 + seme) % ogni;
            n = qui > n ? qui : (giro + 1) * ogni + ((giro + 1) * 37 + seme) % ogni;
        }
        while (n <= ultimo && !Preso(n)) {
            ++n;
        }
        return n;
    }
};

// The piece `pezzo` of `pezzi` even pieces of a conversion's domain.
inline Dominio Pezzo(Conversione quale, std::uint64_t pezzo, std::uint64_t pezzi)
{
    const std::uint64_t primo = Primo(quale);
    const std::uint64_t passo = (Oltre(quale) - primo + pezzi - 1) / pezzi;
    const std::uint64_t da = std::min(primo + pezzo * passo, Oltre(quale));
    const std::uint64_t a = std::min(da + passo, Oltre(quale));
    return Dominio{quale, da, a - 1};
}

// The input text of n: the value in decimal, or the word.
inline std::size_t Ingresso(Conversione quale, std::uint64_t n, char* testo)
{
    std::size_t quanti = 0;
    if (quale == Conversione::decimale) {
        char rovescio[16];
        do {
            rovescio[quanti++] = static_cast<char>('0' + n % 10);
            n /= 10;
        } while (n != 0);
        for (std::size_t k = 0; k < quanti; ++k) {
            testo[k] = rovescio[quanti - 1 - k];
        }
    } else {
        int cifre = 0;
        while ((n >> (cifre + 1)) != 0) {
            ++cifre;
        }
        for (int k = cifre - 1; k >= 0; --k) {
            testo[quanti++] = static_cast<char>('0' + ((n >> k) & 1));
        }
    }
    return quanti;
}

// The texts around an answer, with the checked line ends: before it, what
// comes before the result's digits (the menu, when it is walked, the prompt
// and the start of the result line); after it, the rest.
struct Cornice {
    std::string prima;
    std::string dopo;

    Cornice(Conversione quale, bool conMenu)
    {
        const std::string intero = (conMenu ? inizio : "") + (quale == Conversione::decimale
                                                                  ? domandaDecimale + RisultatoBinario("@")
                                                                  : domandaBinario + RisultatoDecimale("@"));
        const std::string locale = Locale(intero);
        const std::size_t segno = locale.find('@');
        prima = locale.substr(0, segno);
        dopo = locale.substr(segno + 1);
    }
};

// The plain reference: the input text read as a number in base `da`, by
// multiplying and adding, then written in base `a`, by dividing, into
// `cifre`, the most significant digit first; returns how many. The bases
// are constants, so that no division is a slow one.
template <long da, long a>
std::size_t Cambia(const char* testo, std::size_t quanti, char* cifre)
{
    long valore = 0;
    for (std::size_t k = 0; k < quanti; ++k) {
        valore = valore * da + (testo[k] - '0');
    }
    char rovescio[40];
    std::size_t scritte = 0;
    do {
        rovescio[scritte++] = static_cast<char>('0' + valore % a);
        valore /= a;
    } while (valore != 0);
    std::reverse_copy(rovescio, rovescio + scritte, cifre);
    return scritte;
}

// The last line of every walk's output, and the only one that its driver
// (esaustivo.sh) reads as a verdict: `summary checked N failures 0`, or
// `failures 1` after one line `failure: ...` that says what went wrong.
// Prints them, and gives the exit status that goes with them.
inline int Riassumi(std::uint64_t verificati, const std::string& guasto)
{
    if (!guasto.empty()) {
        (void)std::printf("failure: %s\n", guasto.c_str());
    }
    (void)std::printf("summary checked %llu failures %d\n", static_cast<unsigned long long>(verificati),
                      guasto.empty() ? 0 : 1);
    (void)std::fflush(stdout);
    return guasto.empty() ? 0 : 1;
}

// A text as a failure shows it, its line ends seen, at most 400 bytes.
inline std::string Visibile(const std::string& testo)
{
    std::string visto = "'";
    for (const char c : testo.substr(0, 400)) {
        visto += c == '\n' ? std::string("\\n") : c == '\r' ? std::string("\\r") : std::string(1, c);
    }
    return visto + "'";
}

// Takes the program's output as it comes and compares each answer with the
// reference's for the next input of the walk; after the last, what the
// program writes before it ends (`coda`). At the first answer that differs,
// is missing or comes in excess, it names the input, the expected and the
// actual bytes, and ends the walk: nothing after it could be counted right.
// `primaDiUscire`, when given, is called first, to end what the walk runs.
class Verifica {
public:
    Verifica(const Dominio& dominio, bool conMenu, std::string coda, void (*primaDiUscire)() = nullptr)
        : dominio_(dominio), cornice_(dominio.quale, conMenu), coda_(std::move(coda)),
          primaDiUscire_(primaDiUscire), prossimo_(dominio.Prossimo(dominio.primo))
    {
        Aspetta();
    }

    std::uint64_t verificati = 0;
    std::uint64_t ricevuti = 0;

    void Confronta(const char* testo, std::size_t quanti)
    {
        ricevuti += quanti;
        tenuti_.append(testo, quanti);
        std::size_t dove = 0;
        while (!atteso_.empty()) {
            const std::size_t resto = tenuti_.size() - dove;
            const std::size_t lungo = atteso_.size();
            if (std::memcmp(tenuti_.data() + dove, atteso_.data(), std::min(resto, lungo)) != 0) {
                Discorda(tenuti_.substr(dove, lungo + 160), "");
            }
            if (resto < lungo) {
                break;
            }
            dove += lungo;
            ++verificati;
            Aspetta();
        }
        tenuti_.erase(0, dove);
        if (atteso_.empty() &&
            (tenuti_.size() > coda_.size() || coda_.compare(0, tenuti_.size(), tenuti_) != 0)) {
            DiscordaCoda();
        }
    }

    // At the end of the output: every answer came, and nothing more. Gives
    // what went wrong only after the last answer, or nothing.
    void Fine()
    {
        if (!atteso_.empty()) {
            Discorda(tenuti_.substr(0, atteso_.size() + 160), " (the output ended there)");
        }
        if (tenuti_ != coda_) {
            DiscordaCoda();
        }
    }

private:
    // The next input taken and its answer, or none past the last.
    void Aspetta()
    {
        atteso_.clear();
        if (prossimo_ > dominio_.ultimo) {
            return;
        }
        quanti_ = Ingresso(dominio_.quale, prossimo_, testo_);
        char cifre[40];
        const std::size_t scritte = dominio_.quale == Conversione::decimale
                                        ? Cambia<10, 2>(testo_, quanti_, cifre)
                                        : Cambia<2, 10>(testo_, quanti_, cifre);
        atteso_.append(cornice_.prima).append(cifre, scritte).append(cornice_.dopo);
        prossimo_ = dominio_.Prossimo(prossimo_ + 1);
    }

    [[noreturn]] void Discorda(const std::string& avuto, const char* nota)
    {
        Riferisci("input " + std::string(testo_, quanti_) + nota, atteso_, avuto);
    }

    [[noreturn]] void DiscordaCoda()
    {
        const std::string dopo =
            verificati == 0 ? std::string("the start") : "input " + std::string(testo_, quanti_);
        Riferisci("after the last answer, " + dopo, coda_, tenuti_.substr(0, 200));
    }

    [[noreturn]] void Riferisci(const std::string& dove, const std::string& atteso,
                                const std::string& avuto) const
    {
        if (primaDiUscire_ != nullptr) {
            primaDiUscire_();
        }
        std::_Exit(Riassumi(verificati, "mismatch: " + dove + ", expected " + Visibile(atteso) + ", got " +
                                            Visibile(avuto)));
    }

    Dominio dominio_;
    Cornice cornice_;
    std::string coda_;
    void (*primaDiUscire_)();
    std::uint64_t prossimo_;
    std::string tenuti_;
    char testo_[40] = {};
    std::size_t quanti_ = 0;
    // The answer awaited, its capacity kept from one input to the next.
    std::string atteso_;
};

#endif
