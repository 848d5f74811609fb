#ifndef TRAVASIO_CIFREBINARIE_H
#define TRAVASIO_CIFREBINARIE_H

#include <cstddef>
#include <cstdint>

// Lays the binary digits of `valore`, as the characters 0 and 1, the most
// significant first and with no leading zeros (0 is the one digit 0), at the
// start of `binario`; returns how many there are. What lies past them means
// nothing.
std::size_t CifreBinarie(std::uint32_t valore, char (&binario)[32]);

#endif
