#ifndef TRAVASIO_TESTS_ATTESA_H
#define TRAVASIO_TESTS_ATTESA_H

// Waiting for what the program under test writes, as its user waits.

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <string>

// Reads from `fd` onto `visto` until it ends with `fine`, for at most ten
// seconds; `senzaRitorni` drops the carriage returns that a terminal adds.
inline bool AttendiFine(int fd, const std::string& fine, std::string& visto, bool senzaRitorni)
{
    const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (visto.size() < fine.size() || visto.compare(visto.size() - fine.size(), fine.size(), fine) != 0) {
        const auto resto =
            std::chrono::duration_cast<std::chrono::milliseconds>(limite - std::chrono::steady_clock::now());
        pollfd attesa{fd, POLLIN, 0};
        if (resto.count() <= 0 || poll(&attesa, 1, static_cast<int>(resto.count())) <= 0) {
            return false;
        }
        char pezzo[4096];
        const ssize_t n = read(fd, pezzo, sizeof pezzo);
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

// The exit status of `figlio`, or -1 when it has not ended within ten
// seconds or did not exit of itself.
inline int AttendiStato(pid_t figlio)
{
    const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    int risposta = 0;
    while (waitpid(figlio, &risposta, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > limite) {
            return -1;
        }
        usleep(1000);
    }
    return WIFEXITED(risposta) ? WEXITSTATUS(risposta) : -1;
}

#endif
