# Cross-compiles for Linux on s390x with Debian's cross-compiler; the programs
# run here under qemu-user (qemu-s390x -L /usr/s390x-linux-gnu PROGRAM).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR s390x)
set(CMAKE_CXX_COMPILER s390x-linux-gnu-g++)
set(CMAKE_STRIP s390x-linux-gnu-strip)
set(CMAKE_FIND_ROOT_PATH /usr/s390x-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
# The Debian architecture that a package of this build is for.
set(TRAVASIO_DEB_ARCH s390x)
