# Thin wrapper over CMake. `make play` and `make test` do all the set-up on a fresh Debian machine.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
BUILD := build
ASAN_BUILD := build-asan
FUZZ_BUILD := build-fuzz
FUZZ_SECONDS ?= 60

.PHONY: deps build play test bench package fuzz clean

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
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD)
