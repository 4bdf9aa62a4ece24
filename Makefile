# Ivromel: the user's entry points.
#   make test           install what is missing, build, run every test
#   make test-sanitize  the same suite under AddressSanitizer + UBSan (build-sanitize/)
#   make bench          build and run the benchmarks
BUILD_DIR    ?= build
SANITIZE_DIR ?= build-sanitize
JOBS         ?= $(shell nproc)
XVFB         := xvfb-run -a -s "-screen 0 1024x768x24"
# Sanitizer runs: leaks are errors. Mesa's shader cache writes from a thread of
# its own that may still be finishing when the leak check stops every thread,
# which then fails; the cache is off for them.
SANITIZE_ENV := ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 MESA_SHADER_CACHE_DISABLE=true

.PHONY: deps build test test-sanitize bench clean play

deps:
	@bash scripts/install-deps.sh

$(BUILD_DIR)/CMakeCache.txt:
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: deps $(BUILD_DIR)/CMakeCache.txt
	cmake --build $(BUILD_DIR) -j $(JOBS)

test: build
	@bash scripts/run-tests.sh $(BUILD_DIR) $(JOBS)

$(SANITIZE_DIR)/CMakeCache.txt:
	cmake -S . -B $(SANITIZE_DIR) -DCMAKE_BUILD_TYPE=Debug -DIVROMEL_SANITIZE=ON -DIVROMEL_BUILD_BENCH=OFF

test-sanitize: deps $(SANITIZE_DIR)/CMakeCache.txt
	cmake --build $(SANITIZE_DIR) -j $(JOBS)
	@$(SANITIZE_ENV) bash scripts/run-tests.sh $(SANITIZE_DIR) $(JOBS)

bench: build
	@bash scripts/run-bench.sh $(BUILD_DIR)

clean:
	rm -rf $(BUILD_DIR) $(SANITIZE_DIR)

# Starts the game in a window on your display; without one it says how to use a
# virtual display. PLAY_ARGS=--virtual runs it on one for ten seconds.
play: deps $(BUILD_DIR)/CMakeCache.txt
	cmake --build $(BUILD_DIR) -j $(JOBS) --target ivromel-game
	@bash scripts/play.sh $(PLAY_ARGS) $(BUILD_DIR)
