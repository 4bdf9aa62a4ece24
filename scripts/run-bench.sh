#!/usr/bin/env bash
# Runs every benchmark of a build folder on a virtual display, from the data
# folder, then prints the speed figures that have goals, each beside its goal,
# with the machine's load over each benchmark (scripts/bench-summary.sh).
#   scripts/run-bench.sh [build]
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
results=$(mktemp -d /tmp/ivromel-bench-XXXXXX)
trap 'rm -rf "$results"' EXIT
here=$(cd "$(dirname "$0")" && pwd)
cd "$build/data"
export IVROMEL_BENCH_FIGURES="$results/figures.txt"
failed=""
for b in "$build"/bench/bench_*; do
  [ -x "$b" ] || continue
  name=$(basename "$b")
  echo "== $name"
  echo "${name#bench_} $(cut -d' ' -f1-3 /proc/loadavg)" >>"$results/load-before.txt"
  # Google Benchmark programs also write their figures as JSON; bench_game_cpu
  # appends its own to IVROMEL_BENCH_FIGURES.
  # A benchmark that fails is said so; the others still run, and the summary shows its figures as missing.
  if [ "$name" = bench_game_cpu ]; then
    xvfb-run -a -s "-screen 0 1024x768x24" "$b" || failed="$failed $name"
  else
    xvfb-run -a -s "-screen 0 1024x768x24" "$b" --benchmark_out="$results/${name#bench_}.json" \
      --benchmark_out_format=json | tee "$results/${name#bench_}.txt" || failed="$failed $name"
  fi
  echo "${name#bench_} $(cut -d' ' -f1-3 /proc/loadavg)" >>"$results/load-after.txt"
done
bash "$here/bench-summary.sh" "$results"
if [ -n "$failed" ]; then
  echo "run-bench: failed:$failed" >&2
  exit 1
fi
