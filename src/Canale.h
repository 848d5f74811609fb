#ifndef TRAVASIO_CANALE_H
#define TRAVASIO_CANALE_H

#include <cstddef>

// Where the console's bytes come from and where they go: standard input and
// output in the program (Sistema.h), bytes in memory in the tests. Every
// buffered read and write of the console is the same code whichever is
// bound; only these four functions differ.
struct Canale {
    // Handed back to each function as it stands.
    void* proprio;

    // Reads at most `quanti` bytes into `dove`: how many came, 0 at the end
    // of the input, or -1 with the system's reason in `perche`.
    long (*leggi)(void* proprio, char* dove, std::size_t quanti, int& perche);

    // Writes all `quanti` bytes from `testo`, or returns false with the
    // system's reason in `perche` (0 when it gave none), or `motivoSenzaLettore`.
    bool (*scrivi)(void* proprio, const char* testo, std::size_t quanti, int& perche);

    // Whether the next read may have to wait for bytes that have not come.
    bool (*puoAttendere)(void* proprio);

    // Closes the output at the end, or returns false with the reason.
    bool (*chiudi)(void* proprio, int& perche);
};

// The reason of a write that failed because the reader of a pipe went away
// where no signal ends the program for it: a quiet end, and no failure to
// tell.
constexpr int motivoSenzaLettore = -1;

#endif
