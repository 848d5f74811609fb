// Loaded into the program under test with LD_PRELOAD, stands between it and
// the system's read, write, close and poll of standard input and output, and
// fails them on cue as a system can. TRAVASIO_GUASTO says how:
//
//   chiusura             close(1) closes, then fails with EIO, as NFS may
//   chiusuraInterrotta   close(1) closes, then says EINTR
//   corta                each write of standard output writes at most 7 bytes
//   cortaPoiPiena        the first such write writes half, the next finds the disk full
//   attesaScrittura      every other write of standard output finds it not ready (EAGAIN)
//   attesaLettura        every other read of standard input finds it not ready
//   interrottaScrittura  every other write of standard output is cut short by a signal
//   interrottaLettura    every other read of standard input is cut short by a signal
//
// A call made again after EAGAIN with no poll that waits on its descriptor
// between is told on standard error: the program spun instead of waiting.

// The fortified headers define read and poll inline, in the way of these.
#undef _FORTIFY_SOURCE

#include <dlfcn.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>

namespace {

template <typename Funzione>
Funzione Vera(const char* nome)
{
    return reinterpret_cast<Funzione>(dlsym(RTLD_NEXT, nome));
}

using Leggi = ssize_t (*)(int, void*, std::size_t);
using Scrivi = ssize_t (*)(int, const void*, std::size_t);
using Chiudi = int (*)(int);
using Attendi = int (*)(pollfd*, nfds_t, int);

bool Guasto(const char* nome)
{
    const char* scelto = std::getenv("TRAVASIO_GUASTO");
    return scelto != nullptr && std::strcmp(scelto, nome) == 0;
}

long letture = 0;
long scritture = 0;
bool letturaDaAttendere = false;
bool scritturaDaAttendere = false;

void Denuncia(const char* cosa)
{
    static bool detto = false;
    if (!detto) {
        detto = true;
        static const auto scrivi = Vera<Scrivi>("write");
        (void)scrivi(2, cosa, std::strlen(cosa));
    }
}

} // namespace

extern "C" ssize_t read(int descrittore, void* dove, std::size_t quanti)
{
    static const auto vera = Vera<Leggi>("read");
    if (descrittore == 0) {
        if (letturaDaAttendere) {
            Denuncia("interposto: standard input read again before a wait\n");
        }
        letturaDaAttendere = false;
        if (letture++ % 2 == 0) {
            if (Guasto("attesaLettura")) {
                letturaDaAttendere = true;
                errno = EAGAIN;
                return -1;
            }
            if (Guasto("interrottaLettura")) {
                errno = EINTR;
                return -1;
            }
        }
    }
    return vera(descrittore, dove, quanti);
}

extern "C" ssize_t write(int descrittore, const void* testo, std::size_t quanti)
{
    static const auto vera = Vera<Scrivi>("write");
    if (descrittore == 1) {
        if (scritturaDaAttendere) {
            Denuncia("interposto: standard output written again before a wait\n");
        }
        scritturaDaAttendere = false;
        const long questa = scritture++;
        if (Guasto("corta")) {
            return vera(descrittore, testo, quanti < 7 ? quanti : 7);
        }
        if (Guasto("cortaPoiPiena")) {
            if (questa == 0) {
                return vera(descrittore, testo, quanti > 1 ? quanti / 2 : quanti);
            }
            errno = ENOSPC;
            return -1;
        }
        if (questa % 2 == 0 && Guasto("attesaScrittura")) {
            scritturaDaAttendere = true;
            errno = EAGAIN;
            return -1;
        }
        if (questa % 2 == 0 && Guasto("interrottaScrittura")) {
            errno = EINTR;
            return -1;
        }
    }
    return vera(descrittore, testo, quanti);
}

extern "C" int close(int descrittore)
{
    static const auto vera = Vera<Chiudi>("close");
    const int esito = vera(descrittore);
    if (descrittore == 1 && esito == 0) {
        if (Guasto("chiusura")) {
            errno = EIO;
            return -1;
        }
        if (Guasto("chiusuraInterrotta")) {
            errno = EINTR;
            return -1;
        }
    }
    return esito;
}

// A poll that may wait is a wait; one that only asks (timeout 0) is not.
extern "C" int poll(pollfd* attese, nfds_t quante, int millisecondi)
{
    static const auto vera = Vera<Attendi>("poll");
    for (nfds_t k = 0; k < quante && millisecondi != 0; ++k) {
        if (attese[k].fd == 0 && (attese[k].events & POLLIN) != 0) {
            letturaDaAttendere = false;
        }
        if (attese[k].fd == 1 && (attese[k].events & POLLOUT) != 0) {
            scritturaDaAttendere = false;
        }
    }
    return vera(attese, quante, millisecondi);
}
