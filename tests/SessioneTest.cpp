// The whole dialogue in process, from the entry unit, on input that arrives
// in pieces and that can fail part of the way.

#include <gtest/gtest.h>

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <string>

#include "Console.h"
#include "Memoria.h"
#include "Testi.h"

// Runs TravasioMain on scripted input and compares its output, exit status and standard error with
// expected dialogues pieced together from shared texts such as inizio and domandaDecimale. A run
// binds a Memoria channel with Collega before TravasioMain is called, and its results are read
// only after the return, since output may go out as late as the close. Most tests go through
// Conversa and get a Sessione back; the one that counts writes binds an altered channel itself.
// Across the tables, status 0 is a dialogue ended at the menu, 1 an input that ends inside a
// conversion, and 2 a failed read, write or close.
int TravasioMain();

namespace {

using std::string_literals::operator""s;

struct Sessione {
    std::string uscita;
    std::string errori;
    // Starts at a value that no table expects, so a run that never set it could not pass for a
    // good one.
    int stato = -1;
};

// Takes the channel by reference because its callbacks point back into this Memoria, which must
// outlive the call; the caller can also set faults beforehand and look at the counters afterwards.
Sessione Conversa(Memoria& memoria)
{
    Collega(memoria.canale());
    // The capture must be closed by GetCapturedStderr before another begins, so the pair encloses
    // just the one call.
    testing::internal::CaptureStderr();
    Sessione s;
    s.stato = TravasioMain();
    s.errori = testing::internal::GetCapturedStderr();
    s.uscita = memoria.uscita;
    return s;
}

// Builds a new Memoria for each run, so that input position, output and counters start from zero.
Sessione Conversa(const std::string& ingresso, std::size_t passo, std::size_t guastaDopo = Memoria::mai)
{
    Memoria memoria(ingresso, passo, guastaDopo);
    return Conversa(memoria);
}

TEST(Sessione, InputInPiecesOfEverySizeGivesTheSameDialogue)
{
    struct Caso {
        std::string ingresso;
        std::string uscita;
        int stato;
    };
    const std::string& m = inizio;
    const std::string d = domandaDecimale;
    const std::string b = domandaBinario;
    const std::string lunga = std::string(45, '1');
    // The cases pin how much of a line each step uses up. A menu choice drops the rest of its
    // line, a number does not: in "1\n-1 +12 0\n", -1 is refused and asked again, 12 gives 1100,
    // and the 0 left on the line is the next menu choice, which exits. A word that is no number
    // takes its whole line with it, so "abc def" costs one repeated prompt, while numbers out of
    // range are refused one by one. The greatest accepted value is 1073741823, thirty binary ones.
    const Caso casi[] = {
        {"1\n+5\n0\n", m + d + RisultatoBinario("101") + m, 0},
        {"1\n-1 +12 0\n", m + d + d + RisultatoBinario("1100") + m, 0},
        {"1\n1073741823\n1\n1073741824 2147483648 -2147483649 6\n0",
         m + d + RisultatoBinario(std::string(30, '1')) + m + d + d + d + d + RisultatoBinario("110") + m, 0},
        {"2\n101\n2\n  0001 2\n0\n",
         m + b + RisultatoDecimale("5") + m + b + RisultatoDecimale("1") + m + b + RisultatoDecimale("0") +
             m + "\n",
         0},
        {"2\n" + lunga + "\n" + lunga + " " + std::string(30, '1') + "\n0\n",
         m + b + erroreLunghezza + b + erroreLunghezza + b + RisultatoDecimale("1073741823") + m, 0},
        {"2\n1" + lunga + "x\n12 10\n0\n",
         m + b + erroreLunghezza + b + erroreCifre + b + RisultatoDecimale("2") + m, 0},
        {"3 a line to drop, longer than a piece\n1 and this one too\n7 x\n",
         m + errata + m + d + RisultatoBinario("111") + m + errata + m + "\n", 0},
        {"1\nabc def\n-\n+ 1\n4\n0\n", m + d + d + d + d + RisultatoBinario("100") + m, 0},
        {"1\n12abc\n\n\n0\n", m + d + RisultatoBinario("1100") + m + errata + m, 0},
        {"1\n5:\n1\n9/\n2\n1: 1/ 10\n0\n",
         m + d + RisultatoBinario("101") + m + errata + m + d + RisultatoBinario("1001") + m + errata + m +
             b + erroreCifre + b + erroreCifre + b + RisultatoDecimale("2") + m,
         0},
        {"1\r\n10\r\n2\r\n110\r\n",
         m + d + RisultatoBinario("1010") + m + b + RisultatoDecimale("6") + m + "\n", 0},
        {"1\n-", m + d + d + "\n", 1},
        {"2\n   ", m + b + "\n", 1},
        {"-0", m, 0},
        // A byte order mark at the very start is dropped; a part of one, a
        // second one, or one anywhere else, is ordinary bytes.
        {"\xEF\xBB\xBF"
         "1\n10\n0\n",
         m + d + RisultatoBinario("1010") + m, 0},
        {"\xEF\xBB\xBF", m + "\n", 0},
        {"\xEF\xBB"
         "1\n0\n",
         m + errata + m, 0},
        {"\xEF\xBB", m + errata + m + "\n", 0},
        {"\xEF", m + errata + m + "\n", 0},
        {"\xEF\xBB\xBF\xEF\xBB\xBF"
         "1\n0\n",
         m + errata + m, 0},
        {"1\n\xEF\xBB\xBF"
         "5\n0\n",
         m + d + d + RisultatoBinario("0") + m + "\n", 0},
        {"1\tx\n5\n1\x01x\n6\n1\0x\n7\n0\n"s,
         m + d + RisultatoBinario("101") + m + d + RisultatoBinario("110") + m + d + RisultatoBinario("111") +
             m,
         0},
    };
    for (const Caso& c : casi) {
        // Starts at 1 because a piece of 0 bytes would make every read return nothing. The last
        // two sizes both deliver the whole input in one piece, the larger one asking for more than
        // there is.
        for (std::size_t passo = 1; passo <= c.ingresso.size() + 1; ++passo) {
            const Sessione s = Conversa(c.ingresso, passo);
            EXPECT_EQ(Differenza(s.uscita, c.uscita), "") << "ingresso=" << c.ingresso << " passo=" << passo;
            EXPECT_EQ(s.stato, c.stato) << "ingresso=" << c.ingresso << " passo=" << passo;
            EXPECT_EQ(s.errori, "") << "ingresso=" << c.ingresso << " passo=" << passo;
            if (s.uscita != c.uscita || s.stato != c.stato) {
                break; // one size is enough to show the fault
            }
        }
    }
}

// Without a read that may wait, no prompt has to be shown early, so a single write is expected
// even for empty input.
TEST(Sessione, InputThatNeverWaitsIsAnsweredInOneWrite)
{
    // As from a file, where even the end of the input is at hand: the output
    // of a dialogue that ends at the menu goes out once, at the close.
    struct Caso {
        std::string ingresso;
        int stato;
    };
    const Caso casi[] = {
        {"", 0}, {"1\n10\n", 0}, {"1\n10\n0\n", 0}, {"0", 0}, {"7\n", 0}, {"2\n101\n", 0}, {"0 x", 0},
    };
    for (const Caso& c : casi) {
        Memoria memoria(c.ingresso);
        // A copy, since canale() gives a const reference; it still carries the pointer to memoria,
        // so the writes are counted there.
        Canale senzaAttese = memoria.canale();
        // Memoria's own answer turns true once all input is used up, which would call for a write
        // before the read that finds the end.
        senzaAttese.puoAttendere = [](void*) { return false; };
        Collega(senzaAttese);
        EXPECT_EQ(TravasioMain(), c.stato) << "ingresso=" << c.ingresso;
        EXPECT_EQ(memoria.scritture, 1) << "ingresso=" << c.ingresso;
    }
}

TEST(Sessione, LongSessionsInPiecesComeOutWhole)
{
    // Enough output to cross the output buffer's end many times, at offsets
    // that move with each answer.
    std::string ingresso;
    std::string uscita;
    for (int k = 0; k < 3000; ++k) {
        // The product stays within int: the last one, 2999 * 357913 = 1073381087, is also below
        // the modulus, so each value is in the accepted range. More than 6001 rounds would
        // overflow before the modulo is taken.
        const int valore = k * 357913 % 1073741824;
        const std::string cifre = Binario(valore);
        if (k % 2 == 0) {
            ingresso += "1\n" + std::to_string(valore) + "\n";
            uscita += inizio + domandaDecimale + RisultatoBinario(cifre);
        } else {
            // The space after the 2 makes the menu drop a remainder of the line in every second
            // round.
            ingresso += "2 \n" + cifre + "\n";
            uscita += inizio + domandaBinario + RisultatoDecimale(std::to_string(valore));
        }
    }
    ingresso += "0\n";
    uscita += inizio;
    // The input is at most about 70500 bytes, so the last size hands it over whole, while 65535
    // and 65536 split it once near its end.
    for (const std::size_t passo : {1, 2, 3, 5, 8, 13, 31, 4096, 65535, 65536, 1 << 20}) {
        const Sessione s = Conversa(ingresso, passo);
        EXPECT_EQ(Differenza(s.uscita, uscita), "") << "passo=" << passo;
        EXPECT_EQ(s.stato, 0) << "passo=" << passo;
    }
}

// Uses the same EIO that Memoria gives as the reason, with the wording left to the C library,
// which differs between systems.
const std::string erroreLettura = std::string("travasio: errore di lettura: ") + std::strerror(EIO) + "\n";

// A failed read must not be taken for the end of the input: "1\n-" followed by a plain end repeats
// the prompt and gives status 1, but here it gives no second prompt and status 2.
TEST(Sessione, FailedReadStopsTheDialogueAtOnce)
{
    struct Caso {
        std::string ingresso;
        std::size_t guastaDopo;
        std::string uscita;
    };
    const std::string& m = inizio;
    // Longer than the largest piece used below, 65536 bytes, so that the failure comes after at
    // least one full piece of blanks has been skipped.
    const std::string lontano(70000, ' ');
    // An answer counts only once the byte after it has been read. With "1\n10\n0\n" failing after
    // 4 bytes, the 10 has arrived but might go on, so no result is printed; after 5 bytes its line
    // end is there, 1010 is printed and the failure meets the next menu. Every expected output
    // closes with a line end.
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
            // Cut to 12 characters because some inputs hold 70000 blanks.
            const std::string prova = c.ingresso.substr(0, 12) +
                                      " guastaDopo=" + std::to_string(c.guastaDopo) +
                                      " passo=" + std::to_string(passo);
            EXPECT_EQ(s.stato, 2) << prova;
            EXPECT_EQ(Differenza(s.uscita, c.uscita), "") << prova;
            EXPECT_EQ(s.errori, erroreLettura) << prova;
        }
    }
}

TEST(Sessione, TheFirstFailureIsTheOneTold)
{
    const std::string erroreScrittura =
        std::string("travasio: errore di scrittura: ") + std::strerror(ENOSPC) + "\n";
    // Here regge is the room for output in bytes, and usciti is how much of the first menu is
    // expected to get through.
    struct Caso {
        std::size_t regge;
        std::size_t guastaDopo;
        int chiusuraGuasta;
        std::string errori;
        std::size_t usciti;
    };
    // Memoria refuses a write that does not fit as a whole, so with room for 10 bytes nothing of
    // the menu comes out, not its first 10 bytes.
    const Caso casi[] = {
        // The menu goes out, the read fails, then the closing line end is lost.
        {inizio.size(), 0, 0, erroreLettura, inizio.size()},
        // The menu is lost before the read is even tried.
        {0, 0, 0, erroreScrittura, 0},
        {10, Memoria::mai, 0, erroreScrittura, 0},
        // A failure that the close alone reports comes after the others.
        {0, 0, EDQUOT, erroreScrittura, 0},
        {inizio.size(), 0, EDQUOT, erroreLettura, inizio.size()},
    };
    for (const Caso& c : casi) {
        Memoria memoria("1\n10\n0\n", 1, c.guastaDopo, c.regge);
        // Must be set before the run, as it is read when the channel is closed.
        memoria.chiusuraGuasta = c.chiusuraGuasta;
        const Sessione s = Conversa(memoria);
        EXPECT_EQ(s.stato, 2) << "regge=" << c.regge << " chiusuraGuasta=" << c.chiusuraGuasta;
        EXPECT_EQ(s.errori, c.errori) << "regge=" << c.regge << " chiusuraGuasta=" << c.chiusuraGuasta;
        EXPECT_EQ(s.uscita, inizio.substr(0, c.usciti));
        EXPECT_EQ(memoria.chiusure, 1) << "the output is closed once, whatever failed";
    }
}

TEST(Sessione, AFailedCloseIsAnError)
{
    // All of the dialogue went out, but the close says that it was lost, as
    // NFS or a quota may.
    struct Caso {
        std::string ingresso;
        int stato;
    };
    // The status here is the one expected when the close succeeds; with the failed close, 2
    // replaces both 0 and 1.
    const Caso casi[] = {{"0\n", 0}, {"1\n10\n0\n", 0}, {"", 0}, {"1\n", 1}};
    for (const Caso& c : casi) {
        Memoria memoria(c.ingresso, 3);
        memoria.chiusuraGuasta = EDQUOT;
        const Sessione s = Conversa(memoria);
        EXPECT_EQ(s.stato, 2) << "ingresso=" << c.ingresso;
        EXPECT_EQ(s.errori, std::string("travasio: errore di scrittura: ") + std::strerror(EDQUOT) + "\n")
            << "ingresso=" << c.ingresso;
        // The same input on a channel that closes well shows that the close alone made the
        // difference. It needs its own Memoria, as the first has already used up its input.
        Memoria sana(c.ingresso, 3);
        EXPECT_EQ(Conversa(sana).stato, c.stato) << "ingresso=" << c.ingresso;
        EXPECT_EQ(sana.chiusure, 1) << "ingresso=" << c.ingresso;
    }
}

} // namespace
