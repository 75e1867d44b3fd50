# The two commands a newcomer needs: `make play` and `make test`. Both install what is missing first.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

FUZZ_SECONDS ?= 60

.PHONY: deps configure build game play check test test-asan test-web web serve-web fuzz bench balance \
	content-docs deb format clean

deps:
	@scripts/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# The benchmarks, built Release without the window in build-bench (docs/PERFORMANCE.md).
# BENCH_ARGS passes options on, e.g. BENCH_ARGS=--benchmark_filter=PlayFrame.
bench: deps
	@cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DCHOWLINE_WINDOW=OFF -DCHOWLINE_TESTS=OFF \
	  -DCHOWLINE_BENCH=ON $(CMAKE_FLAGS) >/dev/null
	@cmake --build build-bench -j $(JOBS) --target chowline_bench
	build-bench/bench/chowline_bench $(BENCH_ARGS)

# The game alone: the executable and its modules, none of the tests, benchmarks or fuzzers.
game: configure
	@cmake --build $(BUILD) -j $(JOBS) --target chowline

play: game
	$(BUILD)/app/chowline $(ARGS)

# The quick loop while working: build everything and run the suite once (no sanitizer or browser pass).
check: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The whole suite, then the whole suite again under AddressSanitizer (leaks included) and
# UndefinedBehaviorSanitizer.
test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	@$(MAKE) --no-print-directory test-web
	@$(MAKE) --no-print-directory test-asan

# The sanitizer pass alone. -O1 keeps it quick while the stacks stay readable; asserts stay on.
# GCC's maybe-uninitialized check gives false alarms inside <regex> with ASan at -O1.
ASAN_OPT := -g -O1 -Wno-maybe-uninitialized
# Leak checks on. LeakSanitizer's own record of dynamic TLS (taken by intercepting __tls_get_addr)
# picks up a bogus range from the GL driver's threads on this glibc and its tracer then crashes at
# exit (seen in window tests on two cores); static TLS and thread-specific data are still scanned.
ASAN_RUN := detect_leaks=1:intercept_tls_get_addr=0
test-asan: deps
	@cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_FLAGS_DEBUG="$(ASAN_OPT)" \
	  -DCMAKE_CXX_FLAGS_DEBUG="$(ASAN_OPT)" -DCHOWLINE_SANITIZE=ON -DCHOWLINE_BENCH=OFF $(CMAKE_FLAGS) >/dev/null
	@cmake --build build-asan -j $(JOBS)
	cd build-asan && ASAN_OPTIONS=$(ASAN_RUN) UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --output-on-failure -j $(JOBS)

# libFuzzer targets (clang) in build-fuzz, each run for FUZZ_SECONDS; finds go to fuzz/regressions/.
fuzz:
	@scripts/install-deps.sh --extra clang libclang-rt-14-dev
	@cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang \
	  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_FLAGS_RELWITHDEBINFO="-g -O1" \
	  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-g -O1" -DCHOWLINE_FUZZ=ON -DCHOWLINE_TESTS=OFF \
	  -DCHOWLINE_BENCH=OFF -DCHOWLINE_WINDOW=OFF >/dev/null
	@cmake --build build-fuzz -j $(JOBS) --target fuzzers
	@fuzz/run-fuzzers.sh build-fuzz $(FUZZ_SECONDS)

# The data files' reference, written from the fields the game declares.
content-docs: configure
	@cmake --build $(BUILD) -j $(JOBS) --target chowline_content_docs
	$(BUILD)/chowline_content_docs docs/CONTENT.md

# The balance report of the authored levels: out/balance/balance.csv and balance.png.
RUNS ?= 10
balance: build
	$(BUILD)/app/chowline --balance --runs $(RUNS) --out out/balance

# The browser build into build-web/ (emscripten; docs: README "Play in a browser"). The machine's node
# does not search Debian's node modules, which emscripten's JavaScript optimiser needs.
EMENV := NODE_PATH=/usr/share/nodejs
web: deps
	@cd web/tools && { [ node_modules/.package-lock.json -nt package-lock.json ] || npm ci --no-audit --no-fund; }
	@$(EMENV) emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release >/dev/null
	@$(EMENV) cmake --build build-web -j $(JOBS)

# Serves build-web/ on WEB_HOST:WEB_PORT (loopback by default) and prints the address: the
# precompressed copies the browser accepts (.br, .gz), with their headers (scripts/serve-web.py).
WEB_HOST ?= 127.0.0.1
WEB_PORT ?= 8080
serve-web: web
	@/usr/bin/python3 scripts/serve-web.py build-web $(WEB_HOST) $(WEB_PORT)

# The browser tests (tests/web): Debian's chromium driven by playwright-core from npm (installed with
# `npm ci` from the lock file) over build-web/. The settings-file test compares with what the desktop
# build writes.
test-web: build web
	@cd tests/web && { [ node_modules/.package-lock.json -nt package-lock.json ] || npm ci --no-audit --no-fund; }
	cd tests/web && CHOWLINE_DESKTOP=$(abspath $(BUILD))/app/chowline node --test --test-concurrency=1 .

# The Debian package, from a Release build of the game alone in build-deb/ (CPack; the library
# dependencies come from dpkg-shlibdeps): build-deb/chowline_<version>_<arch>.deb.
deb: deps
	@cmake -S . -B build-deb -DCMAKE_BUILD_TYPE=Release -DCHOWLINE_TESTS=OFF -DCHOWLINE_BENCH=OFF \
	  -DCMAKE_INSTALL_PREFIX=/usr $(CMAKE_FLAGS) >/dev/null
	@cmake --build build-deb -j $(JOBS) --target chowline
	@cd build-deb && cpack -G DEB
	@ls build-deb/chowline_*.deb

# Formats every C++ file of the project with .clang-format (the suite fails on one that is not).
format: deps
	@scripts/format.sh

clean:
	rm -rf $(BUILD) build-asan build-fuzz build-web build-bench build-deb
