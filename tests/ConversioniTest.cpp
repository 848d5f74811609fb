#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "Banco.h"
#include "BinarioDecimale.h"
#include "CifreBinarie.h"
#include "CifreDecimali.h"
#include "Console.h"
#include "DecimaleBinario.h"
#include "Menu.h"
#include "Testi.h"
#include "ValoreBinario.h"

namespace {

struct Caso {
    std::string ingresso;
    std::string uscita;
    std::string resto;
};

// Runs the case in every way a read is taken.
void ProvaInOgniModo(void (*conversione)(), const Caso& c)
{
    for (const Modo& modo : Modi()) {
        const Esito e = Esegui(c.ingresso, conversione, modo);
        const std::string prova = c.ingresso.substr(0, 40) + Descrivi(modo);
        EXPECT_EQ(Differenza(e.uscita, c.uscita), "") << "ingresso=" << prova;
        EXPECT_FALSE(e.interrotta) << "ingresso=" << prova;
        EXPECT_EQ(e.resto, c.resto) << "ingresso=" << prova;
    }
}

TEST(DecimaleBinario, ConvertsTheWholeRange)
{
    const std::string p = domandaDecimale;
    const Caso casi[] = {
        {"0\n", p + RisultatoBinario("0"), ""},
        {"1\n", p + RisultatoBinario("1"), ""},
        {"2\n", p + RisultatoBinario("10"), ""},
        {"10\n", p + RisultatoBinario("1010"), ""},
        {"255\n", p + RisultatoBinario("11111111"), ""},
        // Either side of each band of the digits' table: one, two, three and
        // four bytes of value.
        {"256\n", p + RisultatoBinario("100000000"), ""},
        {"300\n", p + RisultatoBinario("100101100"), ""},
        {"65535\n", p + RisultatoBinario(std::string(16, '1')), ""},
        {"65536\n", p + RisultatoBinario("1" + std::string(16, '0')), ""},
        {"70000\n", p + RisultatoBinario("10001000101110000"), ""},
        {"16777215\n", p + RisultatoBinario(std::string(24, '1')), ""},
        {"16777216\n", p + RisultatoBinario("1" + std::string(24, '0')), ""},
        {"20000000\n", p + RisultatoBinario("1001100010010110100000000"), ""},
        {"0010\n", p + RisultatoBinario("1010"), ""},
        {"+6\n", p + RisultatoBinario("110"), ""},
        {"536870912\n", p + RisultatoBinario("1" + std::string(29, '0')), ""},
        {"1073741823\n", p + RisultatoBinario(std::string(30, '1')), ""},
        {"\n\n  \t7\n", p + RisultatoBinario("111"), ""},
        {"7\r\n", p + RisultatoBinario("111"), ""},
    };
    for (const Caso& c : casi) {
        ProvaInOgniModo(DecimaleBinario, c);
    }
    // The count of digits comes from the count of leading zeros: each width
    // of value from its last to its first, on each side of each power of two.
    for (int bit = 1; bit < 30; ++bit) {
        const std::uint32_t potenza = std::uint32_t{1} << bit;
        ProvaInOgniModo(DecimaleBinario, {std::to_string(potenza - 1) + "\n",
                                          p + RisultatoBinario(std::string(bit, '1')), ""});
        ProvaInOgniModo(DecimaleBinario, {std::to_string(potenza) + "\n",
                                          p + RisultatoBinario("1" + std::string(bit, '0')), ""});
    }
}

TEST(DecimaleBinario, AsksAgainSilentlyForWhatItCannotConvert)
{
    const std::string p = domandaDecimale;
    const Caso casi[] = {
        {"1073741824\n5\n", p + p + RisultatoBinario("101"), ""},
        {"-1 5\n", p + p + RisultatoBinario("101"), ""},
        {"2147483647\n-2147483648\n1\n", p + p + p + RisultatoBinario("1"), ""},
        {"4294967306\n3\n", p + p + RisultatoBinario("11"), ""},
        {"abc 9\n5\n", p + p + RisultatoBinario("101"), ""},
        {"- 5\n6\n", p + p + RisultatoBinario("110"), ""},
        {"x\ny\n-\n4\n", p + p + p + p + RisultatoBinario("100"), ""},
    };
    for (const Caso& c : casi) {
        ProvaInOgniModo(DecimaleBinario, c);
    }
}

TEST(DecimaleBinario, RunsEndingOnEachSideOfTheEightDigitStep)
{
    // Runs of every length from 1 to 12, so that a number ends inside the
    // eight digits read at once, at their end, after each of the two taken
    // one at a time, and past them; those past nine digits start with zeros,
    // so that each is still in range. Each is ended by the bytes on each side
    // of the digits and by white space.
    const std::string p = domandaDecimale;
    for (std::size_t dim = 1; dim <= 12; ++dim) {
        const std::size_t zeri = dim > 9 ? dim - 9 : 0;
        const std::string cifre = std::string(zeri, '0') + std::string("963018452").substr(0, dim - zeri);
        const std::string binario = Binario(std::stoul(cifre));
        for (const std::string dopo : {"\n", " ", "\t", "\r\n", "/", ":"}) {
            const std::string resto = dopo == "/" || dopo == ":" ? dopo : "";
            ProvaInOgniModo(DecimaleBinario, {cifre + dopo + "\n", p + RisultatoBinario(binario), resto});
            // After a line that is not a number the next lies among the bytes at
            // hand, where the quick read takes it; the first is read the long way.
            ProvaInOgniModo(DecimaleBinario,
                            {"x\n" + cifre + dopo + "\n", p + p + RisultatoBinario(binario), resto});
        }
        // What the next line holds is left for the menu, whichever read took
        // the number and its line end.
        ProvaInOgniModo(DecimaleBinario, {cifre + "\n7\n", p + RisultatoBinario(binario), "7"});
        ProvaInOgniModo(DecimaleBinario, {"x\n" + cifre + "\n7\n", p + p + RisultatoBinario(binario), "7"});
    }
    // Out of range at ten digits and past them: asked again.
    for (const std::string troppo : {"1073741824", "9999999999", "10737418230", "999999999999"}) {
        ProvaInOgniModo(DecimaleBinario, {troppo + "\n5\n", p + p + RisultatoBinario("101"), ""});
        ProvaInOgniModo(DecimaleBinario, {troppo + ":\n5\n", p + p + p + RisultatoBinario("101"), ""});
        ProvaInOgniModo(DecimaleBinario, {"x\n" + troppo + "\n5\n", p + p + p + RisultatoBinario("101"), ""});
    }
}

TEST(DecimaleBinario, LeavesWhatFollowsTheNumberForTheMenu)
{
    const std::string p = domandaDecimale;
    const Caso casi[] = {
        {"5 7\n", p + RisultatoBinario("101"), "7"},
        {"12abc\n", p + RisultatoBinario("1100"), "abc"},
        {"5:\n", p + RisultatoBinario("101"), ":"},
        {"9/\n", p + RisultatoBinario("1001"), "/"},
    };
    for (const Caso& c : casi) {
        ProvaInOgniModo(DecimaleBinario, c);
    }
}

TEST(BinarioDecimale, ConvertsWordsOfUpToThirtyDigits)
{
    const std::string p = domandaBinario;
    const Caso casi[] = {
        {"0\n", p + RisultatoDecimale("0"), ""},
        {"1\n", p + RisultatoDecimale("1"), ""},
        {"101\n", p + RisultatoDecimale("5"), ""},
        {"0001\n", p + RisultatoDecimale("1"), ""},
        {"1010\r\n", p + RisultatoDecimale("10"), ""},
        {std::string(30, '1') + "\n", p + RisultatoDecimale("1073741823"), ""},
        {"1" + std::string(29, '0') + "\n", p + RisultatoDecimale("536870912"), ""},
        {std::string(30, '0') + "\n", p + RisultatoDecimale("0"), ""},
        {"\n  \n\t110\n", p + RisultatoDecimale("6"), ""},
        {"101 0\n", p + RisultatoDecimale("5"), "0"},
    };
    for (const Caso& c : casi) {
        ProvaInOgniModo(BinarioDecimale, c);
    }
}

// Runs a binary case as it stands, where the first word is read the long
// way, and again after a line dropped first, as the menu's line is, so that
// the word lies among the bytes at hand, where the quick read takes it.
void ProvaBinario(const Caso& c)
{
    ProvaInOgniModo(BinarioDecimale, c);
    ProvaInOgniModo(
        [] {
            if (ScartaRiga()) {
                BinarioDecimale();
            }
        },
        {"2\n" + c.ingresso, c.uscita, c.resto});
}

TEST(BinarioDecimale, WordsEndingAtEachPlaceOfAStep)
{
    // A word of every length, so that its end falls on each of the eight
    // places of a step of the scan, and each of the four parts of the sum is
    // filled to each width. The digits follow no pattern of eight, so a word
    // cut or run on gives another value; what follows the white space after
    // it must be left, not taken into the word.
    const std::string cifre = "110100111010001011100101011011";
    for (std::size_t dim = 1; dim <= cifre.size(); ++dim) {
        const std::string parola = cifre.substr(0, dim);
        const std::int64_t valore = Decimale(parola);
        for (const std::string dopo : {" ", "\t", "\n", "\r\n", "\v", "\f"}) {
            ProvaBinario(
                {parola + dopo + "1\n", domandaBinario + RisultatoDecimale(std::to_string(valore)), "1"});
        }
        // A word of the same length with its last digit, or its first, not a
        // binary one.
        std::string sbagliata = parola;
        sbagliata.back() = '2';
        ProvaBinario(
            {sbagliata + " 1\n", domandaBinario + erroreCifre + domandaBinario + RisultatoDecimale("1"), ""});
        sbagliata = parola;
        sbagliata.front() = '/';
        ProvaBinario(
            {sbagliata + " 1\n", domandaBinario + erroreCifre + domandaBinario + RisultatoDecimale("1"), ""});
    }
}

// The binary digits come from a table of the eight digits of each byte, of
// the value moved up to the top of 32 bits. Every power of two and the
// numbers beside it, so that the first digit falls at every place of each of
// the four bytes, and bytes of every kind around it; against the plain loop.
TEST(CifreBinarie, EveryPlaceOfEachByteAsThePlainLoop)
{
    std::vector<std::uint32_t> valori = {0, 0x55555555U, 0xAAAAAAAAU, 0x80000001U, 0x0F0F0F0FU, 1073741823};
    for (int bit = 0; bit < 32; ++bit) {
        const std::uint32_t potenza = std::uint32_t{1} << bit;
        for (const std::uint32_t v : {potenza - 1, potenza, potenza + 1, potenza | (potenza >> 1)}) {
            valori.push_back(v);
        }
    }
    valori.push_back(UINT32_MAX);
    for (const std::uint32_t v : valori) {
        char binario[32];
        const std::size_t cifre = CifreBinarie(v, binario);
        ASSERT_LE(cifre, sizeof binario) << "valore=" << v;
        EXPECT_EQ(std::string(binario, cifre), Binario(v)) << "valore=" << v;
    }
}

// The decimal digits come with no loop or branch on the value's size: their
// count from the count of bits, mended at each power of ten; the first two
// from the table of pairs, split off at 10^8; the other eight from halves of
// four, split at 10^4, then pairs. Each power of ten and of two with the
// values beside it, every count of 10^8 that 32 bits reach, and a digit's
// last value at each place before it turns over, so that every lane carries;
// 0, the largest converted and the largest of 32 bits; against the plain loop.
TEST(CifreDecimali, EveryBorderOfItsStepsAsThePlainLoop)
{
    std::vector<std::uint64_t> bordi = {1073741823, UINT32_MAX};
    for (std::uint64_t potenza = 1; potenza <= UINT32_MAX; potenza *= 10) {
        for (std::uint64_t cifra = 1; cifra <= 9; ++cifra) {
            bordi.push_back(cifra * potenza);
        }
    }
    for (int bit = 0; bit < 32; ++bit) {
        bordi.push_back(std::uint64_t{1} << bit);
    }
    for (std::uint64_t alte = 1; alte <= 42; ++alte) {
        bordi.push_back(alte * 100000000);
        bordi.push_back(alte * 100000000 + 12349999);
    }
    std::vector<std::uint32_t> valori = {0};
    for (const std::uint64_t bordo : bordi) {
        for (std::uint64_t v = bordo - 1; v <= std::min(bordo + 1, std::uint64_t{UINT32_MAX}); ++v) {
            valori.push_back(static_cast<std::uint32_t>(v));
        }
    }
    for (const std::uint32_t v : valori) {
        char decimale[16];
        const std::size_t cifre = CifreDecimali(v, decimale);
        ASSERT_LE(cifre, std::size_t{10}) << "valore=" << v;
        EXPECT_EQ(std::string(decimale, cifre), Decimali(v)) << "valore=" << v;
    }
}

// The word's value is summed in parts of eight characters, its last part
// moved up so that the bytes past the word fall off. A word of every length
// from 0 to 30, with bytes of every kind after it, and then with each of its
// characters in turn made one that differs from 0 or 1 in one bit; against
// the plain loop.
TEST(ValoreBinario, EveryLengthAndPlaceAsThePlainLoop)
{
    const std::string cifre = "110100111010001011100101011011";
    const char dopo[] = {'2', '0', '1', '\xb1', ' ', '\0', '/'};
    for (std::size_t dim = 0; dim <= cifre.size(); ++dim) {
        for (const char poi : dopo) {
            std::string parola = cifre.substr(0, dim);
            char byte[32];
            for (std::size_t k = 0; k < sizeof byte; ++k) {
                byte[k] = k < dim ? parola[k] : poi;
            }
            std::uint32_t valore = 0;
            EXPECT_TRUE(ValoreBinario(byte, dim, valore)) << "parola=" << parola << " poi=" << int{poi};
            EXPECT_EQ(valore, Decimale(parola)) << "parola=" << parola << " poi=" << int{poi};
            for (std::size_t dove = 0; dove < dim; ++dove) {
                for (int bit = 1; bit < 8; ++bit) {
                    const char giusto = byte[dove];
                    byte[dove] = static_cast<char>(giusto ^ (1 << bit));
                    EXPECT_FALSE(ValoreBinario(byte, dim, valore))
                        << "parola=" << parola << " dove=" << dove << " bit=" << bit << " poi=" << int{poi};
                    byte[dove] = giusto;
                }
            }
        }
    }
}

TEST(BinarioDecimale, RefusesLongWordsFirstThenOtherDigits)
{
    const std::string p = domandaBinario;
    const Caso casi[] = {
        {std::string(31, '1') + "\n1\n", p + erroreLunghezza + p + RisultatoDecimale("1"), ""},
        {std::string(31, 'a') + "\n1\n", p + erroreLunghezza + p + RisultatoDecimale("1"), ""},
        {std::string(32, '1') + " 1\n", p + erroreLunghezza + p + RisultatoDecimale("1"), ""},
        {std::string(33, '0') + "\t1\n", p + erroreLunghezza + p + RisultatoDecimale("1"), ""},
        {"10\x01 1\n", p + erroreCifre + p + RisultatoDecimale("1"), ""},
        {"1! 1\n", p + erroreCifre + p + RisultatoDecimale("1"), ""},
        {"1\x1f 1\n", p + erroreCifre + p + RisultatoDecimale("1"), ""},
        {std::string(1000000, '0') + "\n11\n", p + erroreLunghezza + p + RisultatoDecimale("3"), ""},
        {"12\n102\nabc\n-1\n1\n",
         p + erroreCifre + p + erroreCifre + p + erroreCifre + p + erroreCifre + p + RisultatoDecimale("1"),
         ""},
        {"5" + std::string(29, '0') + "\n0\n", p + erroreCifre + p + RisultatoDecimale("0"), ""},
        {std::string(30, '9') + " 1\n", p + erroreCifre + p + RisultatoDecimale("1"), ""},
        {std::string("1\0"
                     "1 1\n",
                     6),
         p + erroreCifre + p + RisultatoDecimale("1"), ""},
        {"1\xb1 10\n", p + erroreCifre + p + RisultatoDecimale("2"), ""},
        {"1/ 0: 1\n", p + erroreCifre + p + erroreCifre + p + RisultatoDecimale("1"), ""},
    };
    for (const Caso& c : casi) {
        ProvaBinario(c);
    }
}

TEST(Conversioni, StopWhenTheInputEnds)
{
    struct Fine {
        void (*conversione)();
        std::string ingresso;
        std::string uscita;
    };
    const std::string d = domandaDecimale;
    const std::string b = domandaBinario;
    const Fine casi[] = {
        {DecimaleBinario, "", d + "\n"},
        {DecimaleBinario, "  \n", d + "\n"},
        {DecimaleBinario, "-1", d + d + "\n"},
        {DecimaleBinario, "abc", d + d + "\n"},
        {BinarioDecimale, "", b + "\n"},
        {BinarioDecimale, std::string(40, '1'), b + erroreLunghezza + b + "\n"},
        {BinarioDecimale, "2 \n", b + erroreCifre + b + "\n"},
    };
    for (const auto& [c, modo] : InOgniModo(casi)) {
        const Esito e = Esegui(c.ingresso, c.conversione, modo);
        EXPECT_TRUE(e.interrotta) << "ingresso=" << c.ingresso << Descrivi(modo);
        EXPECT_EQ(Differenza(e.uscita, c.uscita), "") << "ingresso=" << c.ingresso << Descrivi(modo);
    }
}

TEST(Menu, TheLineAfterTheChoiceIsReadNext)
{
    // The read of a choice, inline or not, leaves the line end after it, which
    // the line's drop takes; the next line then gives the next number.
    for (const std::string prima : {"", "x\n", "x\n\n"}) {
        for (const std::string scelta : {"1", "12", "123", "1 9"}) {
            const std::string ingresso = prima + scelta + "\n7\n";
            for (const Modo& modo : Modi()) {
                std::int32_t dopo = 99;
                Esegui(
                    ingresso,
                    [&] {
                        if (!prima.empty() && !ScartaRiga()) {
                            return;
                        }
                        (void)Menu();
                        if (ScartaRiga() && !LeggiNumero(dopo)) {
                            dopo = -1;
                        }
                    },
                    modo);
                EXPECT_EQ(dopo, 7) << "ingresso=" << ingresso << Descrivi(modo);
            }
        }
    }
}

TEST(Menu, ReturnsTheNumberAsRead)
{
    struct CasoMenu {
        std::string ingresso;
        std::int32_t scelta;
    };
    const CasoMenu casi[] = {
        {"1\n", 1},
        {"\n\n   2\n", 2},
        {"00\n", 0},
        {"+0\n", 0},
        {"-0\n", 0},
        {"01\n", 1},
        {"+1\n", 1},
        {"3\n", 3},
        {"-1\n", -1},
        {"1 42\n", 1},
        {"4294967297\n", INT32_MAX},
        {"1/\n", 1},
        {"2:\n", 2},
        {"/0\n", -1},
        {"abc\n", -1},
        {"+\n", -1},
        {"12\n", 12},
        {"99\n", 99},
        {"123\n", 123},
        {"12 7\n", 12},
        {"1a\n", 1},
        {"12a\n", 12},
        {"\n\n12\n", 12},
    };
    for (const auto& [c, modo] : InOgniModo(casi)) {
        std::int32_t scelta = 99;
        const Esito e = Esegui(
            c.ingresso, [&] { scelta = Menu(); }, modo);
        EXPECT_EQ(scelta, c.scelta) << "ingresso=" << c.ingresso << Descrivi(modo);
        EXPECT_EQ(Differenza(e.uscita, menu), "") << "ingresso=" << c.ingresso << Descrivi(modo);
        // After a line dropped first, as the menu's line is, and after the
        // line end that a conversion leaves, the choice lies among the bytes
        // at hand, where the inline read takes one digit, and the eight-digit
        // step any other run.
        for (const std::string prima : {"x\n", "x\n\n"}) {
            scelta = 99;
            const Esito dopo = Esegui(
                prima + c.ingresso,
                [&] {
                    if (ScartaRiga()) {
                        scelta = Menu();
                    }
                },
                modo);
            EXPECT_EQ(scelta, c.scelta) << "ingresso=" << prima + c.ingresso << Descrivi(modo);
            EXPECT_EQ(Differenza(dopo.uscita, menu), "")
                << "ingresso=" << prima + c.ingresso << Descrivi(modo);
        }
    }
}

} // namespace
