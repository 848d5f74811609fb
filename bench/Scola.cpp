// Reads its standard input to the end and drops it: the reader at the far
// end of the benchmark's pipe, the same for every writer that it times.

#include <unistd.h>

#include <cerrno>

int main()
{
    static char buffer[1 << 16];
    for (;;) {
        const ssize_t n = read(0, buffer, sizeof buffer);
        if (n == 0) {
            return 0;
        }
        if (n < 0 && errno != EINTR) {
            return 1;
        }
    }
}
