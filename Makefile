# The two commands that matter: `make run` and `make test`. Both install what is
# missing, configure and build first.

BUILD   ?= build
JOBS    ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: all deps configure build run test bench fuzz clean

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

test: build
	cd $(BUILD) && ctest --output-on-failure --timeout 900 -j $(JOBS) -LE bench
	cd $(BUILD) && ctest --output-on-failure -L bench
	JOBS=$(JOBS) scripts/sanitize-tests
	@scripts/fuzz-smoke

bench: build
	@for b in $(BUILD)/bench/bench_*; do [ -x "$$b" ] && "$$b"; done; true

fuzz: deps
	@FUZZ_SECONDS=$${FUZZ_SECONDS:-60} scripts/fuzz-smoke

clean:
	rm -rf $(BUILD) build-san
