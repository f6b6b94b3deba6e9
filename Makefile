# The two commands that matter: `make run` and `make test`. Both install what is
# missing, configure and build first.

BUILD   ?= build
JOBS    ?= $(shell nproc)
# The end-to-end tests mostly wait for windows, peers and time-outs, and each
# counts as four: four times as many jobs as there are cores (twelve at
# least). The sanitizer's unit and window tests keep the processors busier:
# three times as many.
TEST_JOBS ?= $(shell echo $$(( $(JOBS) * 4 > 12 ? $(JOBS) * 4 : 12 )))
SAN_TEST_JOBS ?= $(shell echo $$(( $(JOBS) * 3 )))
CMAKE_FLAGS ?=

.PHONY: all deps configure build run install test bench fuzz clean

all: build

deps:
	@scripts/install-deps

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS)

configure: deps $(BUILD)/build.ninja

build: configure
	cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/varnimo

# The program, its printer simulator, desktop entry, file type and icon, as
# `make build` made them, under PREFIX (sudo for a system folder). It builds
# nothing: under sudo a build would leave root's files in the build folder.
# The list of what went where stays the invoking user's, for `make uninstall`.
PREFIX ?= /usr/local
install:
	@test -x $(BUILD)/varnimo && test -f $(BUILD)/cmake_install.cmake || { \
	  echo "make install: nothing is built in $(BUILD)/ - run 'make build' first, as yourself (not with sudo)" >&2; \
	  exit 1; }
	cmake --install $(BUILD) --prefix $(PREFIX)
	@if [ -n "$$SUDO_UID" ]; then chown "$$SUDO_UID:$$SUDO_GID" $(BUILD)/install_manifest.txt $(BUILD)/install_prefix.txt; fi

# Takes away what the last `make install` put in place, and refreshes the
# desktop's caches of file types, programs and icons there.
.PHONY: uninstall
uninstall:
	cmake -DMANIFEST=$(BUILD)/install_manifest.txt -P cmake/Uninstall.cmake

# Each stage says how long it took, and the summary at the end lists them all.
# The unit and window tests are built and run once, in the sanitizer build; the
# ordinary build makes the program, its tools, the end-to-end tests and the
# benchmarks (`programs`), and runs the end-to-end tests and the walks of every
# zoom and bar width (`walk`), which the sanitizer build shortens.
test:
	@scripts/timed --reset
	@scripts/timed "install packages" scripts/install-deps
	@scripts/timed "configure" $(MAKE) --no-print-directory $(BUILD)/build.ninja
	@scripts/timed "build" cmake --build $(BUILD) -j $(JOBS) --target programs
	@scripts/timed "end-to-end tests" sh -c 'cd $(BUILD) && ctest --output-on-failure --timeout 900 -j $(TEST_JOBS) -L "e2e|walk"'
	@scripts/timed "benchmarks, briefly" sh -c 'cd $(BUILD) && ctest --output-on-failure -L bench'
	@scripts/timed "sanitizer build" env JOBS=$(JOBS) scripts/sanitize-tests --build-only
	@scripts/timed "sanitizer tests" env JOBS=$(SAN_TEST_JOBS) scripts/sanitize-tests --tests-only
	@scripts/timed "fuzz smoke" env JOBS=$(JOBS) scripts/fuzz-smoke --no-build
	@scripts/timed --summary

bench: build
	@for b in $(BUILD)/bench/bench_*; do [ -x "$$b" ] && "$$b"; done; true

fuzz: deps
	@FUZZ_SECONDS=$${FUZZ_SECONDS:-60} scripts/fuzz-smoke

clean:
	rm -rf $(BUILD) build-san
