# Thin wrapper over CMake. `make play` and `make test` do all the set-up on a fresh Debian machine.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
BUILD := build
ASAN_BUILD := build-asan
FUZZ_BUILD := build-fuzz
FUZZ_SECONDS ?= 60
WEB_BUILD := build-web
WEB_PORT ?= 8080

.PHONY: deps build play test bench package fuzz clean web web-serve test-web kill-sweep

deps:
	scripts/install-deps

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMOTORCYCLE_WERROR=ON
	cmake --build $(BUILD) -j $(JOBS)

play: build
	$(BUILD)/motorcycle

# The suite runs twice: a normal build, then AddressSanitizer + UndefinedBehaviorSanitizer.
test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DMOTORCYCLE_SANITIZE=ON -DMOTORCYCLE_WERROR=ON
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1 ctest --output-on-failure -j $(JOBS)

# Kills a start that replaces a damaged save store at every one of its write-class system calls
# (the normal suite takes a sample of them).
kill-sweep: build
	cd $(BUILD) && MOTORCYCLE_FULL_KILL_SWEEP=1 ./tests/motorcycle_tests --gtest_filter='RecoveryKill.*'

bench: build
	$(BUILD)/bench/motorcycle_bench

# A .deb of the installed layout (bin/motorcycle, share/motorcycle, desktop entry, icons):
# build/motorcycle_<version>_<arch>.deb, installable with apt-get install ./build/motorcycle_*.deb
package: build
	cd $(BUILD) && cpack -G DEB

# libFuzzer with clang: every fuzz target (store file, script, art manifest, command line) for
# FUZZ_SECONDS each; a crash stops it and leaves the input in $(FUZZ_BUILD)/artifacts/.
fuzz: deps
	CC=clang-14 CXX=clang++-14 cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMOTORCYCLE_FUZZ=ON -DMOTORCYCLE_WERROR=ON
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_targets
	scripts/run-fuzz $(FUZZ_BUILD) $(FUZZ_SECONDS)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD) $(WEB_BUILD)

# The browser build: the art compiler runs natively, the game is compiled with emscripten.
# Debian's emscripten runs on the system's node, which finds Debian's JavaScript modules here.
web: export NODE_PATH := /usr/share/nodejs
web:
	scripts/install-deps web
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMOTORCYCLE_WERROR=ON
	cmake --build $(BUILD) -j $(JOBS) --target artc art
	emcmake cmake -S . -B $(WEB_BUILD) -DCMAKE_BUILD_TYPE=Release -DMOTORCYCLE_NATIVE_DIR=$(CURDIR)/$(BUILD)
	cmake --build $(WEB_BUILD) -j $(JOBS)

web-serve: web
	@echo "Serving the game at http://127.0.0.1:$(WEB_PORT)/"
	cd $(WEB_BUILD) && python3 -m http.server $(WEB_PORT) --bind 127.0.0.1

# Playwright drives the system's Chromium (headless) against the web build.
test-web: web
	cd tests/browser && npm ci --no-audit --no-fund && WEB_BUILD=$(CURDIR)/$(WEB_BUILD) npm test

