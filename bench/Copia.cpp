// Reads standard input to its end and writes the bytes of the file OUTPUT on
// standard output, both through the system's own calls 64 KiB at a time, as
// the program reads its requests and writes its answers: after each read, as
// many full blocks as the program has made by then, at the same share of the
// output as the read is of the input, and what is left at the end. The
// benchmark times the program against it on the same requests and answers,
// so that the ratio leaves out what both pay (the start, the reads and
// writes of the system, the page cache, wine under wine) and keeps the
// program's own work.
//
//   copia OUTPUT < WORKLOAD > COPY

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdio>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace {

constexpr std::size_t blocco = std::size_t{1} << 16;

#ifdef _WIN32

long Leggi(int fd, char* dove, std::size_t quanti)
{
    return _read(fd, dove, static_cast<unsigned int>(quanti));
}

long Manda(const char* da, std::size_t quanti)
{
    return _write(1, da, static_cast<unsigned int>(quanti));
}

int Apri(const char* percorso)
{
    return _open(percorso, _O_RDONLY | _O_BINARY);
}

// The size of the file open at `fd`, or -1 when it is no file.
long long Misura(int fd)
{
    struct _stati64 stato = {};
    return _fstati64(fd, &stato) == 0 && (stato.st_mode & _S_IFREG) != 0 ? stato.st_size : -1;
}

#else

long Leggi(int fd, char* dove, std::size_t quanti)
{
    return read(fd, dove, quanti);
}

long Manda(const char* da, std::size_t quanti)
{
    return write(1, da, quanti);
}

int Apri(const char* percorso)
{
    return open(percorso, O_RDONLY | O_CLOEXEC);
}

long long Misura(int fd)
{
    struct stat stato = {};
    return fstat(fd, &stato) == 0 && S_ISREG(stato.st_mode) ? static_cast<long long>(stato.st_size) : -1;
}

#endif

// The output file is read sixteen blocks at a time, so that its reads cost
// little beside the writes (under wine each call costs much), and written a
// block at a time, as the program writes.
char scorta[16 * blocco];
std::size_t inScorta = 0;
std::size_t dove = 0;

// Writes the next `quanti` bytes of the file at `fd`, at most a block, of
// which `restanti` are still to be written, on standard output.
bool Copia(int fd, std::size_t quanti, long long restanti)
{
    if (dove == inScorta) {
        inScorta = static_cast<std::size_t>(std::min(static_cast<long long>(sizeof scorta), restanti));
        dove = 0;
        for (std::size_t presi = 0; presi < inScorta;) {
            const long n = Leggi(fd, scorta + presi, inScorta - presi);
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n <= 0) {
                // A file shorter than its size said.
                if (n == 0) {
                    errno = EIO;
                }
                return false;
            }
            presi += static_cast<std::size_t>(n);
        }
    }
    const char* const da = scorta + dove;
    dove += quanti;
    for (std::size_t mandati = 0; mandati < quanti;) {
        const long n = Manda(da + mandati, quanti - mandati);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        mandati += static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        (void)std::fprintf(stderr, "usage: %s OUTPUT < WORKLOAD > COPY\n", argv[0]);
        return 2;
    }
#ifdef _WIN32
    if (_setmode(0, _O_BINARY) < 0 || _setmode(1, _O_BINARY) < 0) {
        std::perror("copia");
        return 1;
    }
#endif
    const int file = Apri(argv[1]);
    const long long uscita = file < 0 ? -1 : Misura(file);
    if (uscita < 0) {
        std::perror(argv[1]);
        return 1;
    }
    // Input of no known size (a pipe) gives all the output at its end.
    const long long ingresso = Misura(0);
    static char letti[blocco];
    long long presi = 0;
    long long fatti = 0;
    for (;;) {
        const long n = Leggi(0, letti, blocco);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            std::perror("copia: standard input");
            return 1;
        }
        presi += n;
        const long long dovuti = n == 0         ? uscita
                                 : ingresso > 0 ? uscita * std::min(presi, ingresso) / ingresso
                                                : 0;
        while (fatti < dovuti && (n == 0 || dovuti - fatti >= static_cast<long long>(blocco))) {
            const auto parte =
                static_cast<std::size_t>(std::min(dovuti - fatti, static_cast<long long>(blocco)));
            if (!Copia(file, parte, uscita - fatti)) {
                std::perror("copia");
                return 1;
            }
            fatti += static_cast<long long>(parte);
        }
        if (n == 0) {
            return 0;
        }
    }
}
