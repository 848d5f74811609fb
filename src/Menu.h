#ifndef TRAVASIO_MENU_H
#define TRAVASIO_MENU_H

#include <cstdint>

// Writes the menu and the prompt, and returns the number typed as the choice,
// as it was read. A line that does not begin with a number gives -1, which is
// no choice of the menu.
std::int32_t Menu();

#endif
