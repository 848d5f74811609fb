#ifndef TRAVASIO_DECIMALEBINARIO_H
#define TRAVASIO_DECIMALEBINARIO_H

// Asks for a decimal number from 0 to 1073741823 and writes it in binary.
// Returns early, with Interrotta() true, when the input ends first.
void DecimaleBinario();

#endif
