# Cross-compiles to WebAssembly for WASI with Debian's clang and its wasi
# sysroot (wasi-libc, libc++ for wasm32); the module runs here under node
# (web/esegui.js) or any WASI runtime. WebAssembly has no unwinding, so the
# build has no exceptions, as the program needs none.
set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_SYSTEM_PROCESSOR wasm32)
set(CMAKE_CXX_COMPILER clang++-14)
set(CMAKE_CXX_COMPILER_TARGET wasm32-unknown-wasi)
set(CMAKE_CXX_FLAGS_INIT -fno-exceptions)
set(CMAKE_EXECUTABLE_SUFFIX .wasm)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
# A module has no start files of a shared library, no PIE and no threads to
# probe; CMake's test link is a plain program.
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
