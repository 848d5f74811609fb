#include "Sistema.h"

#include <cerrno>
#include <cstddef>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#else
#include <poll.h>
#include <unistd.h>
#endif

namespace {

#ifdef _WIN32

bool binari = false;
bool ctrlZ = false;

// Both ends as the bytes stand, since text mode would look at every byte on
// its way: the texts carry their CR LF already (a translated LF would gain a
// second CR), a CR read before a LF is white space anyway, and the read
// looks for the Ctrl-Z itself. Should this fail, the descriptor is no file,
// and its first read or write says so.
void Binari()
{
    if (!binari) {
        binari = true;
        (void)_setmode(0, _O_BINARY);
        (void)_setmode(1, _O_BINARY);
    }
}

// Whether the write that just failed failed because the pipe's reader has
// gone. The C runtime tells it as EPIPE or EINVAL, keeping the system's own
// error only at times (wine gives "no process at the other end", or none);
// on a pipe nothing else fails a write that way.
bool PipaSenzaLettore(int perche)
{
    struct _stat stato = {};
    return (perche == EPIPE || perche == EINVAL) && _fstat(1, &stato) == 0 && (stato.st_mode & _S_IFIFO) != 0;
}

long LeggiSistema(void*, char* dove, std::size_t quanti, int& perche)
{
    Binari();
    // What came before a Ctrl-Z is read, and nothing after it, ever.
    if (ctrlZ) {
        return 0;
    }
    for (;;) {
        const long presi = _read(0, dove, static_cast<unsigned int>(quanti));
        if (presi >= 0) {
            const std::size_t fermo = PrimoCtrlZ(dove, static_cast<std::size_t>(presi));
            ctrlZ = fermo < static_cast<std::size_t>(presi);
            return static_cast<long>(fermo);
        }
        if (errno != EINTR) {
            perche = errno;
            return -1;
        }
    }
}

bool ScriviSistema(void*, const char* testo, std::size_t quanti, int& perche)
{
    Binari();
    while (quanti > 0) {
        const long scritti = _write(1, testo, static_cast<unsigned int>(quanti));
        if (scritti < 0 && errno == EINTR) {
            continue;
        }
        if (scritti <= 0) {
            perche = scritti < 0 ? errno : 0;
            if (PipaSenzaLettore(perche)) {
                perche = motivoSenzaLettore;
            }
            return false;
        }
        testo += scritti;
        quanti -= static_cast<std::size_t>(scritti);
    }
    return true;
}

// Every read may wait: the console has no cheap way to ask.
bool PuoAttendere(void*)
{
    return true;
}

bool ChiudiSistema(void*, int& perche)
{
    if (_close(1) != 0) {
        perche = errno;
        return false;
    }
    return true;
}

#else

// Waits until the descriptor, left non-blocking by whoever set it up, is
// ready for `evento`; false, with the reason, when the system cannot say or
// cannot wait. A poll without a timeout that comes back with no descriptor
// ready has not waited (a WebAssembly host that cannot block may answer so):
// the call fails with the EAGAIN that brought it here, since asking again
// would go round without end.
bool Attendi(int descrittore, short evento, int& perche)
{
    pollfd attesa{descrittore, evento, 0};
    for (;;) {
        const int pronti = poll(&attesa, 1, -1);
        if (pronti > 0) {
            return true;
        }
        if (pronti == 0) {
            perche = EAGAIN;
            return false;
        }
        if (errno != EINTR) {
            perche = errno;
            return false;
        }
    }
}

bool NonPronto(int errore)
{
    return errore == EAGAIN || errore == EWOULDBLOCK;
}

long LeggiSistema(void*, char* dove, std::size_t quanti, int& perche)
{
    for (;;) {
        const long presi = read(0, dove, quanti);
        if (presi >= 0) {
            return presi;
        }
        if (errno == EINTR) {
            continue;
        }
        if (!NonPronto(errno)) {
            perche = errno;
            return -1;
        }
        if (!Attendi(0, POLLIN, perche)) {
            return -1;
        }
    }
}

// A reader that went away is SIGPIPE's to deal with; where the caller
// ignores it, the failure is told as any other.
bool ScriviSistema(void*, const char* testo, std::size_t quanti, int& perche)
{
    while (quanti > 0) {
        const long scritti = write(1, testo, quanti);
        if (scritti > 0) {
            testo += scritti;
            quanti -= static_cast<std::size_t>(scritti);
            continue;
        }
        if (scritti < 0 && errno == EINTR) {
            continue;
        }
        if (scritti < 0 && NonPronto(errno)) {
            if (!Attendi(1, POLLOUT, perche)) {
                return false;
            }
            continue;
        }
        perche = scritti < 0 ? errno : 0;
#ifdef __wasi__
        // WASI has no signals: as on Windows, a reader that went away ends
        // the program quietly here.
        if (perche == EPIPE) {
            perche = motivoSenzaLettore;
        }
#endif
        return false;
    }
    return true;
}

// Unless the system says that input is at hand, as it is for a file, a pipe
// that holds bytes or a line typed ahead.
bool PuoAttendere(void*)
{
    pollfd attesa{0, POLLIN, 0};
    return poll(&attesa, 1, 0) != 1;
}

// Some file systems (NFS, a quota) tell a lost write only here. A close cut
// short by a signal has closed the descriptor all the same.
bool ChiudiSistema(void*, int& perche)
{
    if (close(1) != 0 && errno != EINTR) {
        perche = errno;
        return false;
    }
    return true;
}

#endif

constexpr Canale sistema{nullptr, LeggiSistema, ScriviSistema, PuoAttendere, ChiudiSistema};

} // namespace

const Canale& Sistema()
{
    return sistema;
}
