# Thin wrapper over CMake. `make play` and `make test` do all the set-up on a fresh Debian machine.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
BUILD := build
ASAN_BUILD := build-asan
FUZZ_BUILD := build-fuzz
FUZZ_SECONDS ?= 60
WEB_BUILD := build-web
WEB_PORT ?= 8080
DEB_BUILD := build-deb
CONFIGURE := cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMOTORCYCLE_WERROR=ON

.PHONY: deps build play test bench package package-check repro-check fuzz clean web web-serve test-web kill-sweep

# Everything `make test` and `make fuzz` use (CI's set).
deps:
	scripts/install-deps

# Everything, tests and benchmarks included.
build:
	scripts/install-deps test
	$(CONFIGURE) -DBUILD_TESTING=ON
	cmake --build $(BUILD) -j $(JOBS)

# Only what the game needs, to build and to run: no test libraries, no clang.
play:
	scripts/install-deps play
	$(CONFIGURE) -DBUILD_TESTING=OFF
	cmake --build $(BUILD) -j $(JOBS) --target motorcycle
	$(BUILD)/motorcycle

# The suite runs twice: a normal build, then AddressSanitizer + UndefinedBehaviorSanitizer. The
# second build takes the first one's compiled art and music rather than making them again.
test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DMOTORCYCLE_SANITIZE=ON -DMOTORCYCLE_WERROR=ON -DBUILD_TESTING=ON \
	  -DMOTORCYCLE_ASSETS_FROM=$(CURDIR)/$(BUILD)
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1 ctest --output-on-failure -j $(JOBS)

# Kills a start that replaces a damaged save store at every one of its write-class system calls
# (the normal suite takes a sample of them).
kill-sweep: build
	cd $(BUILD) && MOTORCYCLE_FULL_KILL_SWEEP=1 ./tests/motorcycle_tests --gtest_filter='RecoveryKill.*'

bench: build
	$(BUILD)/bench/motorcycle_bench

# The .debs, as a distribution builds them: Debian's games layout (/usr/games/motorcycle, its data
# in /usr/share/games/motorcycle), the distribution's compiler flags with every hardening option,
# no tests. $(DEB_BUILD)/motorcycle_<version>_<arch>.deb and motorcycle-data_<version>_all.deb,
# installable with apt-get install ./$(DEB_BUILD)/*.deb. The time stamps inside are the last
# commit's (SOURCE_DATE_EPOCH), so the same sources give the same bytes.
package: export DEB_BUILD_MAINT_OPTIONS := hardening=+all
package: export SOURCE_DATE_EPOCH ?= $(shell git log -1 --format=%ct 2>/dev/null || echo 0)
package:
	scripts/install-deps play
	CFLAGS="$$(dpkg-buildflags --get CFLAGS)" CXXFLAGS="$$(dpkg-buildflags --get CXXFLAGS) $$(dpkg-buildflags --get CPPFLAGS)" \
	  LDFLAGS="$$(dpkg-buildflags --get LDFLAGS)" \
	  cmake -S . -B $(DEB_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF -DCMAKE_INSTALL_PREFIX=/usr \
	  -DCMAKE_INSTALL_BINDIR=games -DCMAKE_INSTALL_DATADIR=share/games -DCMAKE_STRIP=$(CURDIR)/scripts/deb-strip
	cmake --build $(DEB_BUILD) -j $(JOBS)
	rm -f $(DEB_BUILD)/*.deb
	cd $(DEB_BUILD) && umask 022 && cpack -G DEB

# The packages through the distribution's checker and the desktop's validators: nothing reported.
package-check: package
	scripts/install-deps package
	lintian --pedantic --fail-on error,warning,info,pedantic $(DEB_BUILD)/*.deb
	appstreamcli validate --pedantic --no-net $(DEB_BUILD)/*.metainfo.xml
	desktop-file-validate packaging/motorcycle.desktop

# Builds the packages twice, from copies of the sources in two temporary folders, and compares
# them byte for byte.
repro-check:
	scripts/repro-check $(JOBS)

# libFuzzer with clang: every fuzz target (store file, script, art manifest, command line) for
# FUZZ_SECONDS each; a crash stops it and leaves the input in $(FUZZ_BUILD)/artifacts/.
fuzz:
	scripts/install-deps fuzz
	CC=clang-14 CXX=clang++-14 cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMOTORCYCLE_FUZZ=ON -DMOTORCYCLE_WERROR=ON -DBUILD_TESTING=OFF
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_targets
	scripts/run-fuzz $(FUZZ_BUILD) $(FUZZ_SECONDS)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD) $(WEB_BUILD) $(DEB_BUILD)

# The browser build: the art compiler runs natively, the game is compiled with emscripten.
# Debian's emscripten runs on the system's node, which finds Debian's JavaScript modules here.
web: export NODE_PATH := /usr/share/nodejs
web:
	scripts/install-deps web
	$(CONFIGURE) $$(test -f $(BUILD)/CMakeCache.txt || echo -DBUILD_TESTING=OFF)
	cmake --build $(BUILD) -j $(JOBS) --target artc art icons
	emcmake cmake -S . -B $(WEB_BUILD) -DCMAKE_BUILD_TYPE=Release -DMOTORCYCLE_NATIVE_DIR=$(CURDIR)/$(BUILD)
	cmake --build $(WEB_BUILD) -j $(JOBS)

web-serve: web
	@echo "Serving the game at http://127.0.0.1:$(WEB_PORT)/"
	cd $(WEB_BUILD) && python3 -m http.server $(WEB_PORT) --bind 127.0.0.1

# Playwright drives the system's Chromium (headless) against the web build; the desktop game
# beside it makes the ghost file the browser's upload test shares.
test-web: web
	cmake --build $(BUILD) -j $(JOBS) --target motorcycle
	cd tests/browser && npm ci --no-audit --no-fund && \
	  WEB_BUILD=$(CURDIR)/$(WEB_BUILD) NATIVE_BUILD=$(CURDIR)/$(BUILD) npm test

