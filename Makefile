# Drives CMake. `make` builds build/travasio, `make run` starts it, `make test`
# runs every test.

BUILD   := build
CMAKE   ?= cmake
JOBS    ?= $(shell nproc 2>/dev/null || echo 2)
CMFLAGS ?=

.PHONY: all build run test bench clean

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
	ctest --test-dir $(BUILD) --output-on-failure

# A million piped requests, checked, then timed against cat of the same bytes.
bench: build
	$(BUILD)/bench/genera-carico $(BUILD)/bench/carico $(BUILD)/bench/risposte
	$(BUILD)/bench/misura $(BUILD)/travasio $(BUILD)/bench/carico $(BUILD)/bench/risposte $(BUILD)/bench/uscita

clean:
	rm -rf $(BUILD) build-*
