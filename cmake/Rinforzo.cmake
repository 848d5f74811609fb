# The release builds are hardened as Debian hardens its packages
# (dpkg-buildflags with hardening=+all): a strong stack protector, fortified
# functions, a position-independent program, full RELRO with immediate
# binding, and control-flow protection where the machine has it. On Windows,
# the stack protector and fortified functions come from libssp, which the
# static link takes in. The sanitizer and fuzzer builds instrument the code
# their own way and are left as they are.
#
# Every build maps its source and build folders away, and the Windows one
# stamps no link time, so that two builds of one commit give the same bytes.

add_compile_options(-ffile-prefix-map=${PROJECT_SOURCE_DIR}=. -ffile-prefix-map=${PROJECT_BINARY_DIR}=build)
if(WIN32)
  add_link_options(-Wl,--no-insert-timestamp)
endif()

if(TRAVASIO_SANITIZE)
  return()
endif()
# A WebAssembly module has no loader to harden, and its C library (wasi-libc)
# has neither the stack protector's guard nor fortified functions.
if(CMAKE_SYSTEM_PROCESSOR STREQUAL "wasm32")
  return()
endif()

add_compile_options(-fstack-protector-strong)
add_link_options(-fstack-protector-strong)
# Fortifying needs the optimiser, which every build but Debug has.
add_compile_definitions($<$<NOT:$<CONFIG:Debug>>:_FORTIFY_SOURCE=2>)

if(NOT WIN32)
  include(CheckPIESupported)
  check_pie_supported(LANGUAGES CXX)
  # A static program, for the release tarballs, needs nothing of the machine
  # it runs on. Where the C library has the start file for it, it is also
  # position independent (static-pie); elsewhere (armhf, riscv64) plain.
  if(TRAVASIO_STATICO STREQUAL "pie")
    # In place of the -pie that CMake puts last on the link line.
    set(CMAKE_POSITION_INDEPENDENT_CODE ON)
    set(CMAKE_CXX_LINK_OPTIONS_PIE -fPIE -static-pie)
  elseif(TRAVASIO_STATICO STREQUAL "plain")
    set(CMAKE_POSITION_INDEPENDENT_CODE OFF)
    add_link_options(-static)
  elseif(TRAVASIO_STATICO STREQUAL "")
    set(CMAKE_POSITION_INDEPENDENT_CODE ON)
  else()
    message(FATAL_ERROR "TRAVASIO_STATICO is pie, plain or empty, not ${TRAVASIO_STATICO}")
  endif()
  add_link_options(-Wl,-z,relro -Wl,-z,now)
  include(CheckCXXCompilerFlag)
  check_cxx_compiler_flag(-fcf-protection=full travasio_cf_protection)
  if(travasio_cf_protection)
    add_compile_options(-fcf-protection=full)
  endif()
endif()
