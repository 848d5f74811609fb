// Drives the program on a pseudo-terminal, as a person at a console: each
// prompt must be on the screen before anything is typed.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "Attesa.h"
#include "Programma.h"

namespace {

class Terminale : public ::testing::Test {
protected:
    void SetUp() override
    {
        padrone_ = posix_openpt(O_RDWR | O_NOCTTY);
        ASSERT_GE(padrone_, 0);
        ASSERT_EQ(grantpt(padrone_), 0);
        ASSERT_EQ(unlockpt(padrone_), 0);
        const std::string servo = ptsname(padrone_);
        figlio_ = fork();
        ASSERT_GE(figlio_, 0);
        if (figlio_ == 0) {
            setsid();
            const int fd = open(servo.c_str(), O_RDWR);
            if (fd < 0) {
                _exit(127);
            }
            dup2(fd, 0);
            dup2(fd, 1);
            close(fd);
            close(padrone_);
            const std::string comando = Prima() + "exec " + Programma();
            execl("/bin/sh", "sh", "-c", comando.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
    }

    void TearDown() override
    {
        if (figlio_ > 0 && !finito_) {
            kill(figlio_, SIGKILL);
            waitpid(figlio_, nullptr, 0);
        }
        if (padrone_ >= 0) {
            close(padrone_);
        }
    }

    // What the shell does before it starts the program.
    virtual std::string Prima() const { return ""; }

    // Reads the screen until it ends with `fine`, for at most ten seconds.
    bool Attendi(const std::string& fine) { return AttendiFine(padrone_, fine, schermo_, true); }

    void Digita(const std::string& testo)
    {
        ASSERT_EQ(write(padrone_, testo.data(), testo.size()), static_cast<ssize_t>(testo.size()));
    }

    // How the program ended, waiting at most ten seconds.
    Fine Termina()
    {
        const Fine fine = AttendiStato(figlio_);
        finito_ = fine.come != Fine::Come::scaduto;
        return fine;
    }

    int padrone_ = -1;
    pid_t figlio_ = -1;
    bool finito_ = false;
    std::string schermo_;
};

TEST_F(Terminale, EachPromptArrivesBeforeTheAnswer)
{
    const std::string pagina = "** Programma di conversione di base **\n"
                               "\n"
                               "1) Conversione decimale -> binario\n"
                               "2) Conversione binario -> decimale\n"
                               "0) Esci\n"
                               "Scelta: ";
    ASSERT_TRUE(Attendi(pagina)) << "screen=" << schermo_;
    Digita("1\n");
    ASSERT_TRUE(Attendi("Numero decimale da convertire: ")) << "screen=" << schermo_;
    Digita("10\n");
    ASSERT_TRUE(Attendi("Scelta: ")) << "screen=" << schermo_;
    Digita("2\n");
    ASSERT_TRUE(Attendi("Numero binario da convertire: ")) << "screen=" << schermo_;
    Digita("1010\n");
    ASSERT_TRUE(Attendi("Scelta: ")) << "screen=" << schermo_;
    Digita("0\n");
    ASSERT_TRUE(Attendi("0\n")) << "screen=" << schermo_;
    EXPECT_EQ(Termina(), Uscita(0));
    EXPECT_EQ(schermo_, pagina +
                            "1\n"
                            "Numero decimale da convertire: 10\n"
                            "\n"
                            "** Il numero binario e': 1010 **\n"
                            "\n" +
                            pagina +
                            "2\n"
                            "Numero binario da convertire: 1010\n"
                            "\n"
                            "** Il numero decimale e': 10 **\n"
                            "\n" +
                            pagina + "0\n");
}

TEST_F(Terminale, EndOfInputAtTheMenuEndsTheLine)
{
    ASSERT_TRUE(Attendi("Scelta: "));
    Digita("\x04");
    ASSERT_TRUE(Attendi("Scelta: \n")) << "screen=" << schermo_;
    EXPECT_EQ(Termina(), Uscita(0));
}

TEST_F(Terminale, EndOfInputStaysTheEnd)
{
    // A sign, then Ctrl-D: the sign goes through without a line end. Ctrl-D
    // again: the terminal says the input ended, and it is not asked again.
    const std::string domanda = "Numero decimale da convertire: ";
    ASSERT_TRUE(Attendi("Scelta: "));
    Digita("1\n");
    ASSERT_TRUE(Attendi(domanda)) << "screen=" << schermo_;
    Digita("-\x04");
    ASSERT_TRUE(Attendi(domanda + "-")) << "screen=" << schermo_;
    usleep(50000);
    Digita("\x04");
    ASSERT_TRUE(Attendi(domanda + "-" + domanda + "\n")) << "screen=" << schermo_;
    EXPECT_EQ(Termina(), Uscita(1));
}

// The program starts a while after the terminal opens, so that all that is
// typed is waiting before its first read.
class TerminaleInRitardo : public Terminale {
protected:
    std::string Prima() const override { return "sleep 0.5; "; }
};

TEST_F(TerminaleInRitardo, EndOfInputTypedAheadIsTheEnd)
{
    // A request, Ctrl-D, then another request and 0, all typed before the
    // program reads: the input ends at the Ctrl-D, as it does for cat, and
    // the lines after it are never read.
    Digita("1\n12\n\x04"
           "1\n5\n0\n");
    ASSERT_TRUE(Attendi("Scelta: \n")) << "screen=" << schermo_;
    EXPECT_EQ(Termina(), Uscita(0));
    EXPECT_NE(schermo_.find("** Il numero binario e': 1100 **"), std::string::npos) << "screen=" << schermo_;
    EXPECT_EQ(schermo_.find("** Il numero binario e': 101 **"), std::string::npos) << "screen=" << schermo_;
}

} // namespace
