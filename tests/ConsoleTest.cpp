#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "Banco.h"
#include "Console.h"
#include "Memoria.h"
#include "OttoAllaVolta.h"
#include "Sistema.h"
#include "Testi.h"

namespace {

using std::string_literals::operator""s;

TEST(LeggiNumero, ReadsSignsSaturatesAndLeavesTheRest)
{
    struct Caso {
        std::string ingresso;
        bool letto;
        std::int32_t numero;
        bool interrotta;
        std::string resto;
    };
    const Caso casi[] = {
        {"42", true, 42, false, ""},
        {" \t\r\n\v\f42 x", true, 42, false, "x"},
        {"12abc", true, 12, false, "abc"},
        {"+7a", true, 7, false, "a"},
        {"-0", true, 0, false, ""},
        {"007\r\n", true, 7, false, ""},
        {"-15 3", true, -15, false, "3"},
        {"5:", true, 5, false, ":"},
        {"1/", true, 1, false, "/"},
        {"09:", true, 9, false, ":"},
        {"/1", false, 0, false, "/1"},
        {":1", false, 0, false, ":1"},
        {"-/1", false, 0, false, "/1"},
        {"+:", false, 0, false, ":"},
        {"2147483647", true, 2147483647, false, ""},
        {"2147483648", true, 2147483647, false, ""},
        {"4294967297", true, 2147483647, false, ""},
        {"99999999999999999999999999999999 1", true, 2147483647, false, "1"},
        // A run of any length is summed in place, held at the bound digit by
        // digit, so that no sum wraps: 2^64 + 5 must not read as 5, nor a
        // run of nineteen or twenty digits, the most a 64-bit sum could hold
        // and the first it could not, as anything but its value.
        {"0000000000000000005 x", true, 5, false, "x"},
        {"00000000000000000005 x", true, 5, false, "x"},
        {"9999999999999999999 x", true, 2147483647, false, "x"},
        {"18446744073709551621 x", true, 2147483647, false, "x"},
        {"-18446744073709551621 x", true, INT32_MIN, false, "x"},
        {"-2147483648", true, INT32_MIN, false, ""},
        {"-2147483649", true, INT32_MIN, false, ""},
        {"-4294967306", true, INT32_MIN, false, ""},
        {"- 5", false, 0, false, "5"},
        {"+x", false, 0, false, "x"},
        {"--5", false, 0, false, "-5"},
        {"-", false, 0, false, ""},
        {"abc", false, 0, false, "abc"},
        {"\x80"
         "1",
         false, 0, false,
         "\x80"
         "1"},
        {"\0"
         "1"s,
         false, 0, false,
         "\0"
         "1"s},
        {"", false, 0, true, ""},
        {" \r\n\n\t", false, 0, true, ""},
    };
    for (const auto& [c, modo] : InOgniModo(casi)) {
        bool letto = false;
        std::int32_t numero = 0;
        const Esito e = Esegui(
            c.ingresso, [&] { letto = LeggiNumero(numero); }, modo);
        EXPECT_EQ(letto, c.letto) << "ingresso=" << c.ingresso << Descrivi(modo);
        if (c.letto) {
            EXPECT_EQ(numero, c.numero) << "ingresso=" << c.ingresso << Descrivi(modo);
        }
        EXPECT_EQ(e.interrotta, c.interrotta) << "ingresso=" << c.ingresso << Descrivi(modo);
        EXPECT_EQ(e.resto, c.resto) << "ingresso=" << c.ingresso << Descrivi(modo);
    }
}

TEST(LeggiNumero, AChoiceAfterTheLineBefore)
{
    // A digit and the line end, after at most one line end, are taken at
    // once where they lie at hand; around them every other start and end
    // goes the long way. A line read and dropped first brings them to hand.
    struct Caso {
        std::string ingresso;
        bool letto;
        std::int32_t numero;
        std::string resto;
    };
    const Caso casi[] = {
        {"1\n2", true, 1, "2"},
        {"\n1\n2", true, 1, "2"},
        {"\n\n1\n2", true, 1, "2"},
        {"\r\n1\n2", true, 1, "2"},
        {" 1\n2", true, 1, "2"},
        {"\n 1\n2", true, 1, "2"},
        {"\n1\r\n2", true, 1, "2"},
        {"\n1 \n2", true, 1, "2"},
        {"\n12\n3", true, 12, "3"},
        {"\n123\n4", true, 123, "4"},
        {"\n9\n", true, 9, ""},
        {"\n0\n", true, 0, ""},
        {"\n1", true, 1, ""},
        {"\n1\0\n"s, true, 1, "\0"s},
        {"\n/\n", false, 0, "/"},
        {"\n:\n", false, 0, ":"},
        {"\n-1\n", true, -1, ""},
        {"\n+1\n", true, 1, ""},
        // Only a line end is skipped at once; the bytes beside it are not.
        {"\x01"
         "1\n2",
         false, 0,
         "\x01"
         "1"},
        {"\t1\n2", true, 1, "2"},
        {"\v1\n2", true, 1, "2"},
        {"\f\n1\n2", true, 1, "2"},
    };
    for (const auto& [c, modo] : InOgniModo(casi)) {
        bool letto = false;
        std::int32_t numero = -7;
        const Esito e = Esegui(
            "5\n" + c.ingresso,
            [&] {
                std::int32_t prima = 0;
                if (LeggiNumero(prima) && prima == 5) {
                    ScartaRiga();
                    letto = LeggiNumero(numero);
                }
            },
            modo);
        EXPECT_EQ(letto, c.letto) << "ingresso=" << c.ingresso << Descrivi(modo);
        if (c.letto) {
            EXPECT_EQ(numero, c.numero) << "ingresso=" << c.ingresso << Descrivi(modo);
        }
        EXPECT_FALSE(e.interrotta) << "ingresso=" << c.ingresso << Descrivi(modo);
        EXPECT_EQ(e.resto, c.resto) << "ingresso=" << c.ingresso << Descrivi(modo);
    }
}

TEST(LeggiNumero, RunsOfEveryLengthAroundTheEightDigitStep)
{
    // The first eight digits of a run are taken in one step when all eight
    // are digits, the rest one at a time, held at the bound. Runs of 1 to 22
    // digits, each ended by a byte just outside the digits, by one that
    // differs from a digit only in its top bit, and by the end; the value
    // from a plain sum that saturates.
    const char dopo[] = {'/', ':', ' ', '\xb0', '\xb9', '\x7f', '\0'};
    std::vector<std::pair<std::string, std::string>> casi;
    for (std::size_t quante = 1; quante <= 22; ++quante) {
        for (const std::size_t primo : {std::size_t{0}, std::size_t{3}}) {
            std::string cifre;
            for (std::size_t k = 0; k < quante; ++k) {
                cifre += static_cast<char>('0' + (k < primo ? 0 : (k * 7 + 9) % 10));
            }
            for (const char c : dopo) {
                // The blank keeps a run read too far from the end of the
                // bytes at hand, where the long way would set it right.
                casi.emplace_back(cifre, std::string(1, c) + "5 9");
            }
            casi.emplace_back(cifre, "");
        }
    }
    for (const Modo& modo : Modi()) {
        for (const auto& [cifre, coda] : casi) {
            std::uint64_t atteso = 0;
            for (const char c : cifre) {
                atteso =
                    std::min<std::uint64_t>(atteso * 10 + static_cast<std::uint64_t>(c - '0'), INT32_MAX);
            }
            bool letto = false;
            std::int32_t numero = -1;
            const Esito e = Esegui(
                cifre + coda, [&] { letto = LeggiNumero(numero); }, modo);
            const std::string prova =
                cifre + " then " + std::to_string(coda.empty() ? -1 : coda[0]) + Descrivi(modo);
            EXPECT_TRUE(letto) << "ingresso=" << prova;
            EXPECT_EQ(static_cast<std::uint64_t>(numero), atteso) << "ingresso=" << prova;
            const std::string resto = coda.empty() ? "" : coda[0] == ' ' ? "5" : coda.substr(0, 2);
            EXPECT_EQ(e.resto, resto) << "ingresso=" << prova;
        }
    }
}

// The decimal reader's eight-digit step, on its own: runs of 0 to 22 digits,
// so that a run ends at each place of the step, at its end and past it, and
// beyond where a sum would wrap; each ended by the bytes just outside the
// digits, by ones that differ from a digit in their top bit alone, by white
// space and by the mark. Where the run ends and its value, held at the
// bound, against a plain sum.
TEST(FineCifre, EndsAtTheFirstByteThatIsNoDigit)
{
    const char dopo[] = {'/', ':', ' ', '\n', '\xb0', '\xb9', '\x7f', '\x80', '\xff', '\0'};
    for (std::size_t quante = 0; quante <= 22; ++quante) {
        for (const char fine : dopo) {
            char byte[40] = {};
            std::uint64_t atteso = 0;
            for (std::size_t k = 0; k < quante; ++k) {
                byte[k] = static_cast<char>('0' + (k * 7 + 9) % 10);
                atteso = std::min<std::uint64_t>(atteso * 10 + static_cast<std::uint64_t>(byte[k] - '0'),
                                                 INT32_MAX);
            }
            byte[quante] = fine;
            std::uint64_t valore = 99;
            const char* const fermo = console::FineCifre(byte, valore);
            EXPECT_EQ(fermo - byte, static_cast<std::ptrdiff_t>(quante)) << quante << " then " << int{fine};
            if (quante > 0) {
                EXPECT_EQ(valore, atteso) << quante << " then " << int{fine};
            }
        }
    }
}

TEST(LeggiParola, KeepsWhatFitsAndCountsOneMore)
{
    struct Caso {
        std::string ingresso;
        std::size_t lunghezza;
        std::string tenuta;
        std::string resto;
    };
    const Caso casi[] = {
        {"101", 3, "101", ""},
        {"\r\n  101 0", 3, "101", "0"},
        {"ab\tcd", 2, "ab", "cd"},
        {"1234\n", 4, "1234", ""},
        {"12345 x", 5, "1234", "x"},
        {std::string(100000, '1') + "\n7", 5, "1111", "7"},
        {"1\0\xff"s, 3, "1\0\xff"s, ""},
        {"ab\x01"
         "c d",
         4,
         "ab\x01"
         "c",
         "d"},
        {"!\x7f\x80\xa0\xa1\xff~ x", 5, "!\x7f\x80\xa0", "x"},
        {"\x1f\x21\x20x", 2, "\x1f!", "x"},
    };
    for (const auto& [c, modo] : InOgniModo(casi)) {
        char parola[4];
        std::size_t lunghezza = 0;
        bool letta = false;
        std::string tenuta;
        // What is kept may lie in the input, and is taken before the next read.
        const Esito e = Esegui(
            c.ingresso,
            [&] {
                const char* const dove = LeggiParola(parola, lunghezza);
                letta = dove != nullptr;
                if (letta) {
                    tenuta.assign(dove, std::min(lunghezza, sizeof parola));
                }
            },
            modo);
        const std::string prova = c.ingresso.substr(0, 40) + Descrivi(modo);
        EXPECT_TRUE(letta) << "ingresso=" << prova;
        EXPECT_EQ(lunghezza, c.lunghezza) << "ingresso=" << prova;
        EXPECT_EQ(tenuta, c.tenuta.substr(0, 4)) << "ingresso=" << prova;
        EXPECT_EQ(e.resto, c.resto) << "ingresso=" << prova;
    }
}

TEST(LeggiParola, FindsNothingAtTheEnd)
{
    const std::string casi[] = {"", "  \n\r\n"};
    for (const auto& [ingresso, modo] : InOgniModo(casi)) {
        char parola[4];
        std::size_t lunghezza = 9;
        bool letta = true;
        const Esito e = Esegui(
            ingresso, [&] { letta = LeggiParola(parola, lunghezza) != nullptr; }, modo);
        EXPECT_FALSE(letta) << Descrivi(modo);
        EXPECT_EQ(lunghezza, 0U) << Descrivi(modo);
        EXPECT_TRUE(e.interrotta) << Descrivi(modo);
        EXPECT_EQ(e.uscita, "\n") << "a read cut short ends the line" << Descrivi(modo);
    }
}

TEST(ScartaRiga, DropsUpToAndIncludingTheLineEnd)
{
    struct Caso {
        std::string ingresso;
        std::string resto;
    };
    const Caso casi[] = {
        {"abc\ndef", "def"},
        {"\nabc", "abc"},
        {"abc\r\n\n x", "x"},
        {std::string(200000, 'z') + "\nfine", "fine"},
        {"abc", ""},
        {"", ""},
        // Bytes at or just above the line end that are not it.
        {"\tx\nabc", "abc"},
        {"\x01x\nabc", "abc"},
        {"\0x\nabc"s, "abc"},
        {"\vx\nabc", "abc"},
        {"\rx\nabc", "abc"},
        {" \nabc", "abc"},
    };
    // Each row also right after a number, as the line of a choice is
    // dropped: its first byte is then the very next one.
    for (const auto& [c, modo] : InOgniModo(casi)) {
        for (const bool dopoNumero : {false, true}) {
            bool avanti = false;
            bool interrotta = true;
            const Esito e = Esegui(
                dopoNumero ? "7" + c.ingresso : c.ingresso,
                [dopoNumero, &avanti, &interrotta] {
                    std::int32_t numero = 0;
                    if (dopoNumero && !LeggiNumero(numero)) {
                        return;
                    }
                    avanti = ScartaRiga();
                    interrotta = Interrotta();
                },
                modo);
            EXPECT_EQ(e.resto, c.resto) << "ingresso=" << c.ingresso.substr(0, 40) << Descrivi(modo)
                                        << (dopoNumero ? " after a number" : "");
            EXPECT_EQ(avanti, !interrotta) << "ingresso=" << c.ingresso.substr(0, 40) << Descrivi(modo)
                                           << (dopoNumero ? " after a number" : "");
        }
    }
}

TEST(Scrivi, WritesThatStraddleTheBufferEndComeOutWhole)
{
    // The output buffer holds 64 KiB, and a short write may go 512 bytes past
    // its end before the full buffer goes out. A text, decimal digits, which
    // copy 16 bytes to write 10, binary digits, which copy 32 to write 30,
    // the same between two texts, a decimal answer in its frame, and bytes of
    // just within the margin and just beyond it follow one another; each of
    // them starts at every place from a few bytes more than it copies before
    // the buffer's end to just after it.
    const std::size_t capienza = 1 << 16;
    const std::string testo = "\n** Il numero binario e': 101010101010101010101010101010 **\n\n";
    char cifre[32];
    for (std::size_t k = 0; k < sizeof cifre; ++k) {
        cifre[k] = static_cast<char>(k < 30 ? '0' + (k * 7 % 3 == 0) : '#');
    }
    const char decimale[16] = {'2', '1', '4', '7', '4', '8', '3', '6',
                               '4', '7', '#', '#', '#', '#', '#', '#'};
    const std::size_t lunghezze[] = {511, 512, 513, 514, 600};
    std::string lunghi[5];
    for (std::size_t k = 0; k < 5; ++k) {
        for (std::size_t i = 0; i < lunghezze[k]; ++i) {
            lunghi[k] += static_cast<char>('A' + (i + k) % 26);
        }
    }
    const std::string scritte = "** Programma di conversione di base **\n\n" + testo + "2147483647" +
                                std::string(cifre, 30) + "!" + "<" + std::string(cifre, 29) + ">" + "[2]" +
                                "** Il numero decimale e': 2147483647 **" + lunghi[0] + lunghi[1] +
                                lunghi[2] + lunghi[3] + lunghi[4];
    for (std::size_t prima = capienza - scritte.size() - 2; prima <= capienza + 2; ++prima) {
        std::string riempito(prima, '.');
        for (std::size_t k = 0; k < prima; k += 997) {
            riempito[k] = static_cast<char>('a' + k % 26);
        }
        const Esito e = Esegui("x", [&] {
            console::ScriviByte(riempito.data(), riempito.size());
            Scrivi("** Programma di conversione di base **\n\n"_testo);
            console::ScriviByte(testo.data(), testo.size());
            ScriviTra<sizeof decimale>(""_testo, decimale, 10, ""_testo);
            ScriviTra<sizeof cifre>(""_testo, cifre, 30, ""_testo);
            Scrivi("!"_testo);
            ScriviTra<sizeof cifre>("<"_testo, cifre, 29, ">"_testo);
            ScriviTra<sizeof decimale>("["_testo, decimale, 1, "]"_testo);
            ScriviTra<sizeof decimale>("** Il numero decimale e': "_testo, decimale, 10, " **"_testo);
            for (const std::string& lungo : lunghi) {
                console::ScriviByte(lungo.data(), lungo.size());
            }
        });
        ASSERT_EQ(e.uscita.size(), prima + scritte.size()) << "prima=" << prima;
        EXPECT_EQ(Differenza(e.uscita, riempito + scritte), "") << "prima=" << prima;
    }
}

TEST(Scrivi, TextsTooLongForTheMarginGoTheLongWay)
{
    // A frame around a copy that would not fit the margin is written piece
    // by piece; so is a literal longer than the margin. Each would run past
    // the margin were it copied whole when the buffer is all but full, which
    // the sanitizer build catches.
#define DIECI "0123456789"
#define CENTO DIECI DIECI DIECI DIECI DIECI DIECI DIECI DIECI DIECI DIECI
#define QUARANTA DIECI DIECI DIECI DIECI
    const std::string cento = CENTO;
    char cifre[8] = {'1', '0', '1', '1', '#', '#', '#', '#'};
    const char decimale[16] = {'1', '0', '7', '3', '7', '4', '1', '8',
                               '2', '3', '#', '#', '#', '#', '#', '#'};
    for (const std::size_t prima :
         {std::size_t{0}, std::size_t{(1 << 16) - 300}, std::size_t{(1 << 16) - 1}}) {
        const std::string riempito(prima, '.');
        const Esito e = Esegui("x", [&] {
            console::ScriviByte(riempito.data(), riempito.size());
            ScriviTra<sizeof cifre>(CENTO CENTO CENTO ""_testo, cifre, 4, CENTO CENTO CENTO ""_testo);
            Scrivi(CENTO CENTO CENTO CENTO CENTO CENTO ""_testo);
        });
        const std::string trecento = cento + cento + cento;
        EXPECT_EQ(Differenza(e.uscita, riempito + trecento + "1011" + trecento + trecento + trecento), "")
            << "prima=" << prima;
        // A frame and its copy of just the margin go as one copy; a byte more
        // goes the long way.
        const Esito bordo = Esegui("x", [&] {
            console::ScriviByte(riempito.data(), riempito.size());
            ScriviTra<sizeof decimale>(CENTO CENTO QUARANTA "01234567"_testo, decimale, 10,
                                       CENTO CENTO QUARANTA "01234567"_testo);
            ScriviTra<sizeof decimale>(CENTO CENTO QUARANTA "01234567"_testo, decimale, 10,
                                       CENTO CENTO QUARANTA "012345678"_testo);
        });
        const std::string lato = cento + cento + cento.substr(0, 40) + "01234567";
        EXPECT_EQ(Differenza(bordo.uscita,
                             riempito + lato + "1073741823" + lato + lato + "1073741823" + lato + "8"),
                  "")
            << "prima=" << prima;
    }
#undef QUARANTA
#undef CENTO
#undef DIECI
}

// The bytes below a bound, marked eight at a time, for both bounds that the
// console uses: 1, the zero bytes, and the blank and below. A first byte
// below the bound at each place of the eight, after bytes that are not below
// it: the bound itself, the byte after it, and those that differ from them
// or from the bytes below in the top bit alone. And eight bytes with none
// below, where nothing is marked.
template <unsigned soglia>
void ProvaSegnaSotto()
{
    const unsigned fuori[] = {soglia, soglia + 1, 0x7f, 0x80, 0x80 + soglia - 1, 0x80 + soglia, 0xff};
    const unsigned sotto[] = {0, soglia - 1};
    for (const unsigned altro : fuori) {
        char byte[8];
        std::fill(std::begin(byte), std::end(byte), static_cast<char>(altro));
        EXPECT_EQ(SegnaSotto<soglia>(OttoByte(byte)), 0U) << "below " << soglia << ": none among " << altro;
        for (std::size_t dove = 0; dove < sizeof byte; ++dove) {
            for (const unsigned primo : sotto) {
                byte[dove] = static_cast<char>(primo);
                const std::uint64_t segni = SegnaSotto<soglia>(OttoByte(byte));
                const std::string prova = "below " + std::to_string(soglia) + ": " + std::to_string(primo) +
                                          " at " + std::to_string(dove) + " among " + std::to_string(altro);
                EXPECT_EQ(segni & ~0x8080808080808080U, 0U) << prova;
                ASSERT_NE(segni, 0U) << prova;
                EXPECT_EQ(PrimoSegnato(segni), dove) << prova;
            }
            byte[dove] = static_cast<char>(altro);
        }
    }
}

TEST(SegnaSotto, MarksTheFirstByteBelowTheBoundAtEachPlace)
{
    ProvaSegnaSotto<1>();
    ProvaSegnaSotto<' ' + 1>();
}

TEST(PrimoCtrlZ, FindsTheFirstAtEachPlaceOfAStep)
{
    // Eight bytes a step, then the last few one by one: a Ctrl-Z at every
    // place of the first three steps and of a tail of each length, beside the
    // bytes that differ from it in one bit, each of them at every place of a
    // step in turn, and past the bytes at hand, where it is none.
    const char vicini[8] = {'\x19', '\x1b', '\x1e', '\x0a', '\x3a', '\x9a', '\x00', '\xff'};
    for (std::size_t giro = 0; giro < 8; ++giro) {
        const auto vicino = [&vicini, giro](std::size_t k) { return vicini[(k + giro) % 8]; };
        for (std::size_t quanti = 1; quanti <= 24; ++quanti) {
            char byte[32 + 8];
            for (std::size_t k = 0; k < sizeof byte; ++k) {
                byte[k] = vicino(k);
            }
            EXPECT_EQ(PrimoCtrlZ(byte, quanti), quanti) << "none among " << quanti << ", turn " << giro;
            // A Ctrl-Z past them, where an eight-byte step from their last would read.
            for (std::size_t oltre = quanti; oltre < quanti + 8; ++oltre) {
                byte[oltre] = '\x1a';
                EXPECT_EQ(PrimoCtrlZ(byte, quanti), quanti)
                    << "at " << oltre << " past " << quanti << ", turn " << giro;
                byte[oltre] = vicino(oltre);
            }
            for (std::size_t dove = 0; dove < quanti; ++dove) {
                byte[dove] = '\x1a';
                if (dove + 1 < quanti) {
                    byte[dove + 1] = '\x1a';
                }
                EXPECT_EQ(PrimoCtrlZ(byte, quanti), dove)
                    << "at " << dove << " of " << quanti << ", turn " << giro;
                byte[dove] = vicino(dove);
                if (dove + 1 < quanti) {
                    byte[dove + 1] = vicino(dove + 1);
                }
            }
        }
    }
}

TEST(Console, FlushesBeforeWaitingAndOnlyThen)
{
    Memoria memoria("1 2 3 4 5 6 7 8 9\n");
    Collega(memoria.canale());
    for (int k = 1; k <= 9; ++k) {
        Scrivi("Scelta: "_testo);
        std::int32_t numero = 0;
        ASSERT_TRUE(LeggiNumero(numero));
        EXPECT_EQ(numero, k);
    }
    EXPECT_EQ(memoria.scritture, 0) << "the prompts answered from input at hand wait in the buffer";
    Scrivi("Scelta: "_testo);
    std::int32_t numero = 0;
    EXPECT_FALSE(LeggiNumero(numero));
    std::string prompt;
    for (int k = 0; k < 10; ++k) {
        prompt += "Scelta: ";
    }
    EXPECT_EQ(memoria.vistoAllAttesa, prompt) << "all of it is out before the read that may wait";
    EXPECT_EQ(memoria.scritture, 1);
    EXPECT_EQ(Chiudi(0), 0);
    EXPECT_EQ(memoria.uscita, prompt + "\n");
    EXPECT_EQ(memoria.chiusure, 1);
}

TEST(Console, PromptIsOutBeforeTheReadWaits)
{
    Memoria memoria("");
    Collega(memoria.canale());
    Scrivi("Scelta: "_testo);
    std::int32_t numero = 0;
    EXPECT_FALSE(LeggiNumero(numero));
    EXPECT_EQ(memoria.vistoAllAttesa, "Scelta: ");
}

TEST(Console, FailedWriteStopsTheDialogue)
{
    Memoria memoria("1\n2\n3\n", Memoria::mai, Memoria::mai, 0);
    Collega(memoria.canale());
    const std::string pieno(1 << 16, 'x');
    console::ScriviByte(pieno.data(), pieno.size());
    std::int32_t numero = 0;
    EXPECT_FALSE(LeggiNumero(numero)) << "no read after output was lost";
    EXPECT_TRUE(Interrotta());
    console::ScriviByte(std::string(200000, 'x').c_str(), 200000);
    EXPECT_EQ(memoria.scritture, 1) << "nothing more is tried after a failed write";
    EXPECT_EQ(Chiudi(0), 2);
}

TEST(Console, FailedWriteOfAFullBufferIsReported)
{
    Memoria memoria("", Memoria::mai, Memoria::mai, 0);
    Collega(memoria.canale());
    const std::string lungo(300000, 'x');
    console::ScriviByte(lungo.c_str(), lungo.size());
    EXPECT_TRUE(Interrotta());
    EXPECT_EQ(Chiudi(1), 2);
}

} // namespace
