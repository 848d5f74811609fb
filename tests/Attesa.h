#ifndef TRAVASIO_TESTS_ATTESA_H
#define TRAVASIO_TESTS_ATTESA_H

// Waiting for what the program under test writes, as its user waits.

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstring>
#include <ostream>
#include <string>

// One read from `fd` into `pezzo`, once it has something, if that comes
// before `limite`: how many bytes came, or 0 or less when none did.
inline ssize_t LeggiEntro(int fd, std::chrono::steady_clock::time_point limite, char* pezzo,
                          std::size_t quanti)
{
    const auto resto =
        std::chrono::duration_cast<std::chrono::milliseconds>(limite - std::chrono::steady_clock::now());
    pollfd attesa{fd, POLLIN, 0};
    if (resto.count() <= 0 || poll(&attesa, 1, static_cast<int>(resto.count())) <= 0) {
        return 0;
    }
    return read(fd, pezzo, quanti);
}

// Reads from `fd` onto `visto` until it ends with `fine`, for at most ten
// seconds; `senzaRitorni` drops the carriage returns that a terminal adds.
inline bool AttendiFine(int fd, const std::string& fine, std::string& visto, bool senzaRitorni)
{
    const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (visto.size() < fine.size() || visto.compare(visto.size() - fine.size(), fine.size(), fine) != 0) {
        char pezzo[4096];
        const ssize_t n = LeggiEntro(fd, limite, pezzo, sizeof pezzo);
        // A program that runs on writing fills no more than this.
        if (n <= 0 || visto.size() > (1U << 20)) {
            return false;
        }
        for (ssize_t k = 0; k < n; ++k) {
            if (!senzaRitorni || pezzo[k] != '\r') {
                visto += pezzo[k];
            }
        }
    }
    return true;
}

// Reads from `fd` onto `visto` until it holds as many bytes as `atteso`, for
// at most ten seconds, and tells whether it holds those bytes: all that was
// seen is compared, not only how it ends. Stops early at the first byte
// that differs.
inline bool AttendiTutto(int fd, const std::string& atteso, std::string& visto)
{
    const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (visto.size() < atteso.size() && atteso.compare(0, visto.size(), visto) == 0) {
        char pezzo[4096];
        const ssize_t n = LeggiEntro(fd, limite, pezzo, sizeof pezzo);
        if (n <= 0) {
            return false;
        }
        visto.append(pezzo, static_cast<std::size_t>(n));
    }
    return visto == atteso;
}

// How a child ended, as a test tells it: exited with a status, ended by a
// signal, still running when the wait gave up, or not waited for at all
// because waitpid failed (with its errno).
struct Fine {
    enum class Come { uscito, segnale, scaduto, attesaFallita };
    Come come = Come::scaduto;
    int valore = 0;

    bool operator==(const Fine& altra) const { return come == altra.come && valore == altra.valore; }
};

inline Fine Uscita(int stato)
{
    return {Fine::Come::uscito, stato};
}

inline std::ostream& operator<<(std::ostream& flusso, const Fine& fine)
{
    switch (fine.come) {
    case Fine::Come::uscito:
        return flusso << "exit status " << fine.valore;
    case Fine::Come::segnale:
        return flusso << "ended by signal " << fine.valore;
    case Fine::Come::scaduto:
        return flusso << "still running after ten seconds";
    case Fine::Come::attesaFallita:
        return flusso << "waitpid failed: " << std::strerror(fine.valore);
    }
    return flusso;
}

// How `figlio` ended, waiting for it at most ten seconds.
inline Fine AttendiStato(pid_t figlio)
{
    const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    int risposta = 0;
    for (;;) {
        const pid_t visto = waitpid(figlio, &risposta, WNOHANG);
        if (visto == figlio) {
            break;
        }
        if (visto < 0 && errno != EINTR) {
            return {Fine::Come::attesaFallita, errno};
        }
        if (std::chrono::steady_clock::now() > limite) {
            return {Fine::Come::scaduto, 0};
        }
        usleep(1000);
    }
    if (WIFSIGNALED(risposta)) {
        return {Fine::Come::segnale, WTERMSIG(risposta)};
    }
    return {Fine::Come::uscito, WEXITSTATUS(risposta)};
}

#endif
