# Ivromel: the user's entry points.
#   make test           install what is missing, build, run every test (the monkey
#                       for 25 seconds among them) and each fuzzer for a few seconds
#   make check          formatting (clang-format) and clang-tidy: what CI checks beside the tests
#   make test-sanitize  the same suite under AddressSanitizer + UBSan (build-sanitize/)
#   make soak           the monkey under the sanitizers, every attack (MONKEY_ATTACKS=all): SOAK_FRAMES frames (100000)
#   make fuzz           each fuzzer for FUZZ_SECONDS (60), at most FUZZ_RUNS inputs, FUZZ_JOBS at once
#                       (FUZZ_TARGETS="name ..." for some of them)
#   make fuzz-long      each fuzzer for ten minutes (FUZZ_SECONDS=600)
#   make bench          build and run the benchmarks
#   make install        build and install under PREFIX (/usr/local; DESTDIR for a staging root)
#   make package        build the game's Debian package (build/ivromel-game_*.deb)
#   make docs           the engine's API reference (Doxygen) in DOCS_DIR/html (build/docs), and its warnings
BUILD_DIR    ?= build
SANITIZE_DIR ?= build-sanitize
FUZZ_DIR     ?= build-fuzz
SOAK_FRAMES  ?= 100000
SOAK_SEED    ?= $(shell date +%s)
FUZZ_SECONDS ?= 60
FUZZ_RUNS    ?= -1
FUZZ_JOBS    ?= 1
JOBS         ?= $(shell nproc)
XVFB         := xvfb-run -a -s "-screen 0 1024x768x24"
# Sanitizer runs: leaks are errors. Mesa's shader cache writes from a thread of
# its own that may still be finishing when the leak check stops every thread,
# which then fails; the cache is off for them.
SANITIZE_ENV := ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 MESA_SHADER_CACHE_DISABLE=true

PREFIX       ?= /usr/local
DOCS_DIR     ?= $(BUILD_DIR)/docs

.PHONY: install package docs deps build test check test-sanitize soak fuzz fuzz-long fuzz-build bench clean play

deps:
	@bash scripts/install-deps.sh

$(BUILD_DIR)/CMakeCache.txt:
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: deps $(BUILD_DIR)/CMakeCache.txt
	cmake --build $(BUILD_DIR) -j $(JOBS)

test: build fuzz-build
	@bash scripts/run-tests.sh $(BUILD_DIR) $(JOBS)
	@echo "== fuzzers (a short run of each)"
	@bash scripts/run-fuzz.sh $(FUZZ_DIR) 5 -1 $(JOBS)

# Needs the build's compilation database only, not the build itself.
check: deps $(BUILD_DIR)/CMakeCache.txt
	@bash scripts/check.sh $(BUILD_DIR) $(JOBS)

$(SANITIZE_DIR)/CMakeCache.txt:
	cmake -S . -B $(SANITIZE_DIR) -DCMAKE_BUILD_TYPE=Debug -DIVROMEL_SANITIZE=ON -DIVROMEL_BUILD_BENCH=OFF

# A test that fails is run once more before it counts: the leak checker's own
# tracer thread now and then dies as a game program exits under load ("Tracer
# caught signal 11"), which says nothing of the program.
test-sanitize: deps $(SANITIZE_DIR)/CMakeCache.txt
	cmake --build $(SANITIZE_DIR) -j $(JOBS)
	@$(SANITIZE_ENV) bash scripts/run-tests.sh $(SANITIZE_DIR) $(JOBS) --repeat until-pass:2

# The monkey in the sanitizer build, on a virtual display of its own.
soak: deps $(SANITIZE_DIR)/CMakeCache.txt
	cmake --build $(SANITIZE_DIR) -j $(JOBS) --target ivromel-monkey
	@cd $(SANITIZE_DIR)/data && $(SANITIZE_ENV) MONKEY_ATTACKS=$${MONKEY_ATTACKS:-all} $(XVFB) ../bin/ivromel-monkey --frames $(SOAK_FRAMES) \
	  --seed $(SOAK_SEED) --findings $(CURDIR)/$(SANITIZE_DIR)/monkey-findings

# The fuzz targets of fuzz/, built with clang and instrumented in $(FUZZ_DIR).
$(FUZZ_DIR)/CMakeCache.txt:
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DIVROMEL_FUZZ=ON \
	  -DIVROMEL_BUILD_TESTS=OFF -DIVROMEL_BUILD_BENCH=OFF

fuzz-build: deps $(FUZZ_DIR)/CMakeCache.txt
	cmake --build $(FUZZ_DIR) -j $(JOBS) --target fuzz-targets

fuzz: fuzz-build
	@FUZZ_TARGETS="$(FUZZ_TARGETS)" bash scripts/run-fuzz.sh $(FUZZ_DIR) $(FUZZ_SECONDS) $(FUZZ_RUNS) $(FUZZ_JOBS)

fuzz-long:
	@$(MAKE) --no-print-directory fuzz FUZZ_SECONDS=600

bench: build
	@bash scripts/run-bench.sh $(BUILD_DIR)

clean:
	rm -rf $(BUILD_DIR) $(SANITIZE_DIR) $(FUZZ_DIR)

# Starts the game in a window on your display; without one it says how to use a
# virtual display. PLAY_ARGS=--virtual runs it on one for ten seconds.
play: deps $(BUILD_DIR)/CMakeCache.txt
	cmake --build $(BUILD_DIR) -j $(JOBS) --target ivromel-game
	@bash scripts/play.sh $(PLAY_ARGS) $(BUILD_DIR)

install: build
	cmake --install $(BUILD_DIR) --prefix $(PREFIX)

package: build
	cd $(BUILD_DIR) && cpack -G DEB

docs: deps
	@bash scripts/docs.sh $(DOCS_DIR)
