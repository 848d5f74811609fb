# Drives CMake. `make` builds build/travasio. Each target that a person runs
# is said in one line, `# make TARGET: ...`, which README.md's map repeats
# word for word (tests/mappa.sh holds them to it), and the lines after it
# say what it does in detail and what it needs on Debian. A build for
# another compiler, platform or machine goes into a folder of its own,
# build-<name>; every target that runs the native program or its tests uses
# build/ too: run, test, lint, bench, bench-windows, bench-web, exhaustive,
# exhaustive-wasm, wasm-test, web-test, windows-test, cross-test, package
# and package-test.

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

# make run: build, then start the converter
# The build talks on a log so that the dialogue alone reaches standard output.
run:
	@mkdir -p $(BUILD)
	@{ [ -f $(BUILD)/CMakeCache.txt ] || $(CMAKE) -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release $(CMFLAGS); \
	   $(CMAKE) --build $(BUILD) -j $(JOBS) --target travasio; } > $(BUILD)/run-build.log 2>&1 \
	   || { cat $(BUILD)/run-build.log >&2; exit 1; }
	@./$(BUILD)/travasio

# make test: build, then run every test (CTest and GoogleTest)
# What it and make run need on Debian, README.md says. Among the tests,
# callgrind counts the program's instructions on the first 100000 requests
# of make bench's workload (bench/Misura.cpp --conta), and a request that
# costs more than 175 fails it; without valgrind that check is skipped.
test: build
	@if [ -f $(BUILD)/senza-googletest ]; then \
	    echo "make test: GoogleTest is missing; install it (on Debian: apt-get install libgtest-dev), then run make test again" >&2; \
	    exit 1; fi
	@command -v valgrind > /dev/null || \
	    echo "make test: valgrind is missing, so the instructions a request are not counted (on Debian: apt-get install valgrind)" >&2
	ctest --test-dir $(BUILD) --output-on-failure

# make bench: a million piped requests, timed against `cat` and a copier
# The requests are generated, piped through and the output checked, then
# timed against `cat` of the same output and against a copier
# (bench/Copia.cpp) that reads the same requests and writes the same output
# in the program's 64 KiB writes with nothing but copies, into /dev/null and
# into a pipe that a reader drains; then the start-up alone on empty input
# against theirs (200 alternated rounds). It prints the three ratios to
# cat, each with the copier's beside it, and the peak resident memory, each
# labelled measured, beside its goal, met or MISSED, and the missed goals
# counted: no check holds them, and a missed goal fails nothing. Then the
# instructions a request as callgrind counts them on the same requests,
# less the start-up on empty input (a figure that the machine's noise does
# not move), the one figure a check holds: make test fails above 175, on
# the first 100000 requests. Needs, on Debian:
# make test's, and valgrind for the count.
bench: build
	$(BUILD)/bench/genera-carico $(BUILD)/bench/carico $(BUILD)/bench/risposte
	$(BUILD)/bench/misura $(BUILD)/travasio $(BUILD)/bench/copia $(BUILD)/bench/carico $(BUILD)/bench/risposte \
	    $(BUILD)/bench/uscita $(BUILD)/bench/scola

# make bench-windows: the same requests through the Windows build under wine
# The output is checked (CRLF throughout), then timed against a binary copy
# of the same output bytes by a small Windows copier (bench/Copia.cpp), both
# under wine; it prints both medians and the ratio, measured alone, beside
# its goal, met or MISSED. Needs, on Debian: make windows-test's.
bench-windows: windows build
	$(BUILD)/bench/genera-carico $(BUILD)/bench/carico $(BUILD)/bench/risposte
	$(call con_wine,$(BUILD)/bench/misura --wine build-windows/travasio.exe build-windows/bench/copia.exe \
	    $(BUILD)/bench/carico $(BUILD)/bench/risposte build-windows/bench/uscita)

# make libcxx-test: every test, built with clang and libc++
# The program, the tests and GoogleTest (from Debian's sources in
# /usr/src/googletest) are built with clang and libc++, the standard library
# of macOS and FreeBSD. Needs, on Debian: clang libc++-14-dev
# libc++abi-14-dev, and make test's.
GTEST_SOURCE ?= /usr/src/googletest/googletest

libcxx-test:
	$(CMAKE) -S . -B build-libcxx -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang -DCMAKE_BUILD_TYPE=Release \
	    -DCMAKE_CXX_FLAGS=-stdlib=libc++ -DCMAKE_EXE_LINKER_FLAGS=-stdlib=libc++ \
	    -DTRAVASIO_GTEST_SOURCE=$(GTEST_SOURCE) $(CMFLAGS)
	$(CMAKE) --build build-libcxx -j $(JOBS)
	ctest --test-dir build-libcxx --output-on-failure

# make sanitize: every test, under AddressSanitizer and UndefinedBehaviorSanitizer
# The program and the tests are both built so. Needs, on Debian: make test's.
sanitize:
	$(CMAKE) -S . -B build-sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	    -DTRAVASIO_SANITIZE=address,undefined $(CMFLAGS)
	$(CMAKE) --build build-sanitize -j $(JOBS)
	TRAVASIO_SANITIZE=1 ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
	    UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
	    ctest --test-dir build-sanitize --output-on-failure

# make fuzz: the whole dialogue under libFuzzer, against a model of it
# It runs for FUZZ_SECONDS (60 unless set); every output is checked against
# the model, and any finding fails. Needs, on Debian: clang
# libclang-rt-14-dev.
fuzz:
	$(CMAKE) -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	    -DTRAVASIO_FUZZ=ON -DTRAVASIO_TESTS=OFF $(CMFLAGS)
	$(CMAKE) --build build-fuzz -j $(JOBS) --target fuzz_dialogo
	mkdir -p build-fuzz/corpus
	build-fuzz/fuzz/fuzz_dialogo -max_total_time=$(FUZZ_SECONDS) -timeout=10 -rss_limit_mb=1024 \
	    -artifact_prefix=build-fuzz/ \
	    -print_final_stats=1 build-fuzz/corpus fuzz/semi

# make windows: the Windows build, `build-windows/travasio.exe`
# Cross-compiled and statically linked, with the manual for Windows
# (packaging/windows/) in UTF-8 with CRLF for the zip. Needs, on Debian:
# g++-mingw-w64-x86-64-posix.
windows:
	$(CMAKE) -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake \
	    -DCMAKE_BUILD_TYPE=Release -DTRAVASIO_TESTS=OFF $(CMFLAGS)
	$(CMAKE) --build build-windows -j $(JOBS)

# make web: the WebAssembly module and the page, in `build-wasm/`
# The module, for WASI runtimes and the page: the program built
# for wasm32-wasi, then made able to pause inside a read of standard input
# (binaryen's asyncify; with no pause it runs as a plain module), without the
# C library's debugging sections. The checker is built beside it.
WASM_OPT := wasm-opt -O2 --asyncify --pass-arg=asyncify-imports@wasi_snapshot_preview1.fd_read \
    --strip-debug --strip-producers
NODE := node --no-warnings
# Then the page, one file with the host and the module inside
# (web-build/impagina.js), named with the version of project() in CMakeLists.txt,
# and the web folder for a site, the same page with its manifest, service
# worker, icons and the teacher's LEGGIMI.txt (packaging/LEGGIMI.web), which
# installs and starts offline where the site is https or the machine itself
# (web-build/incartella.js). Needs, on Debian:
# clang-14 lld-14 wasi-libc libc++-14-dev-wasm32 libc++abi-14-dev-wasm32
# libclang-rt-14-dev-wasm32 binaryen nodejs.
VERSIONE_WEB := $(shell sed -n 's/^project.travasio VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
PAGINA := build-wasm/travasio-$(VERSIONE_WEB).html
CARTELLA_WEB := build-wasm/travasio-$(VERSIONE_WEB)-web

web:
	$(CMAKE) -S . -B build-wasm -DCMAKE_TOOLCHAIN_FILE=cmake/wasm32-wasi.cmake \
	    -DCMAKE_BUILD_TYPE=Release -DTRAVASIO_TESTS=OFF $(CMFLAGS)
	$(CMAKE) --build build-wasm -j $(JOBS) --target travasio esaustivo
	$(WASM_OPT) build-wasm/travasio -o build-wasm/travasio.wasm
	$(NODE) web-build/impagina.js $(VERSIONE_WEB) build-wasm/travasio.wasm $(PAGINA)
	$(NODE) web-build/incartella.js $(PAGINA) $(CARTELLA_WEB)

# make wasm-test: the module and its host under node
# The host's tests (web/wasi.js), the module's imports against
# ARCHITECTURE.md's list, sessions in pieces through the module and failing
# descriptors under node against the native program, then the dialogue
# tests against the module under node through the host. Needs, on Debian:
# wabt python3, and make web's.
wasm-test: web build
	TRAVASIO_MODULO=build-wasm/travasio.wasm TRAVASIO_NATIVO=$(BUILD)/travasio $(NODE) --test tests/web/host*.js
	TRAVASIO_NODE=1 $(call dialogo_con,$(NODE) $(CURDIR)/web/esegui.js $(CURDIR)/build-wasm/travasio.wasm)

# make web-test: the page in Chromium and Firefox ESR, typed into as a person types
# Headless, opened from the disk and over http://127.0.0.1: typed into key
# by key (and pasted into), its transcript read back after each step and
# compared byte for byte with what a terminal shows, the sessions checked
# first against build/travasio; the keyboard's focus, a screen 320 pixels
# wide, light and dark, what a copy of the transcript gives; no request but
# the page itself, no error on its console. Then the page as a school
# tool: a new run below the old one, large pastes, the send button,
# Come si fa against the native program's answers, request files chosen or
# dropped against the native program, the session saved and printed, and
# its messages where JavaScript, WebAssembly or its script cannot run. The
# picture of it is refreshed in build-wasm/pagina.png (committed as
# docs/pagina.png). Then the practice and the working against
# build/travasio; then the worksheet as a teacher shapes it, its typed
# numbers and its key against build/travasio, the class's link with no
# answer in its page, the link copied, and its prints read back from PDF
# (pdfinfo, pdftotext from poppler-utils). Then lines typed with a
# character that cannot be seen, spaced lines and lines pasted at once, at
# both prompts, «Come si fa» and the notice beside the transcript read
# back against build/travasio. Then axe-core over the page
# fresh, after a session, with Come si fa open, in the practice after a
# wrong answer and with a worksheet and its key, 760 and 360 pixels wide:
# no violation, and each fault planted named. Then the web
# folder over http://127.0.0.1 (python3's http.server) in both browsers:
# installable, and started again with the server stopped; four folders of
# two versions on one site, each keeping its own copy; a version half
# uploaded not kept and told, the whole one announced; a table of hosts and
# uploads (a redirect of index.html, cut workers, a forged cache entry, a
# version taken back, nested folders, a banner added), each then offline;
# on the machine's own address, plain http told. Once all pass,
# the sha256 of the files they drove go into build-wasm/web-test-passato,
# for make package-test. Needs, on Debian: chromium firefox-esr npm
# python3 poppler-utils, npm ci at the top of the tree, and make web's.
web-test: web build
	@[ -d node_modules/puppeteer-core ] || \
	    { echo "make web-test: puppeteer-core is missing; run npm ci at the top of the tree" >&2; exit 1; }
	rm -f build-wasm/web-test-passato
	$(NODE) tests/web/pagina.js $(PAGINA) --programma $(BUILD)/travasio --foto build-wasm/pagina.png
	$(NODE) tests/web/pagina-esercizi.js $(PAGINA) --programma $(BUILD)/travasio
	$(NODE) tests/web/pagina-scheda.js $(PAGINA) --programma $(BUILD)/travasio
	$(NODE) tests/web/pagina-lettura.js $(PAGINA) --programma $(BUILD)/travasio
	$(NODE) tests/web/pagina-axe.js $(PAGINA)
	$(NODE) tests/web/cartella.js $(CARTELLA_WEB) --programma $(BUILD)/travasio
	cd build-wasm && sha256sum $(notdir $(PAGINA)) $(notdir $(CARTELLA_WEB))/* > web-test-passato

# make bench-web: the same requests through the module, then the page's first prompt and answer time
# The module runs under node and the host, its output checked against the
# native program's byte for byte, then both timed into /dev/null (5
# alternated pairs); it prints both medians and the ratio. Then the page's
# first prompt, in both browsers: the time from the navigation to the first
# "Scelta: " shown, the median of 31 loads; with PAGINA_VECCHIA=OTHER.html
# (the page of an earlier commit, built in a worktree of its own), the two
# loaded in turn, both medians and the ratio, more than 1.1 to the
# transcript failing. Then
# in Chromium: the answer time after 10, 1,000 and 10,000 lines typed (from
# Enter to the answer laid out, and to the end of the frame that shows it;
# more than 16 ms after 1,000 lines fails), its JavaScript heap and its DOM
# nodes; then pastes of 312.5 KB to 5 MB in Chromium and Firefox ESR, which
# fail when the time per byte at 5 MB is more than twice that at 1.25 MB;
# then one long line of 40 and 160 MB, pasted and opened as a file, in
# both: a paste over 4 times the file's time fails, and so does a pasted
# line's time per byte at 160 MB more than twice that at 40 MB.
# Needs, on Debian: make wasm-test's and make web-test's.
bench-web: web build
	$(BUILD)/bench/genera-carico $(BUILD)/bench/carico $(BUILD)/bench/risposte
	$(NODE) bench/banco.js $(BUILD)/bench/carico $(BUILD)/travasio build-wasm/travasio.wasm
	$(NODE) bench/pagina-tempi.js $(PAGINA) $(if $(PAGINA_VECCHIA),--confronta $(PAGINA_VECCHIA))

# make exhaustive-wasm: the WebAssembly build's share of the exhaustive walk
# The wasm build walked as the qemu ones are: the checker, run by
# exhaustive/comando.js, on a sample, and the shipped module through the project's
# host and its pipes, one input in OGNI_QEMU. Needs, on Debian: make web's.
exhaustive-wasm: web build
	exhaustive/esaustivo.sh wasm --campione -- $(NODE) exhaustive/comando.js build-wasm/exhaustive/esaustivo
	@echo "make exhaustive-wasm: the module walked from seed $(SEME)"
	$(call condotto,travasio.wasm,,--ogni $(OGNI_QEMU) --programma "$(NODE) web/esegui.js build-wasm/travasio.wasm")

# make exhaustive: both conversions over their whole domains, on every build
# Every value from 0 to 1073741823 at the decimal prompt and every binary
# word of 1 to 30 digits (2147483646 of them, leading zeros included) at the
# binary prompt, through the program's own console and conversion code bound
# to a channel in memory, each answer compared byte for byte with a plain
# reference: natively and, with CRLF, under wine in full; under qemu, on
# arm64 and s390x, a sample: every word of up to 20 digits and one input in
# 64 of the rest, a different one in each run of 64 (about 1.6 % of the
# domain); a few inputs just outside both domains on every build.
# Then the shipped programs themselves, walked through their pipes
# (exhaustive/Condotto.cpp), each request piped in through the menu and each
# answer read back as it comes: build/travasio (the .deb's), travasio.exe
# under wine and the static x86_64 program, one input in OGNI; the static
# aarch64, armv7 and riscv64 programs under qemu, and the WebAssembly build
# (make exhaustive-wasm), one in OGNI_QEMU; a different one in each run,
# drawn from SEME, which the run prints: `make exhaustive SEME=n` walks the
# same inputs again.
# Each walk is cut in one piece a core (exhaustive/esaustivo.sh); it prints,
# for each build and conversion, the inputs checked and the time, and where
# any went wrong the lowest such input, with what was expected and what
# came. A piece whose status and summary disagree fails the walk and is
# named (under wine, a piece that gives no summary at all, as a start that
# fails inside wine itself does, is run once more first), and so does a
# shipped program that writes on standard error, ends with a status other
# than 0, or neither reads nor writes for 30 s (it is then killed).
# Needs, on Debian: make windows-test's, make cross-test's and make web's.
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

# make cross: the builds for arm64, s390x and armhf, and the static programs
# Builds for Linux on other machines, build-arm64/travasio (aarch64),
# build-s390x/travasio (big-endian s390x) and build-armhf/travasio (32-bit
# ARM), with Debian's cross-compilers, as the native release is built, and
# make static's programs. Needs, on Debian: g++-aarch64-linux-gnu
# g++-s390x-linux-gnu g++-arm-linux-gnueabihf g++-riscv64-linux-gnu.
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

# make static: the static programs of the tarballs, one a machine
# In build-static-<machine>: static-pie where the C library can start one,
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

# make cross-test: the dialogue tests against the cross builds under qemu
# Against each cross build, and against the aarch64, armv7 and riscv64
# static programs under qemu given no library folder. Needs, on Debian:
# qemu-user, and make cross's.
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

# make windows-test: the dialogue tests against the Windows build under wine
# The tests built for this machine, driving the Windows build. Needs, on
# Debian: wine, and make windows's.
windows-test: windows build
	$(call con_wine,TRAVASIO_CRLF=1 TRAVASIO="wine $(CURDIR)/build-windows/travasio.exe" \
	    ctest --test-dir $(BUILD) --output-on-failure -R '^Dialogo\.')

# make package: every release file, in `dist/`
# travasio_<version>_amd64.deb, _arm64.deb and _armhf.deb (CPack);
# travasio-<version>-1.x86_64.rpm and -1.aarch64.rpm, built by
# packaging/rpm.sh from the project's own rpm recipe,
# packaging/travasio.rpm.in, with the Requires that rpm derives; the Windows
# zip (CPack), with the page of make web beside travasio.exe; travasio-<version>-wasm32-wasi.wasm, the module of make web,
# travasio-<version>.html, the page, and travasio-<version>-web.zip, the
# web folder (packaging/comprimi.py); for each machine of MACCHINE a
# tarball with its static program of make static, packed by
# packaging/raccogli.sh; and SHA256SUMS over them all. Needs, on Debian:
# dpkg-dev strip-nondeterminism rpm python3, and the Windows, cross and web
# builds' packages.
#
# They are stamped with the newest changelog entry's time, packed under one
# umask, and the zip, whose members CPack lists in the order the file system
# gives and stamps in local time, is put in order; the tarballs are packed
# in order with fixed owners and modes, and the web folder's zip with fixed
# modes (packaging/raccogli.sh, packaging/comprimi.py), so that make
# reproduce finds the same bytes.
EPOCA = $$(dpkg-parsechangelog -l changelog -STimestamp)

package: build windows cross-arm64 cross-armhf static web
	umask 022 && export SOURCE_DATE_EPOCH=$(EPOCA) && \
	    (cd $(BUILD) && cpack) && (cd build-arm64 && cpack) && (cd build-armhf && cpack) && \
	    (cd build-windows && cpack) && \
	    packaging/rpm.sh $(VERSION) x86_64 $(BUILD) && packaging/rpm.sh $(VERSION) aarch64 build-arm64 && \
	    strip-nondeterminism -t zip -T $$SOURCE_DATE_EPOCH build-windows/travasio-*-win64.zip && \
	    packaging/raccogli.sh $(VERSION) $(MACCHINE)

VERSION = $$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' $(BUILD)/CMakeCache.txt)

# make reproduce: the release files built twice and compared byte for byte
# Every file in dist/, SHA256SUMS included, and the two programs, built in
# two fresh clones of HEAD that differ in all but the commit (ARCHITECTURE.md
# says in what); where diffoscope is installed, it shows a difference.
# Needs, on Debian: faketime and make package's; disorderfs
# diffoscope-minimal where FUSE allows it.
reproduce:
	packaging/reproduce.sh CMFLAGS="$(CMFLAGS)"

# make package-test: what each release file holds, and the texts' examples run on it
# Three checks, each said at its head, all run and each failing alone:
# packaging/prova-pacchetti.sh the release files, packaging/prova-testi.sh
# the texts' claims, packaging/prova-web.sh the module, the page and the
# web folder, whose browser runs are left out for files byte for byte those
# that make web-test drove and passed. Make package first. Needs, on
# Debian: lintian man-db mandoc file unzip wine qemu-user devscripts
# python3 rpm rpmlint cpio binutils-mingw-w64-x86-64 nodejs dpkg-dev; for
# the browser runs, make web-test's browsers and npm ci at the top of the
# tree. Each check names what it lacks.
PROVE_PACCHETTI := packaging/prova-pacchetti.sh packaging/prova-testi.sh packaging/prova-web.sh

package-test:
	$(call con_wine,bash -c 'stato=0; for prova in $(PROVE_PACCHETTI); do $$prova "$$@" || stato=1; done; exit $$stato' \
	    package-test $(VERSION) $(MACCHINE))

LINTED := $(wildcard src/*.cpp bench/*.cpp exhaustive/*.cpp)
FORMATTED := $(wildcard src/*.cpp src/*.h tests/*.cpp tests/*.h bench/*.cpp fuzz/*.cpp exhaustive/*.cpp exhaustive/*.h)
FORMATTED_JS := $(wildcard web/*.js web/*.css web-build/*.js tests/web/*.js tests/node/*.js bench/*.js exhaustive/*.js) eslint.config.mjs

# make lint: the map check of ARCHITECTURE.md and README.md, clang-format, clang-tidy and cppcheck, ESLint and Prettier
# The map check (tests/mappa.sh) is that every path, make target and
# identifier ARCHITECTURE.md names exists, that it names every file of src/
# and every top-level folder, that it has at most 2,200 words and no line
# over 400 characters, and that each target is described once: here.
# cppcheck takes the functions of a channel, filled in where it is made, and
# the functions taken by their address there, for unused. ESLint and
# Prettier read the JavaScript and the CSS (tests/controlla-js.sh), and are
# each given the fault they exist to catch. Needs, on Debian:
# clang-format clang-tidy cppcheck nodejs, and npm ci at the top of the tree.
lint: $(BUILD)/CMakeCache.txt
	tests/mappa.sh
	tests/controlla-js.sh $(FORMATTED_JS)
	clang-format --dry-run --Werror $(FORMATTED)
	clang-tidy --quiet -p $(BUILD) --extra-arg=-Wno-ignored-optimization-argument $(LINTED)
	clang-tidy --quiet fuzz/FuzzDialogo.cpp -- -std=c++17 -Isrc -Itests
	cppcheck --quiet --error-exitcode=1 --enable=warning,style,performance,portability \
	    --std=c++17 --language=c++ --inline-suppr --suppress=missingIncludeSystem \
	    --suppress=unusedStructMember:src/Canale.h --suppress=unusedPrivateFunction:exhaustive/Esaustivo.cpp \
	    -I src -I tests $(LINTED) fuzz/*.cpp src/*.h

# make format: the sources formatted as the lint check wants them
format:
	clang-format -i $(FORMATTED)
	node node_modules/prettier/bin/prettier.cjs --write --log-level warn $(FORMATTED_JS)

# make clean: every build folder removed
clean:
	rm -rf $(BUILD) build-*
