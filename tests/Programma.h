#ifndef TRAVASIO_TESTS_PROGRAMMA_H
#define TRAVASIO_TESTS_PROGRAMMA_H

// The command that the end-to-end tests drive: the program built here, or
// what TRAVASIO names (for instance the Windows build under wine).

#include <cstdlib>
#include <string>

inline std::string Programma()
{
    const char* scelto = std::getenv("TRAVASIO");
    return scelto != nullptr ? scelto : TRAVASIO_PROGRAMMA;
}

#endif
