// Windows alone: the stack protector's guard, drawn before anything runs.
//
// There the guard lives in libssp, which draws it at start-up through the
// CryptoAPI, unless it is set already; loading a cryptographic provider for
// it took as long as all the rest of the start-up. The C runtime's generator,
// which std::random_device draws on, gives a value just as unguessable for
// far less. This runs before libssp's own set-up, and has no guard of its
// own, since it changes the guard that its frame would be checked against.

#include <cstddef>
#include <cstdint>
#include <random>

extern "C" void* __stack_chk_guard; // NOLINT(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp)

__attribute__((constructor(101), no_stack_protector)) void SeminaGuardia()
{
    std::random_device caso;
    // As many draws as the guard has room for, each into its own bytes: no
    // shift is as wide as the guard, where it is as wide as one draw.
    std::uintptr_t guardia = 0;
    for (std::size_t i = 0; i < sizeof guardia; i += sizeof(unsigned int)) {
        guardia |= static_cast<std::uintptr_t>(caso()) << (8 * i);
    }
    // A guard of 0 is libssp's mark for one not yet drawn.
    __stack_chk_guard = reinterpret_cast<void*>(guardia | 1U); // NOLINT(performance-no-int-to-ptr)
}
