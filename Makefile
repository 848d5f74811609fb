# Drives CMake. `make` builds build/travasio, `make run` starts it, `make test`
# runs every test. The other targets build into folders of their own.

BUILD        := build
CMAKE        ?= cmake
JOBS         ?= $(shell nproc 2>/dev/null || echo 2)
CMFLAGS      ?=
FUZZ_SECONDS ?= 60
WINE_PREFIX  := $(CURDIR)/build-windows/wine

.PHONY: all build run test libcxx-test exhaustive reproduce bench bench-windows sanitize fuzz windows windows-test cross cross-arm64 cross-s390x \
        cross-test cross-armhf static static-x86_64 static-aarch64 static-armv7 static-riscv64 package package-test lint format clean \
        web wasm-test bench-web exhaustive-wasm web-test

all: build

$(BUILD)/CMakeCache.txt:
	$(CMAKE) -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release $(CMFLAGS)

build: $(BUILD)/CMakeCache.txt
	$(CMAKE) --build $(BUILD) -j $(JOBS)

# The build talks on a log so that the dialogue alone reaches standard output.
run:
	@mkdir -p $(BUILD)
	@{ [ -f $(BUILD)/CMakeCache.txt ] || $(CMAKE) -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release $(CMFLAGS); \
	   $(CMAKE) --build $(BUILD) -j $(JOBS) --target travasio; } > $(BUILD)/run-build.log 2>&1 \
	   || { cat $(BUILD)/run-build.log >&2; exit 1; }
	@./$(BUILD)/travasio

test: build
	@if [ -f $(BUILD)/senza-googletest ]; then \
	    echo "make test: GoogleTest is missing; install it (on Debian: apt-get install libgtest-dev), then run make test again" >&2; \
	    exit 1; fi
	ctest --test-dir $(BUILD) --output-on-failure

# A million piped requests, checked, then timed against cat of the same bytes.
bench: build
	$(BUILD)/bench/genera-carico $(BUILD)/bench/carico $(BUILD)/bench/risposte
	$(BUILD)/bench/misura $(BUILD)/travasio $(BUILD)/bench/carico $(BUILD)/bench/risposte $(BUILD)/bench/uscita \
	    $(BUILD)/bench/scola

# The same requests through the Windows build under wine, checked, then timed
# against a binary copy of the same output bytes, also under wine.
bench-windows: windows build
	$(BUILD)/bench/genera-carico $(BUILD)/bench/carico $(BUILD)/bench/risposte
	$(call con_wine,$(BUILD)/bench/misura --wine build-windows/travasio.exe build-windows/bench/copia.exe \
	    $(BUILD)/bench/carico $(BUILD)/bench/risposte build-windows/bench/uscita)

# Every test, with the program and the tests built with clang and libc++, the
# standard library of macOS and FreeBSD; GoogleTest is built with them.
GTEST_SOURCE ?= /usr/src/googletest/googletest

libcxx-test:
	$(CMAKE) -S . -B build-libcxx -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang -DCMAKE_BUILD_TYPE=Release \
	    -DCMAKE_CXX_FLAGS=-stdlib=libc++ -DCMAKE_EXE_LINKER_FLAGS=-stdlib=libc++ \
	    -DTRAVASIO_GTEST_SOURCE=$(GTEST_SOURCE) $(CMFLAGS)
	$(CMAKE) --build build-libcxx -j $(JOBS)
	ctest --test-dir build-libcxx --output-on-failure

# Every test, with the program and the tests built under ASan and UBSan.
sanitize:
	$(CMAKE) -S . -B build-sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	    -DTRAVASIO_SANITIZE=address,undefined $(CMFLAGS)
	$(CMAKE) --build build-sanitize -j $(JOBS)
	TRAVASIO_SANITIZE=1 ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
	    UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
	    ctest --test-dir build-sanitize --output-on-failure

# The whole dialogue under libFuzzer for FUZZ_SECONDS; any finding fails.
fuzz:
	$(CMAKE) -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	    -DTRAVASIO_FUZZ=ON -DTRAVASIO_TESTS=OFF $(CMFLAGS)
	$(CMAKE) --build build-fuzz -j $(JOBS) --target fuzz_dialogo
	mkdir -p build-fuzz/corpus
	build-fuzz/fuzz/fuzz_dialogo -max_total_time=$(FUZZ_SECONDS) -timeout=10 -rss_limit_mb=1024 \
	    -artifact_prefix=build-fuzz/ \
	    -print_final_stats=1 build-fuzz/corpus fuzz/semi

windows:
	$(CMAKE) -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake \
	    -DCMAKE_BUILD_TYPE=Release -DTRAVASIO_TESTS=OFF $(CMFLAGS)
	$(CMAKE) --build build-windows -j $(JOBS)

# The WebAssembly module, for WASI runtimes and the page: the program built
# for wasm32-wasi, then made able to pause inside a read of standard input
# (binaryen's asyncify; with no pause it runs as a plain module), without the
# C library's debugging sections. The checker is built beside it.
WASM_OPT := wasm-opt -O2 --asyncify --pass-arg=asyncify-imports@wasi_snapshot_preview1.fd_read \
    --strip-debug --strip-producers
NODE := node --no-warnings
# Then the page, one file with the host and the module inside
# (web/impagina.js), named with the version of project() in CMakeLists.txt.
VERSIONE_WEB := $(shell sed -n 's/^project.travasio VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
PAGINA := build-wasm/travasio-$(VERSIONE_WEB).html

web:
	$(CMAKE) -S . -B build-wasm -DCMAKE_TOOLCHAIN_FILE=cmake/wasm32-wasi.cmake \
	    -DCMAKE_BUILD_TYPE=Release -DTRAVASIO_TESTS=OFF $(CMFLAGS)
	$(CMAKE) --build build-wasm -j $(JOBS) --target travasio esaustivo
	$(WASM_OPT) build-wasm/travasio -o build-wasm/travasio.wasm
	$(NODE) web/impagina.js $(VERSIONE_WEB) build-wasm/travasio.wasm web/wasi.js $(PAGINA)

# The host's tests, the module's imports against ARCHITECTURE.md's list and
# sessions in pieces through the module against the native program,
# then the dialogue tests against the module under node through the host.
wasm-test: web build
	TRAVASIO_MODULO=build-wasm/travasio.wasm TRAVASIO_NATIVO=$(BUILD)/travasio $(NODE) --test web/test/host*.js
	TRAVASIO_NODE=1 $(call dialogo_con,$(NODE) $(CURDIR)/web/esegui.js $(CURDIR)/build-wasm/travasio.wasm)

# The page in Chromium and Firefox ESR, opened from the disk and over http,
# typed into as a user types, its sessions first checked against the native
# program; the picture of it (docs/pagina.png) is refreshed in build-wasm/.
web-test: web build
	@[ -d web/node_modules/puppeteer-core ] || \
	    { echo "make web-test: puppeteer-core is missing; run npm ci in web/" >&2; exit 1; }
	$(NODE) web/test/pagina.js $(PAGINA) --programma $(BUILD)/travasio --foto build-wasm/pagina.png

# The same million requests through the module under node and the host,
# against the native program: the same output bytes, then the times; then
# the page's answer time in Chromium after 10, 1,000 and 10,000 lines typed,
# and its memory; then pastes of 312.5 KB to 5 MB in Chromium and Firefox
# ESR, which fail when the time grows faster than the size.
bench-web: web build
	$(BUILD)/bench/genera-carico $(BUILD)/bench/carico $(BUILD)/bench/risposte
	$(NODE) web/banco.js $(BUILD)/bench/carico $(BUILD)/travasio build-wasm/travasio.wasm
	$(NODE) web/test/pagina-tempi.js $(PAGINA)

# The wasm build walked as the qemu ones are: the checker under node's own
# WASI on a sample, and the shipped module through the project's host and
# its pipes, one input in OGNI_QEMU.
exhaustive-wasm: web build
	exhaustive/esaustivo.sh wasm --campione -- $(NODE) web/comando.js build-wasm/exhaustive/esaustivo
	@echo "make exhaustive-wasm: the module walked from seed $(SEME)"
	$(call condotto,travasio.wasm,,--ogni $(OGNI_QEMU) --programma "$(NODE) web/esegui.js build-wasm/travasio.wasm")

# Both conversions over their whole domains, natively and under wine, and a
# sample of them on each cross build under qemu; see exhaustive/esaustivo.sh.
# Then the shipped programs themselves, walked through their pipes
# (exhaustive/Condotto.cpp): one input in OGNI natively and under wine, one in
# OGNI_QEMU under qemu, a different one in each run of the walk, drawn from
# SEME; `make exhaustive SEME=n` walks the same inputs again.
OGNI      ?= 16
OGNI_QEMU ?= 1024
ifndef SEME
SEME := $(shell od -An -N2 -tu2 /dev/urandom | tr -d ' ')
endif
condotto = exhaustive/esaustivo.sh $(1) --senza-bordi $(2) -- $(BUILD)/exhaustive/condotto --seme $(SEME) $(3)

exhaustive: build windows cross-arm64 cross-s390x static exhaustive-wasm
	exhaustive/esaustivo.sh native -- $(BUILD)/exhaustive/esaustivo
	$(call con_wine,exhaustive/esaustivo.sh windows --wine -- wine build-windows/exhaustive/esaustivo.exe)
	exhaustive/esaustivo.sh arm64 --campione -- $(QEMU_arm64) build-arm64/exhaustive/esaustivo
	exhaustive/esaustivo.sh s390x --campione -- $(QEMU_s390x) build-s390x/exhaustive/esaustivo
	@echo "make exhaustive: the shipped programs walked from seed $(SEME)"
	$(call condotto,$(BUILD)/travasio,,--ogni $(OGNI) --programma $(BUILD)/travasio)
	$(call con_wine,$(call condotto,travasio.exe,--wine,--ogni $(OGNI) --crlf --programma "wine build-windows/travasio.exe"))
	$(call condotto,static-x86_64,,--ogni $(OGNI) --programma build-static-x86_64/travasio)
	$(foreach m,aarch64 armv7 riscv64,$(call condotto,static-$(m),,--ogni $(OGNI_QEMU) --programma "$(SOLO_$(m)) build-static-$(m)/travasio") && ) true

# Builds for Linux on other machines, big-endian s390x and 32-bit armhf among
# them, with Debian's cross-compilers, as the native release is built.
TRIPLETTA_arm64 := aarch64-linux-gnu
TRIPLETTA_s390x := s390x-linux-gnu
TRIPLETTA_armhf := arm-linux-gnueabihf
QEMU_arm64 := qemu-aarch64 -L /usr/aarch64-linux-gnu
QEMU_s390x := qemu-s390x -L /usr/s390x-linux-gnu
QEMU_armhf := qemu-arm -L /usr/arm-linux-gnueabihf

cross: cross-arm64 cross-s390x cross-armhf static

cross-arm64 cross-s390x cross-armhf: cross-%:
	$(CMAKE) -S . -B build-$* -DCMAKE_TOOLCHAIN_FILE=cmake/$(TRIPLETTA_$*).cmake \
	    -DCMAKE_BUILD_TYPE=Release -DTRAVASIO_TESTS=OFF $(CMFLAGS)
	$(CMAKE) --build build-$* -j $(JOBS)

# The static programs of the release tarballs, one a machine, in
# build-static-<machine>: static-pie where the C library can start one,
# plainly static on armv7 (Debian's armhf) and riscv64.
MACCHINE := x86_64 aarch64 armv7 riscv64
CATENA_aarch64 := -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake
CATENA_armv7 := -DCMAKE_TOOLCHAIN_FILE=cmake/arm-linux-gnueabihf.cmake
CATENA_riscv64 := -DCMAKE_TOOLCHAIN_FILE=cmake/riscv64-linux-gnu.cmake
STATICO_x86_64 := pie
STATICO_aarch64 := pie
STATICO_armv7 := plain
STATICO_riscv64 := plain
# Run alone: qemu is given no library folder.
SOLO_aarch64 := qemu-aarch64
SOLO_armv7 := qemu-arm
SOLO_riscv64 := qemu-riscv64

static: $(addprefix static-,$(MACCHINE))

$(addprefix static-,$(MACCHINE)): static-%:
	$(CMAKE) -S . -B build-static-$* $(CATENA_$*) -DTRAVASIO_STATICO=$(STATICO_$*) \
	    -DCMAKE_BUILD_TYPE=Release -DTRAVASIO_TESTS=OFF $(CMFLAGS)
	$(CMAKE) --build build-static-$* -j $(JOBS) --target travasio

# The dialogue tests, built for this machine, driving the program that $(1)
# runs.
dialogo_con = TRAVASIO="$(1)" ctest --test-dir $(BUILD) --output-on-failure -R '^Dialogo\.'

# The dialogue tests against each cross build under qemu, and against the
# static programs of the other machines alone.
cross-test: cross build
	$(foreach m,arm64 s390x armhf,$(call dialogo_con,$(QEMU_$(m)) $(CURDIR)/build-$(m)/travasio) && ) \
	$(foreach m,aarch64 armv7 riscv64,$(call dialogo_con,$(SOLO_$(m)) $(CURDIR)/build-static-$(m)/travasio) && ) true

# Wine 8 as Debian builds it has no preloader to keep its fixed addresses
# free, and about one start in 4000 finds one taken by the randomised layout
# and ends with status 1 ("failed to map the shared user data", said only
# where WINEDEBUG lets it). Where the system allows it, whatever runs under
# wine runs with the randomisation off, which children inherit. Asked only
# where wine runs.
SENZA_CASO = $(shell setarch -R true > /dev/null 2>&1 && echo setarch -R)

# Runs $(1) with a wine prefix of the project's own and a server that stays
# up for all of it (one left from setting up the prefix would quit under it).
define con_wine
	@[ -d $(WINE_PREFIX) ] || WINEPREFIX=$(WINE_PREFIX) WINEDEBUG=-all $(SENZA_CASO) wineboot -i > /dev/null 2>&1
	@WINEPREFIX=$(WINE_PREFIX) wineserver -k > /dev/null 2>&1 || true
	WINEPREFIX=$(WINE_PREFIX) WINEDEBUG=-all wineserver -p
	status=0; WINEPREFIX=$(WINE_PREFIX) WINEDEBUG=-all $(SENZA_CASO) env $(1) || status=$$?; \
	    WINEPREFIX=$(WINE_PREFIX) wineserver -k; exit $$status
endef

# The dialogue tests, built for this machine, driving the Windows build under wine.
windows-test: windows build
	$(call con_wine,TRAVASIO_CRLF=1 TRAVASIO="wine $(CURDIR)/build-windows/travasio.exe" \
	    ctest --test-dir $(BUILD) --output-on-failure -R '^Dialogo\.')

# The release files, gathered in dist/: the .deb files for amd64, arm64 and
# armhf, the .rpm files for x86_64 and aarch64 (packaging/rpm.sh), the
# Windows zip, a tarball a machine with its static program, the WebAssembly
# module for WASI runtimes, and SHA256SUMS over them all.
#
# They are stamped with the newest changelog entry's time, packed under one
# umask, and the zip, whose members CPack lists in the order the file system
# gives and stamps in local time, is put in order; the tarballs are packed
# in order with fixed owners and modes (packaging/raccogli.sh): two builds
# of one commit give the same bytes.
EPOCA = $$(dpkg-parsechangelog -l changelog -STimestamp)

package: build windows cross-arm64 cross-armhf static web
	umask 022 && export SOURCE_DATE_EPOCH=$(EPOCA) && \
	    (cd $(BUILD) && cpack) && (cd build-arm64 && cpack) && (cd build-armhf && cpack) && \
	    (cd build-windows && cpack) && \
	    packaging/rpm.sh $(VERSION) x86_64 $(BUILD) && packaging/rpm.sh $(VERSION) aarch64 build-arm64 && \
	    strip-nondeterminism -t zip -T $$SOURCE_DATE_EPOCH build-windows/travasio-*-win64.zip && \
	    packaging/raccogli.sh $(VERSION) $(MACCHINE)

VERSION = $$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' $(BUILD)/CMakeCache.txt)

# The release files built twice, in two clones that differ in all but the
# commit, and compared byte for byte.
reproduce:
	packaging/reproduce.sh CMFLAGS="$(CMFLAGS)"

package-test:
	$(call con_wine,packaging/package-test.sh $(VERSION) $(MACCHINE))

LINTED := $(wildcard src/*.cpp bench/*.cpp exhaustive/*.cpp)
FORMATTED := $(wildcard src/*.cpp src/*.h tests/*.cpp tests/*.h bench/*.cpp fuzz/*.cpp exhaustive/*.cpp exhaustive/*.h)

# cppcheck takes the functions of a channel, filled in where it is made, and
# the functions taken by their address there, for unused.
lint: $(BUILD)/CMakeCache.txt
	tests/mappa.sh
	clang-format --dry-run --Werror $(FORMATTED)
	clang-tidy --quiet -p $(BUILD) --extra-arg=-Wno-ignored-optimization-argument $(LINTED)
	clang-tidy --quiet fuzz/FuzzDialogo.cpp -- -std=c++17 -Isrc -Itests
	cppcheck --quiet --error-exitcode=1 --enable=warning,style,performance,portability \
	    --std=c++17 --language=c++ --inline-suppr --suppress=missingIncludeSystem \
	    --suppress=unusedStructMember:src/Canale.h --suppress=unusedPrivateFunction:exhaustive/Esaustivo.cpp \
	    -I src -I tests $(LINTED) fuzz/*.cpp src/*.h

format:
	clang-format -i $(FORMATTED)

clean:
	rm -rf $(BUILD) build-*
