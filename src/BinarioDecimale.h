#ifndef TRAVASIO_BINARIODECIMALE_H
#define TRAVASIO_BINARIODECIMALE_H

// Asks for a binary number of at most 30 digits and writes its decimal value.
// Returns early, with Interrotta() true, when the input ends first.
void BinarioDecimale();

#endif
