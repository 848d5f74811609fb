#ifndef TRAVASIO_TESTS_MEMORIA_H
#define TRAVASIO_TESTS_MEMORIA_H

// The channel in memory that the tests bind the console to, in place of
// standard input and output: the same buffered reads and writes run above
// it as above the system's.

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <string>
#include <utility>

#include "Canale.h"

// Hands its input out a piece at a time, as a person types or a pipe is
// written slowly, so that numbers, signs and words fall across the console's
// refills; a read may wait once its piece is used up. Input given whole is at
// hand from the start, as a file's is. It can fail the read
// that comes after a given number of bytes, and collects the output up to
// `regge` bytes, failing the write that would go past them, as a full disk
// does. The bound by default lies far beyond any dialogue under test: a fault
// that loops on writing then fails its write, and the test, instead of
// taking all memory.
class Memoria {
public:
    static constexpr std::size_t mai = static_cast<std::size_t>(-1);

    explicit Memoria(std::string ingresso, std::size_t passo = mai, std::size_t guastaDopo = mai,
                     std::size_t regge = std::size_t{64} << 20)
        : ingresso_(std::move(ingresso)), passo_(passo), guastaDopo_(guastaDopo), regge_(regge),
          finePezzo_(passo == mai ? std::min(ingresso_.size(), guastaDopo) : 0)
    {
    }
    Memoria(const Memoria&) = delete;
    Memoria& operator=(const Memoria&) = delete;

    const Canale& canale() const { return canale_; }

    std::string uscita;
    // The writes that reached it, and the output it had whenever a read had
    // to wait.
    int scritture = 0;
    std::string vistoAllAttesa;
    // A close that fails with this reason, when not 0; how often it was closed.
    int chiusuraGuasta = 0;
    int chiusure = 0;

private:
    static long LeggiMemoria(void* proprio, char* dove, std::size_t quanti, int& perche)
    {
        auto& m = *static_cast<Memoria*>(proprio);
        if (m.fatti_ == m.finePezzo_) {
            m.vistoAllAttesa = m.uscita;
            if (m.fatti_ == m.guastaDopo_) {
                perche = EIO;
                return -1;
            }
            const std::size_t fino = std::min(m.ingresso_.size(), m.guastaDopo_);
            m.finePezzo_ = m.fatti_ + std::min(m.passo_, fino - std::min(fino, m.fatti_));
        }
        const std::size_t n = std::min(quanti, m.finePezzo_ - m.fatti_);
        std::copy_n(m.ingresso_.data() + m.fatti_, n, dove);
        m.fatti_ += n;
        return static_cast<long>(n);
    }

    static bool ScriviMemoria(void* proprio, const char* testo, std::size_t quanti, int& perche)
    {
        auto& m = *static_cast<Memoria*>(proprio);
        ++m.scritture;
        if (quanti > m.regge_ - m.uscita.size()) {
            perche = ENOSPC;
            return false;
        }
        m.uscita.append(testo, quanti);
        return true;
    }

    static bool PuoAttendere(void* proprio)
    {
        const auto& m = *static_cast<const Memoria*>(proprio);
        return m.fatti_ == m.finePezzo_;
    }

    static bool ChiudiMemoria(void* proprio, int& perche)
    {
        auto& m = *static_cast<Memoria*>(proprio);
        ++m.chiusure;
        perche = m.chiusuraGuasta;
        return m.chiusuraGuasta == 0;
    }

    std::string ingresso_;
    std::size_t passo_;
    std::size_t guastaDopo_;
    std::size_t regge_;
    std::size_t finePezzo_;
    std::size_t fatti_ = 0;
    Canale canale_{this, LeggiMemoria, ScriviMemoria, PuoAttendere, ChiudiMemoria};
};

#endif
