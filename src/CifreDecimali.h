#ifndef TRAVASIO_CIFREDECIMALI_H
#define TRAVASIO_CIFREDECIMALI_H

#include <cstddef>
#include <cstdint>

// Lays the decimal digits of `valore`, the most significant first and with no
// leading zeros (0 is the one digit 0), at the start of `decimale`; returns
// how many there are, at most ten. What lies past them means nothing.
std::size_t CifreDecimali(std::uint32_t valore, char (&decimale)[16]);

#endif
