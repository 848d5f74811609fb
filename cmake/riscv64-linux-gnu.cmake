# Cross-compiles for Linux on riscv64 with Debian's cross-compiler; the programs
# run here under qemu-user (qemu-riscv64 -L /usr/riscv64-linux-gnu PROGRAM).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR riscv64)
set(CMAKE_CXX_COMPILER riscv64-linux-gnu-g++)
set(CMAKE_STRIP riscv64-linux-gnu-strip)
set(CMAKE_FIND_ROOT_PATH /usr/riscv64-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
# The Debian architecture that a package of this build is for.
set(TRAVASIO_DEB_ARCH riscv64)
