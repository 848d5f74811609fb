// The whole dialogue in process, from the entry unit, on input that arrives
// in pieces and that can fail part of the way.

#include <gtest/gtest.h>

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <ios>
#include <sstream>
#include <string>
#include <system_error>

#include "Console.h"
#include "Goccia.h"
#include "Testi.h"

int TravasioMain();

namespace {

struct Sessione {
    std::string uscita;
    std::string errori;
    int stato = -1;
};

Sessione Conversa(std::streambuf& sorgente, std::streambuf& destinazione)
{
    Collega(&sorgente, &destinazione);
    testing::internal::CaptureStderr();
    Sessione s;
    s.stato = TravasioMain();
    s.errori = testing::internal::GetCapturedStderr();
    return s;
}

Sessione Conversa(const std::string& ingresso, std::size_t passo, std::size_t guastaDopo = Goccia::maiGuasta)
{
    Goccia sorgente(ingresso, passo, guastaDopo);
    std::stringbuf destinazione(std::ios_base::out);
    Sessione s = Conversa(sorgente, destinazione);
    s.uscita = destinazione.str();
    return s;
}

const std::string erroreLettura = std::string("travasio: errore di lettura: ") + std::strerror(EIO) + "\n";

TEST(Sessione, FailedReadStopsTheDialogueAtOnce)
{
    struct Caso {
        std::string ingresso;
        std::size_t guastaDopo;
        std::string uscita;
    };
    const std::string& m = inizio;
    const std::string lontano(70000, ' ');
    const Caso casi[] = {
        {"1\n10\n0\n", 0, m + "\n"},
        {"1\n10\n0\n", 1, m + "\n"},
        {"1\n10\n0\n", 2, m + domandaDecimale + "\n"},
        {"1\n10\n0\n", 4, m + domandaDecimale + "\n"},
        {"1\n10\n0\n", 5, m + domandaDecimale + RisultatoBinario("1010") + m + "\n"},
        {"1\n-", 3, m + domandaDecimale + "\n"},
        {"1\nabc def\n5\n", 5, m + domandaDecimale + "\n"},
        {"0", 1, m + "\n"},
        {"2\n101\n0\n", 4, m + domandaBinario + "\n"},
        {"2\n101\n0\n", 6, m + domandaBinario + RisultatoDecimale("5") + m + "\n"},
        {"2\n" + std::string(40, '1') + "\n1\n", 20, m + domandaBinario + "\n"},
        {"3 resto\n0\n", 4, m + "\n"},
        {lontano + "2\n101\n0\n", lontano.size() + 4, m + domandaBinario + "\n"},
        {"1\n" + lontano + "10\n", 2 + lontano.size() + 1, m + domandaDecimale + "\n"},
    };
    for (const std::size_t passo : {1, 2, 3, 7, 1 << 16}) {
        for (const Caso& c : casi) {
            const Sessione s = Conversa(c.ingresso, passo, c.guastaDopo);
            const std::string prova = c.ingresso.substr(0, 12) +
                                      " guastaDopo=" + std::to_string(c.guastaDopo) +
                                      " passo=" + std::to_string(passo);
            EXPECT_EQ(s.stato, 2) << prova;
            EXPECT_EQ(s.uscita, c.uscita) << prova;
            EXPECT_EQ(s.errori, erroreLettura) << prova;
        }
    }
}

// Takes what is written until it has taken `regge` bytes, then fails, as a
// full disk does, or throws.
class UscitaFragile : public std::stringbuf {
public:
    UscitaFragile(std::size_t regge, bool lancia)
        : std::stringbuf(std::ios_base::out), regge_(regge), lancia_(lancia)
    {
    }

protected:
    std::streamsize xsputn(const char* s, std::streamsize n) override
    {
        if (str().size() + static_cast<std::size_t>(n) <= regge_) {
            return std::stringbuf::xsputn(s, n);
        }
        errno = ENOSPC;
        if (lancia_) {
            throw std::ios_base::failure("write failed", std::error_code(ENOSPC, std::generic_category()));
        }
        return 0;
    }

private:
    std::size_t regge_;
    bool lancia_;
};

TEST(Sessione, TheFirstFailureIsTheOneTold)
{
    const std::string erroreScrittura =
        std::string("travasio: errore di scrittura: ") + std::strerror(ENOSPC) + "\n";
    struct Caso {
        std::size_t regge;
        bool lancia;
        std::size_t guastaDopo;
        std::string errori;
        std::size_t usciti;
    };
    const Caso casi[] = {
        // The menu goes out, the read fails, then the closing line end is lost.
        {inizio.size(), false, 0, erroreLettura, inizio.size()},
        {inizio.size(), true, 0, erroreLettura, inizio.size()},
        // The menu is lost before the read is even tried.
        {0, false, 0, erroreScrittura, 0},
        {0, true, 0, erroreScrittura, 0},
        {10, false, Goccia::maiGuasta, erroreScrittura, 0},
    };
    for (const Caso& c : casi) {
        Goccia sorgente("1\n10\n0\n", 1, c.guastaDopo);
        UscitaFragile destinazione(c.regge, c.lancia);
        const Sessione s = Conversa(sorgente, destinazione);
        EXPECT_EQ(s.stato, 2) << "regge=" << c.regge << " lancia=" << c.lancia;
        EXPECT_EQ(s.errori, c.errori) << "regge=" << c.regge << " lancia=" << c.lancia;
        EXPECT_EQ(destinazione.str(), inizio.substr(0, c.usciti));
    }
}

} // namespace
