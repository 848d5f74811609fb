// Walks one piece of a conversion's whole domain through the program's own
// console and conversion units, bound to buffers of this checker's, and
// compares every answer, byte for byte, with a plain reference written here.
//
//   esaustivo decimale|binario PIECE PIECES [campione]
//   esaustivo bordi
//
// The decimal domain is every value from 0 to 2^30 - 1. The binary one is
// every word of 1 to 30 digits, leading zeros included; word n, for n from 2
// to 2^31 - 1, is n without its highest bit, written in as many digits as n
// has below it. Each domain is cut in PIECES even pieces, and PIECE is the
// one to walk. With `campione`, a sample: every binary word of up to 20
// digits, and of the rest of each domain one input in 64, a different one in
// each run of 64. `bordi` runs a few inputs just outside the domains.
//
// Prints `checked N mismatches M`; on a mismatch, first the input, the
// expected and the actual answer, and exits 1.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

#include "BinarioDecimale.h"
#include "Console.h"
#include "DecimaleBinario.h"
#include "Testi.h"

namespace {

#ifdef _WIN32
constexpr std::string_view aCapo = "\r\n";
#else
constexpr std::string_view aCapo = "\n";
#endif

// A text of the tests with the platform's line ends.
std::string Locale(const std::string& testo)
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

// The domain as the inputs n from `primo` to `ultimo`, and which of them a
// walk takes.
struct Dominio {
    std::uint64_t primo;
    std::uint64_t ultimo;
    bool campione;

    // Whether the sample takes n: one in each run of 64, a different one in
    // each run, and in the binary domain every word of up to 20 digits.
    bool Preso(Conversione quale, std::uint64_t n) const
    {
        if (!campione || (quale == Conversione::binario && n < (std::uint64_t{1} << 21))) {
            return true;
        }
        const std::uint64_t giro = n / 64;
        return n % 64 == (giro * 37 + 11) % 64;
    }
};

// The input text of n: the value in decimal, or the word.
std::size_t Ingresso(Conversione quale, std::uint64_t n, char* testo)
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

// The texts around an answer, with the platform's line ends: before it, the
// prompt and the start of the result line; after it, the rest.
struct Cornice {
    std::string prima;
    std::string dopo;

    explicit Cornice(const std::string& intero)
    {
        const std::string locale = Locale(intero);
        const std::size_t segno = locale.find('@');
        prima = locale.substr(0, segno);
        dopo = locale.substr(segno + 1);
    }
};

const Cornice& CorniceDi(Conversione quale)
{
    static const Cornice decimale(domandaDecimale + RisultatoBinario("@"));
    static const Cornice binario(domandaBinario + RisultatoDecimale("@"));
    return quale == Conversione::decimale ? decimale : binario;
}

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

// The answer to the input text, from the prompt to the empty line after the
// result, written at `risposta`; returns its length.
std::size_t Risposta(Conversione quale, const char* testo, std::size_t quanti, char* risposta)
{
    const Cornice& cornice = CorniceDi(quale);
    char* p = std::copy(cornice.prima.begin(), cornice.prima.end(), risposta);
    p += quale == Conversione::decimale ? Cambia<10, 2>(testo, quanti, p) : Cambia<2, 10>(testo, quanti, p);
    p = std::copy(cornice.dopo.begin(), cornice.dopo.end(), p);
    return static_cast<std::size_t>(p - risposta);
}

// Hands the walk's inputs over, each followed by a line end, in pieces whose
// sizes go round a list, so that the console's refills end at every place of
// a number or a word, and its buffer's end is met both full and not.
class Richieste : public std::streambuf {
public:
    Richieste(Conversione quale, Dominio dominio) : quale_(quale), dominio_(dominio), prossimo_(dominio.primo)
    {
        testo_.resize(2 * grande);
    }

protected:
    int_type underflow() override
    {
        // What was cut off the last piece comes first.
        const std::size_t resto = pieno_ - dato_;
        std::memmove(testo_.data(), testo_.data() + dato_, resto);
        pieno_ = resto;
        const std::size_t voluto = Misura();
        while (pieno_ < voluto && prossimo_ <= dominio_.ultimo) {
            if (dominio_.Preso(quale_, prossimo_)) {
                pieno_ += Ingresso(quale_, prossimo_, testo_.data() + pieno_);
                std::copy(aCapo.begin(), aCapo.end(), testo_.data() + pieno_);
                pieno_ += aCapo.size();
            }
            ++prossimo_;
        }
        dato_ = std::min(pieno_, voluto);
        if (dato_ == 0) {
            return traits_type::eof();
        }
        setg(testo_.data(), testo_.data(), testo_.data() + dato_);
        return traits_type::to_int_type(testo_[0]);
    }

private:
    static constexpr std::size_t grande = std::size_t{1} << 16;

    // Mostly a whole buffer or nearly, now and then a few bytes.
    std::size_t Misura()
    {
        static constexpr std::size_t misure[] = {grande,       grande - 1, 1, grande - 13,   7, grande, 2,
                                                 grande - 100, 31,         3, grande - 4097, 64};
        return misure[giro_++ % (sizeof misure / sizeof misure[0])];
    }

    Conversione quale_;
    Dominio dominio_;
    std::uint64_t prossimo_;
    std::vector<char> testo_;
    std::size_t pieno_ = 0;
    std::size_t dato_ = 0;
    std::size_t giro_ = 0;
};

// Takes the program's output and compares each answer, up to the empty line
// that ends it, with the reference's for the next input of the walk.
class Verifica : public std::streambuf {
public:
    Verifica(Conversione quale, Dominio dominio)
        : quale_(quale), dominio_(dominio), prossimo_(dominio.primo), chiusura_(Locale(" **\n\n"))
    {
    }

    std::uint64_t verificati = 0;
    std::uint64_t discordanze = 0;
    std::string primaDiscordanza;

    // Whatever the program wrote past the last whole answer.
    std::size_t Avanzo() const { return tenuti_.size(); }

protected:
    std::streamsize xsputn(const char* s, std::streamsize n) override
    {
        tenuti_.append(s, static_cast<std::size_t>(n));
        std::size_t dove = 0;
        for (;;) {
            if (lungo_ == 0 && !Prossimo()) {
                break;
            }
            if (tenuti_.size() - dove >= lungo_ && std::memcmp(tenuti_.data() + dove, atteso_, lungo_) == 0) {
                dove += lungo_;
            } else {
                const std::size_t fine = tenuti_.find(chiusura_, dove);
                if (fine == std::string::npos) {
                    break;
                }
                const std::size_t lunga = fine + chiusura_.size() - dove;
                Discorda(tenuti_.substr(dove, lunga));
                dove += lunga;
            }
            ++verificati;
            lungo_ = 0;
        }
        tenuti_.erase(0, dove);
        // A program that runs on without ever ending an answer is stopped here.
        if (tenuti_.size() > (std::size_t{1} << 20)) {
            Discorda(tenuti_.substr(0, 200));
            (void)std::fputs("checked 0 mismatches 1\n", stdout);
            std::exit(1);
        }
        return n;
    }

    int_type overflow(int_type c) override
    {
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            const char byte = traits_type::to_char_type(c);
            xsputn(&byte, 1);
        }
        return traits_type::not_eof(c);
    }

private:
    bool Prossimo()
    {
        while (prossimo_ <= dominio_.ultimo && !dominio_.Preso(quale_, prossimo_)) {
            ++prossimo_;
        }
        if (prossimo_ > dominio_.ultimo) {
            return false;
        }
        quanti_ = Ingresso(quale_, prossimo_++, testo_);
        lungo_ = Risposta(quale_, testo_, quanti_, atteso_);
        return true;
    }

    void Discorda(const std::string& avuto)
    {
        if (discordanze++ == 0) {
            primaDiscordanza = "mismatch: input " + std::string(testo_, quanti_) + ", expected " +
                               Visibile(std::string(atteso_, lungo_)) + ", got " + Visibile(avuto) + "\n";
        }
    }

    static std::string Visibile(const std::string& testo)
    {
        std::string visto = "'";
        for (const char c : testo) {
            visto += c == '\n' ? std::string("\\n") : c == '\r' ? std::string("\\r") : std::string(1, c);
        }
        return visto + "'";
    }

    Conversione quale_;
    Dominio dominio_;
    std::uint64_t prossimo_;
    std::string chiusura_;
    std::string tenuti_;
    char testo_[40] = {};
    std::size_t quanti_ = 0;
    char atteso_[160] = {};
    std::size_t lungo_ = 0;
};

int Cammina(Conversione quale, std::uint64_t pezzo, std::uint64_t pezzi, bool campione)
{
    const std::uint64_t primo = quale == Conversione::decimale ? 0 : 2;
    const std::uint64_t fine =
        quale == Conversione::decimale ? std::uint64_t{1} << 30 : std::uint64_t{1} << 31;
    const std::uint64_t passo = (fine - primo + pezzi - 1) / pezzi;
    const std::uint64_t da = primo + pezzo * passo;
    const std::uint64_t a = std::min(da + passo, fine);
    if (da >= a) {
        (void)std::fputs("checked 0 mismatches 0\n", stdout);
        return 0;
    }
    const Dominio dominio{da, a - 1, campione};
    std::uint64_t presi = 0;
    for (std::uint64_t n = da; n < a; ++n) {
        presi += static_cast<std::uint64_t>(dominio.Preso(quale, n));
    }

    Richieste richieste(quale, dominio);
    Verifica verifica(quale, dominio);
    Collega(&richieste, &verifica);
    bool interrotta = false;
    for (std::uint64_t k = 0; k < presi && !interrotta; ++k) {
        if (quale == Conversione::decimale) {
            DecimaleBinario();
        } else {
            BinarioDecimale();
        }
        interrotta = Interrotta();
    }
    const int stato = Chiudi(0);
    if (interrotta || stato != 0 || verifica.verificati != presi || verifica.Avanzo() != 0) {
        (void)std::printf("the walk stopped short: %llu of %llu answers, %zu bytes left over, status %d\n",
                          static_cast<unsigned long long>(verifica.verificati),
                          static_cast<unsigned long long>(presi), verifica.Avanzo(), stato);
        ++verifica.discordanze;
    }
    (void)std::fputs(verifica.primaDiscordanza.c_str(), stdout);
    (void)std::printf("checked %llu mismatches %llu\n", static_cast<unsigned long long>(verifica.verificati),
                      static_cast<unsigned long long>(verifica.discordanze));
    return verifica.discordanze == 0 ? 0 : 1;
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
    int sbagliati = 0;
    for (const Caso& c : casi) {
        std::stringbuf ingresso(Locale(c.ingresso), std::ios_base::in);
        std::stringbuf uscita(std::ios_base::out);
        Collega(&ingresso, &uscita);
        if (c.quale == Conversione::decimale) {
            DecimaleBinario();
        } else {
            BinarioDecimale();
        }
        Chiudi(0);
        if (uscita.str() != Locale(c.uscita)) {
            (void)std::printf("outside: input '%s' gave an unexpected answer\n", c.ingresso.c_str());
            ++sbagliati;
        }
    }
    (void)std::printf("outside checked %zu mismatches %d\n", sizeof casi / sizeof casi[0], sbagliati);
    return sbagliati == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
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
