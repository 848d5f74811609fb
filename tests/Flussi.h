#ifndef TRAVASIO_TESTS_FLUSSI_H
#define TRAVASIO_TESTS_FLUSSI_H

// The streams that the tests bind the console to.

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <ios>
#include <streambuf>
#include <string>
#include <system_error>
#include <utility>

// An input that hands out its bytes a few at a time, as a person types or a
// pipe is written slowly, so that numbers, signs and words fall across the
// console's refills. It can also fail after a given number of bytes, the way
// the standard file buffer fails when the system reports a read error.
class Goccia : public std::streambuf {
public:
    static constexpr std::size_t maiGuasta = static_cast<std::size_t>(-1);

    Goccia(std::string testo, std::size_t passo, std::size_t guastaDopo = maiGuasta)
        : testo_(std::move(testo)), passo_(passo), guastaDopo_(guastaDopo)
    {
    }

    int letture = 0;

protected:
    int_type underflow() override
    {
        ++letture;
        if (fatti_ == guastaDopo_) {
            errno = EIO;
            throw std::ios_base::failure("read failed", std::error_code(EIO, std::generic_category()));
        }
        const std::size_t fino = std::min(testo_.size(), guastaDopo_);
        if (fatti_ >= fino) {
            return traits_type::eof();
        }
        const std::size_t n = std::min(passo_, fino - fatti_);
        char* primo = testo_.data() + fatti_;
        setg(primo, primo, primo + n);
        fatti_ += n;
        return traits_type::to_int_type(*primo);
    }

private:
    std::string testo_;
    std::size_t passo_;
    std::size_t guastaDopo_;
    std::size_t fatti_ = 0;
};

// Collects the output up to `regge` bytes, then fails the write that would
// go past them, as a full disk does, or throws as a file buffer may. The
// bound by default lies far beyond any dialogue under test: a fault that
// loops on writing then fails its write, and the test, instead of taking all
// memory.
class Raccolta : public std::stringbuf {
public:
    explicit Raccolta(std::size_t regge = std::size_t{64} << 20, bool lancia = false)
        : std::stringbuf(std::ios_base::out), regge_(regge), lancia_(lancia)
    {
    }

protected:
    std::streamsize xsputn(const char* s, std::streamsize n) override
    {
        if (n > 0 && static_cast<std::size_t>(n) > regge_ - presi_) {
            errno = ENOSPC;
            if (lancia_) {
                throw std::ios_base::failure("write failed",
                                             std::error_code(ENOSPC, std::generic_category()));
            }
            return 0;
        }
        presi_ += static_cast<std::size_t>(n);
        return std::stringbuf::xsputn(s, n);
    }

private:
    std::size_t regge_;
    bool lancia_;
    std::size_t presi_ = 0;
};

#endif
