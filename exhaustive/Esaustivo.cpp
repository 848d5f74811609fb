// Walks one piece of a conversion's whole domain through the program's own
// console and conversion units, bound to a channel of this checker's, and
// compares every answer, byte for byte, with the plain reference.
//
//   esaustivo decimale|binario PIECE PIECES [campione]
//   esaustivo bordi
//
// Each domain (Riferimento.h) is cut in PIECES even pieces, and PIECE is the
// one to walk. With `campione`, a sample: every binary word of up to 20
// digits, and of the rest of each domain one input in 64, a different one in
// each run of 64. `bordi` runs a few inputs just outside the domains.
//
// Ends with the summary of Riferimento.h: `summary checked N failures 0`, or,
// after one line that names what went wrong (the first mismatch's input, the
// expected and the actual answer), `failures 1`, and exits 1.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "BinarioDecimale.h"
#include "Console.h"
#include "DecimaleBinario.h"
#include "Memoria.h"
#include "Riferimento.h"
#include "Testi.h"

namespace {

// Hands the walk's inputs over, each followed by a line end, in pieces whose
// sizes go round a list, so that the console's refills end at every place of
// a number or a word, and its buffer's end is met both full and not; every
// answer goes to the check as it is written.
class CanaleDelGiro {
public:
    CanaleDelGiro(const Dominio& dominio, Verifica& verifica)
        : dominio_(dominio), verifica_(verifica), prossimo_(dominio.Prossimo(dominio.primo))
    {
        testo_.resize(2 * grande);
    }

    const Canale& canale() const { return canale_; }

private:
    static constexpr std::size_t grande = std::size_t{1} << 16;

    // Mostly a whole buffer or nearly, now and then a few bytes.
    std::size_t Misura()
    {
        static constexpr std::size_t misure[] = {grande,       grande - 1, 1, grande - 13,   7, grande, 2,
                                                 grande - 100, 31,         3, grande - 4097, 64};
        return misure[giro_++ % (sizeof misure / sizeof misure[0])];
    }

    static long DaiIngresso(void* proprio, char* dove, std::size_t quanti, int&)
    {
        auto& r = *static_cast<CanaleDelGiro*>(proprio);
        // What was cut off the last piece comes first.
        const std::size_t resto = r.pieno_ - r.dato_;
        std::memmove(r.testo_.data(), r.testo_.data() + r.dato_, resto);
        r.pieno_ = resto;
        const std::size_t voluto = std::min(quanti, r.Misura());
        while (r.pieno_ < voluto && r.prossimo_ <= r.dominio_.ultimo) {
            r.pieno_ += Ingresso(r.dominio_.quale, r.prossimo_, r.testo_.data() + r.pieno_);
            std::copy(aCapo.begin(), aCapo.end(), r.testo_.data() + r.pieno_);
            r.pieno_ += aCapo.size();
            r.prossimo_ = r.dominio_.Prossimo(r.prossimo_ + 1);
        }
        r.dato_ = std::min(r.pieno_, voluto);
        std::copy_n(r.testo_.data(), r.dato_, dove);
        return static_cast<long>(r.dato_);
    }

    static bool RiceviUscita(void* proprio, const char* testo, std::size_t quanti, int&)
    {
        static_cast<CanaleDelGiro*>(proprio)->verifica_.Confronta(testo, quanti);
        return true;
    }

    // Each piece is awaited, as from a pipe written slowly.
    static bool PuoAttendere(void*) { return true; }

    static bool ChiudiGiro(void*, int&) { return true; }

    Dominio dominio_;
    Verifica& verifica_;
    std::uint64_t prossimo_;
    std::vector<char> testo_;
    std::size_t pieno_ = 0;
    std::size_t dato_ = 0;
    std::size_t giro_ = 0;
    Canale canale_{this, DaiIngresso, RiceviUscita, PuoAttendere, ChiudiGiro};
};

int Cammina(Conversione quale, std::uint64_t pezzo, std::uint64_t pezzi, bool campione)
{
    Dominio dominio = Pezzo(quale, pezzo, pezzi);
    if (campione) {
        dominio.ogni = 64;
        dominio.seme = 11;
        dominio.corte = true;
    }
    std::uint64_t presi = 0;
    for (std::uint64_t n = dominio.primo; n <= dominio.ultimo; ++n) {
        presi += static_cast<std::uint64_t>(dominio.Preso(n));
    }
    Verifica verifica(dominio, false, "");
    CanaleDelGiro giro(dominio, verifica);
    Collega(giro.canale());
    for (std::uint64_t k = 0; k < presi && !Interrotta(); ++k) {
        if (quale == Conversione::decimale) {
            DecimaleBinario();
        } else {
            BinarioDecimale();
        }
    }
    const int stato = Chiudi(0);
    verifica.Fine();
    return Riassumi(verifica.verificati,
                    stato == 0 ? std::string() : "the walk ended with status " + std::to_string(stato));
}

// Just outside the domains: a value below 0 or above 2^30 - 1 brings the
// prompt back with nothing said, a word of 31 characters the length error;
// then the next input is converted.
int Bordi()
{
    struct Caso {
        Conversione quale;
        std::string ingresso;
        std::string uscita;
    };
    const std::string d = domandaDecimale;
    const std::string b = domandaBinario;
    const Caso casi[] = {
        {Conversione::decimale, "-1\n5\n", d + d + RisultatoBinario("101")},
        {Conversione::decimale, "-2147483648\n0\n", d + d + RisultatoBinario("0")},
        {Conversione::decimale, "1073741824\n1073741823\n", d + d + RisultatoBinario(std::string(30, '1'))},
        {Conversione::decimale, "2147483647\n1\n", d + d + RisultatoBinario("1")},
        {Conversione::binario, std::string(31, '1') + "\n1\n",
         b + erroreLunghezza + b + RisultatoDecimale("1")},
        {Conversione::binario, std::string(31, '0') + "\n" + std::string(30, '0') + "\n",
         b + erroreLunghezza + b + RisultatoDecimale("0")},
        {Conversione::binario, "1" + std::string(30, '0') + "\n10\n",
         b + erroreLunghezza + b + RisultatoDecimale("2")},
    };
    std::string guasto;
    std::uint64_t verificati = 0;
    for (const Caso& c : casi) {
        Memoria memoria(Locale(c.ingresso));
        Collega(memoria.canale());
        if (c.quale == Conversione::decimale) {
            DecimaleBinario();
        } else {
            BinarioDecimale();
        }
        Chiudi(0);
        if (memoria.uscita != Locale(c.uscita)) {
            guasto = "mismatch: outside, input " + Visibile(Locale(c.ingresso)) + ", expected " +
                     Visibile(Locale(c.uscita)) + ", got " + Visibile(memoria.uscita);
            break;
        }
        ++verificati;
    }
    return Riassumi(verificati, guasto);
}

} // namespace

int main(int argc, char** argv)
{
#ifdef _WIN32
    aCapo = "\r\n";
#endif
    const std::vector<std::string> parole(argv + 1, argv + argc);
    if (parole.size() == 1 && parole[0] == "bordi") {
        return Bordi();
    }
    if ((parole.size() == 3 || (parole.size() == 4 && parole[3] == "campione")) &&
        (parole[0] == "decimale" || parole[0] == "binario")) {
        const std::uint64_t pezzo = std::strtoull(parole[1].c_str(), nullptr, 10);
        const std::uint64_t pezzi = std::strtoull(parole[2].c_str(), nullptr, 10);
        if (pezzi > 0 && pezzo < pezzi) {
            return Cammina(parole[0] == "decimale" ? Conversione::decimale : Conversione::binario, pezzo,
                           pezzi, parole.size() == 4);
        }
    }
    (void)std::fputs("usage: esaustivo decimale|binario PIECE PIECES [campione] | esaustivo bordi\n", stderr);
    return 2;
}
