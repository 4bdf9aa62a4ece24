#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build for a while, each on its corpus.
#   scripts/run-fuzz.sh <build-fuzz> <seconds per target> [inputs per target]
# The corpus fuzz/corpus/<name>/ is read, never written: what a run finds new
# goes to <build-fuzz>/corpus/<name>/ (merge it back with -merge=1 to keep it).
# A crash, a leak, a time-out or a sanitizer report leaves its input in
# <build-fuzz>/findings/ and makes the run fail.
set -uo pipefail
build=${1:?usage: run-fuzz.sh <build-fuzz> <seconds> [inputs]}
# Absolute: the targets work in a scratch folder of their own.
build="$(cd "$build" && pwd)"
seconds=${2:?usage: run-fuzz.sh <build-fuzz> <seconds> [inputs]}
runs=${3:--1}
source_dir="$(cd "$(dirname "$0")/.." && pwd)"
status=0
shopt -s nullglob
targets=("$build"/fuzz/fuzz_*)
if [ ${#targets[@]} -eq 0 ]; then
  echo "run-fuzz: no fuzz targets in $build/fuzz (build them: make fuzz)" >&2
  exit 1
fi
mkdir -p "$build/findings"
printf '%-16s %12s %10s %8s  %s\n' target inputs "per sec" "corpus" result
for target in "${targets[@]}"; do
  name=${target##*/fuzz_}
  seeds="$source_dir/fuzz/corpus/$name"
  found="$build/corpus/$name"
  mkdir -p "$seeds" "$found"
  log="$build/findings/$name.log"
  "$target" -max_total_time="$seconds" -runs="$runs" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$build/findings/$name-" "$found" "$seeds" >"$log" 2>&1
  code=$?
  inputs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  speed=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -n 1)
  corpus=$(find "$found" "$seeds" -type f | wc -l)
  if [ "$code" -eq 0 ]; then
    result="clean"
  else
    result="FOUND SOMETHING (exit $code): see $log"
    status=1
  fi
  printf '%-16s %12s %10s %8s  %s\n' "$name" "${inputs:-?}" "${speed:-?}" "$corpus" "$result"
done
exit $status
