#!/usr/bin/env bash
# Builds the console-line fuzz target with clang, libFuzzer and AddressSanitizer
# in build-fuzz/ and runs it from the data folder on a copy of its seed corpus.
#   scripts/fuzz-console-line.sh [runs]     (default 1000000 inputs)
set -euo pipefail
runs=${1:-1000000}
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-fuzz"
jobs=${JOBS:-6}

if ! command -v clang++ >/dev/null 2>&1; then
  echo "fuzz: clang++ is missing (apt-get install clang)" >&2
  exit 1
fi
if [ ! -f "$build/CMakeCache.txt" ]; then
  CC=clang CXX=clang++ cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DIVROMEL_FUZZ=ON \
    -DIVROMEL_BUILD_TESTS=OFF -DIVROMEL_BUILD_BENCH=OFF
fi
cmake --build "$build" -j "$jobs" --target fuzz_console_line data

corpus="$build/corpus/console_line"
mkdir -p "$corpus"
cp -n "$root"/fuzz/corpus/console_line/* "$corpus"/
cd "$build/data"
# Leaks are not findings here: the engine lives until the process ends.
ASAN_OPTIONS=detect_leaks=0 "$build/fuzz/fuzz_console_line" -runs="$runs" -max_len=256 -timeout=10 \
  -rss_limit_mb=4096 -print_final_stats=1 "$corpus"
