# Cross-compiles for Linux on 32-bit ARM (armv7, hard float; Debian's armhf) with
# Debian's cross-compiler; the programs run here under qemu-user
# (qemu-arm -L /usr/arm-linux-gnueabihf PROGRAM).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR arm)
set(CMAKE_CXX_COMPILER arm-linux-gnueabihf-g++)
set(CMAKE_STRIP arm-linux-gnueabihf-strip)
set(CMAKE_FIND_ROOT_PATH /usr/arm-linux-gnueabihf)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
# The Debian architecture that a package of this build is for.
set(TRAVASIO_DEB_ARCH armhf)
