// Copies standard input to standard output byte for byte, 64 KiB at a time:
// under wine, the measure of what the Windows build's output costs there.

#include <cstdio>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

int main()
{
#ifdef _WIN32
    if (_setmode(_fileno(stdin), _O_BINARY) < 0 || _setmode(_fileno(stdout), _O_BINARY) < 0) {
        std::perror("copia");
        return 1;
    }
#endif
    static char buffer[1 << 16];
    for (;;) {
        const std::size_t n = std::fread(buffer, 1, sizeof buffer, stdin);
        if (n > 0 && std::fwrite(buffer, 1, n, stdout) != n) {
            std::perror("copia");
            return 1;
        }
        if (n < sizeof buffer) {
            break;
        }
    }
    if (std::ferror(stdin) != 0 || std::fflush(stdout) != 0) {
        std::perror("copia");
        return 1;
    }
    return 0;
}
