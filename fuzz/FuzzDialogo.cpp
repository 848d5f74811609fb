// Feeds arbitrary bytes to the whole dialogue as its standard input, a few
// bytes per read, failing part of the way for some inputs, and checks what
// comes out: the dialogue ends with status 0 or 1, or 2 when its input
// failed, every line is one of the program's own texts or a result line, every
// result line is well formed, and the whole output is the one that a plain
// model of the dialogue predicts, so that each result is right for what was
// typed.

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "Console.h"
#include "Memoria.h"
#include "Testi.h"

int TravasioMain();

namespace {

// The dialogue written the plain way, over the whole input at once. When the
// input is `guasto`, looking past its end is a failed read, which ends the
// dialogue at once.
class Modello {
public:
    Modello(const std::string& ingresso, bool guasto) : in_(ingresso), guasto_(guasto) {}

    std::string uscita;

    int Esegui()
    {
        try {
            return Dialogo();
        } catch (const Guasto&) {
            uscita += "\n";
            return 2;
        }
    }

private:
    enum class Lettura { letta, niente, fine };
    struct Guasto {};

    int Dialogo()
    {
        for (;;) {
            Aggiungi(banner, "\n\n", menu);
            long long scelta = -1;
            const Lettura lettura = Numero(scelta);
            if (lettura == Lettura::fine) {
                uscita += "\n";
                return 0;
            }
            Scarta();
            if (lettura == Lettura::niente) {
                scelta = -1;
            }
            if (scelta == 0) {
                return 0;
            }
            if ((scelta == 1 && !Decimale()) || (scelta == 2 && !Binario())) {
                uscita += "\n";
                return 1;
            }
            if (scelta != 1 && scelta != 2) {
                Aggiungi(testoErrata, "\n");
            }
        }
    }

    template <typename... Pezzi>
    void Aggiungi(const Pezzi&... pezzi)
    {
        ((uscita += pezzi), ...);
    }

    static bool Spazio(char c) { return std::string(" \t\n\r\v\f").find(c) != std::string::npos; }
    static bool Cifra(char c) { return c >= '0' && c <= '9'; }

    bool Dentro() const
    {
        if (p_ == in_.size() && guasto_) {
            throw Guasto{};
        }
        return p_ < in_.size();
    }

    void SaltaSpazi()
    {
        while (Dentro() && Spazio(in_[p_])) {
            ++p_;
        }
    }

    Lettura Numero(long long& valore)
    {
        SaltaSpazi();
        if (!Dentro()) {
            return Lettura::fine;
        }
        const bool negativo = in_[p_] == '-';
        if (in_[p_] == '-' || in_[p_] == '+') {
            ++p_;
        }
        std::string cifre;
        while (Dentro() && Cifra(in_[p_])) {
            cifre += in_[p_++];
        }
        if (cifre.empty()) {
            return Lettura::niente;
        }
        cifre.erase(0, std::min(cifre.find_first_not_of('0'), cifre.size() - 1));
        const long long limite = negativo ? 2147483648LL : 2147483647LL;
        valore = cifre.size() > 10 ? limite : std::min(std::stoll(cifre), limite);
        if (negativo) {
            valore = -valore;
        }
        return Lettura::letta;
    }

    void Scarta()
    {
        const std::size_t a = in_.find('\n', p_);
        p_ = a == std::string::npos ? in_.size() : a + 1;
        if (a == std::string::npos) {
            (void)Dentro();
        }
    }

    bool Decimale()
    {
        for (;;) {
            uscita += domandaDecimale;
            long long valore = 0;
            const Lettura lettura = Numero(valore);
            if (lettura == Lettura::fine) {
                return false;
            }
            if (lettura == Lettura::niente) {
                Scarta();
            } else if (valore >= 0 && valore <= 1073741823) {
                std::string cifre = std::bitset<30>(static_cast<unsigned long long>(valore)).to_string();
                cifre.erase(0, std::min(cifre.find('1'), cifre.size() - 1));
                Aggiungi("\n", testaBinario, cifre, coda, "\n\n");
                return true;
            }
        }
    }

    bool Binario()
    {
        for (;;) {
            uscita += domandaBinario;
            SaltaSpazi();
            if (!Dentro()) {
                return false;
            }
            std::string parola;
            while (Dentro() && !Spazio(in_[p_])) {
                parola += in_[p_++];
            }
            if (parola.size() > 30) {
                Aggiungi("\n", testoErroreLunghezza, "\n");
            } else if (parola.find_first_not_of("01") != std::string::npos) {
                Aggiungi("\n", testoErroreCifre, "\n");
            } else {
                Aggiungi("\n", testaDecimale, std::to_string(std::stoul(parola, nullptr, 2)), coda, "\n\n");
                return true;
            }
        }
    }

    const std::string& in_;
    bool guasto_;
    std::size_t p_ = 0;
};

[[noreturn]] void Fallisci(const char* perche, const std::string& riga)
{
    (void)std::fprintf(stderr, "fuzz_dialogo: %s: '%s'\n", perche, riga.c_str());
    std::abort();
}

bool Inizia(const std::string& riga, const std::string& testa)
{
    return riga.compare(0, testa.size(), testa) == 0;
}

// A result line: its head, then digits without a leading zero, then the tail.
bool Risultato(const std::string& riga, const std::string& testa, const std::string& cifre,
               std::size_t massimo)
{
    if (!Inizia(riga, testa) || riga.size() < testa.size() + coda.size() + 1 ||
        riga.compare(riga.size() - coda.size(), coda.size(), coda) != 0) {
        return false;
    }
    const std::string numero = riga.substr(testa.size(), riga.size() - testa.size() - coda.size());
    return numero.size() <= massimo && numero.find_first_not_of(cifre) == std::string::npos &&
           (numero == "0" || numero[0] != '0');
}

// Every line is one of the program's texts, after any prompts that stand
// before it on the same line.
void VerificaRighe(const std::string& uscita)
{
    const std::vector<std::string> domande = {"Scelta: ", domandaDecimale, domandaBinario};
    const std::vector<std::string> testi = {"",
                                            banner,
                                            "1) Conversione decimale -> binario",
                                            "2) Conversione binario -> decimale",
                                            "0) Esci",
                                            testoErrata,
                                            testoErroreLunghezza,
                                            testoErroreCifre};
    std::istringstream righe(uscita);
    for (std::string riga; std::getline(righe, riga);) {
        for (bool tolta = true; tolta;) {
            tolta = false;
            for (const std::string& domanda : domande) {
                if (Inizia(riga, domanda)) {
                    riga.erase(0, domanda.size());
                    tolta = true;
                }
            }
        }
        if (std::find(testi.begin(), testi.end(), riga) != testi.end()) {
            continue;
        }
        if (Risultato(riga, testaBinario, "01", 30)) {
            continue;
        }
        if (Risultato(riga, testaDecimale, "0123456789", 10) &&
            std::stoll(riga.substr(testaDecimale.size())) <= 1073741823) {
            continue;
        }
        Fallisci("a line that is none of the program's", riga);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dati, std::size_t quanti)
{
    const std::string ingresso(reinterpret_cast<const char*>(dati), quanti);
    // One input in three fails, after a number of bytes that moves with its
    // contents.
    std::uint32_t impronta = 2166136261U;
    for (std::size_t k = 0; k < quanti; ++k) {
        impronta = (impronta ^ dati[k]) * 16777619U;
    }
    const bool guasto = impronta % 3 == 0;
    const std::size_t guastaDopo = guasto ? impronta / 3 % (quanti + 1) : Memoria::mai;
    Memoria memoria(ingresso, 1 + quanti % 13, guastaDopo);
    Collega(memoria.canale());
    // A failed input is told on standard error; a run of the fuzzer would
    // drown in that line, so it goes to the null device, which the model's
    // check of the status stands for.
    const int errori = guasto ? dup(2) : -1;
    if (errori >= 0) {
        const int nulla = open("/dev/null", O_WRONLY);
        (void)dup2(nulla, 2);
        (void)close(nulla);
    }
    const int stato = TravasioMain();
    if (errori >= 0) {
        (void)dup2(errori, 2);
        (void)close(errori);
    }
    const std::string& uscita = memoria.uscita;

    if (stato != 0 && stato != 1 && !(guasto && stato == 2)) {
        Fallisci("exit status", std::to_string(stato));
    }
    VerificaRighe(uscita);
    std::string letto = guasto ? ingresso.substr(0, guastaDopo) : ingresso;
    // A byte order mark at the very start is dropped, and so is the start of
    // one that a failed read cut short, since the program reads on to tell it.
    const std::string marca = "\xEF\xBB\xBF";
    if (letto.compare(0, marca.size(), marca) == 0 ||
        (guasto && !letto.empty() && letto.size() < marca.size() &&
         marca.compare(0, letto.size(), letto) == 0)) {
        letto.erase(0, std::min(letto.size(), marca.size()));
    }
    Modello modello(letto, guasto);
    const int atteso = modello.Esegui();
    if (stato != atteso) {
        Fallisci("exit status differs from the model's", std::to_string(stato));
    }
    if (uscita != modello.uscita) {
        std::size_t dove = 0;
        while (dove < uscita.size() && dove < modello.uscita.size() && uscita[dove] == modello.uscita[dove]) {
            ++dove;
        }
        Fallisci("output differs from the model's from here", uscita.substr(dove, 80));
    }
    return 0;
}
