# The two commands of the README. Both install what is missing, then build.
BUILD ?= build
CMAKE_FLAGS ?=
JOBS ?= $(shell nproc)

.PHONY: all setup configure build run test desktop-test bench clean

all: build

setup:
	@scripts/setup

configure: setup
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	@scripts/run $(BUILD)

test: build
	@ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# The game played on a desktop of its own (Xvfb, openbox, PulseAudio): see the README.
desktop-test: build
	@tests/desktop/desktop_test.py $(BUILD)

clean:
	rm -rf $(BUILD)

# Hardening and delivery: benchmarks, the long soak run, installing, packaging.
PREFIX ?= /usr/local
SOAK_REQUESTS ?= 100000

.PHONY: soak install package

bench: configure
	@cmake --build $(BUILD) -j $(JOBS) --target bench_table

soak: configure
	@cmake --build $(BUILD) -j $(JOBS) --target velmora-soak game_folder
	@$(BUILD)/tools/soak/velmora-soak --requests $(SOAK_REQUESTS)

install: build
	@cmake --install $(BUILD) --prefix $(PREFIX)

package: build
	@cd $(BUILD) && cpack -G DEB
