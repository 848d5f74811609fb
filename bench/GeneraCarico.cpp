// Writes the benchmark's workload: a million requests (or REQUESTS), one a
// line, from a fixed seed, then a final 0; and beside it the answer that each
// request must get, one a line, in order. A smaller workload is the start of
// the larger one.
//
//   genera-carico WORKLOAD ANSWERS [REQUESTS]

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "Testi.h"

namespace {

// splitmix64: the same sequence on every platform and library.
std::uint64_t Casuale()
{
    static std::uint64_t stato = 20261221;
    std::uint64_t z = (stato += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

// A whole number from 0 to n - 1, without the bias of a plain modulo.
std::uint64_t Fino(std::uint64_t n)
{
    const std::uint64_t soglia = (UINT64_MAX - n + 1) % n;
    for (;;) {
        const std::uint64_t r = Casuale();
        if (r >= soglia) {
            return r % n;
        }
    }
}

bool Scrivi(std::FILE* file, const std::string& riga)
{
    return std::fputs(riga.c_str(), file) >= 0 && std::fputc('\n', file) != EOF;
}

} // namespace

int main(int argc, char** argv)
{
    const long richieste = argc == 4 ? std::strtol(argv[3], nullptr, 10) : 1000000;
    if ((argc != 3 && argc != 4) || richieste <= 0) {
        (void)std::fprintf(stderr, "usage: %s WORKLOAD ANSWERS [REQUESTS]\n", argv[0]);
        return 2;
    }
    std::FILE* carico = std::fopen(argv[1], "wb");
    std::FILE* risposte = std::fopen(argv[2], "wb");
    if (carico == nullptr || risposte == nullptr) {
        std::perror("genera-carico");
        return 1;
    }
    bool bene = true;
    for (long k = 0; k < richieste && bene; ++k) {
        const std::uint64_t tipo = Fino(20);
        if (tipo < 9) {
            const std::uint64_t valore = Fino(1073741824);
            bene = Scrivi(carico, "1") && Scrivi(carico, std::to_string(valore)) &&
                   Scrivi(risposte, "** Il numero binario e': " + Binario(valore) + " **");
        } else if (tipo < 18) {
            const std::uint64_t lunghezza = 1 + Fino(30);
            std::string parola;
            for (std::uint64_t i = 0; i < lunghezza; ++i) {
                parola += static_cast<char>('0' + Fino(2));
            }
            bene = Scrivi(carico, "2") && Scrivi(carico, parola) &&
                   Scrivi(risposte, "** Il numero decimale e': " + std::to_string(Decimale(parola)) + " **");
        } else {
            bene = Scrivi(carico, std::to_string(3 + Fino(97))) && Scrivi(risposte, "Scelta errata.");
        }
    }
    bene = bene && Scrivi(carico, "0");
    if (std::fclose(carico) != 0 || std::fclose(risposte) != 0 || !bene) {
        std::perror("genera-carico");
        return 1;
    }
    return 0;
}
