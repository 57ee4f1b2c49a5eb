# SPDX-FileCopyrightText: 2027 Velmora maintainers
#
# SPDX-License-Identifier: MIT

# The two commands of the README. Both install what is missing, then build:
# `make run` (and install, package) what the game and its tools need, `make test`
# (and the developer's other targets) what the tests need too.
BUILD ?= build
CMAKE_FLAGS ?=
JOBS ?= $(shell nproc)

.PHONY: all setup setup-play configure configure-play build build-play run test desktop-test bench clean

all: build

setup-play:
	@scripts/setup play

setup:
	@scripts/setup test

# Without -DVELMORA_TESTS, the tests are built where their packages are there.
configure-play: setup-play
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS) >/dev/null

configure: setup
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORA_TESTS=ON $(CMAKE_FLAGS) >/dev/null

build-play: configure-play
	@cmake --build $(BUILD) -j $(JOBS)

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# make run START="--chapter 3 --scene 240" starts the story there.
run: build-play
	@scripts/run $(BUILD) $(START)

test: build
	@ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# The game played on a desktop of its own (Xvfb, openbox, PulseAudio), then on a
# Wayland compositor of its own (weston): see the README.
desktop-test: build
	@tests/desktop/desktop_test.py $(BUILD)
	@tests/desktop/wayland_test.py $(BUILD)

clean:
	rm -rf $(BUILD)

# Hardening and delivery: benchmarks, the long soak run, installing, packaging.
PREFIX ?= /usr/local
SOAK_REQUESTS ?= 100000

.PHONY: soak install uninstall package

bench: configure
	@cmake --build $(BUILD) -j $(JOBS) --target bench_table

soak: configure
	@cmake --build $(BUILD) -j $(JOBS) --target velmora-soak game_folder
	@$(BUILD)/tools/soak/velmora-soak --requests $(SOAK_REQUESTS)

# make install notes what it writes in a manifest of its own in the prefix, which
# make uninstall reads (cmake/InstallManifest.cmake); neither needs the other's build.
install: build-play
	@DESTDIR='$(DESTDIR)' VELMORA_INSTALL_MANIFEST=1 cmake --install $(BUILD) --prefix '$(PREFIX)'

uninstall:
	@DESTDIR='$(DESTDIR)' cmake -DPREFIX='$(PREFIX)' -P cmake/Uninstall.cmake

package: build-play
	@cd $(BUILD) && cpack -G DEB
