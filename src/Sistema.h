#ifndef TRAVASIO_SISTEMA_H
#define TRAVASIO_SISTEMA_H

#include <cstddef>

#include "Canale.h"

// Standard input and output through the system's own reads and writes, with
// all that differs from one platform to another. A read or a write cut short
// by a signal is made again, one that finds a non-blocking descriptor not
// ready waits until it is (or fails, where the system cannot wait), and a
// short write is finished. On Windows both
// ends are binary, and a Ctrl-Z ends the input where it stands.
const Canale& Sistema();

// Where the first Ctrl-Z lies among the `quanti` bytes at `byte`, or
// `quanti`. Windows ends its input at a Ctrl-Z.
std::size_t PrimoCtrlZ(const char* byte, std::size_t quanti);

#endif
