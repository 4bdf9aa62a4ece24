#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build for a while, each on its corpus.
#   scripts/run-fuzz.sh <build-fuzz> <seconds per target> [inputs per target] [targets at once]
#   (FUZZ_TARGETS="name ..." in the environment runs only those)
# A target stops after its seconds or its inputs (-1: no limit), whichever
# comes first. The corpus fuzz/corpus/<name>/ is read, never written: what a
# run finds new goes to <build-fuzz>/corpus/<name>/ (merge it back with
# -merge=1 to keep it). A crash, a leak, a time-out or a sanitizer report
# leaves its input in <build-fuzz>/findings/ and makes the run fail.
set -uo pipefail
usage="usage: run-fuzz.sh <build-fuzz> <seconds> [inputs] [targets at once]"
build=${1:?$usage}
seconds=${2:?$usage}
runs=${3:--1}
jobs=${4:-1}
# Absolute: the targets work in a scratch folder of their own.
build="$(cd "$build" && pwd)"
source_dir="$(cd "$(dirname "$0")/.." && pwd)"
shopt -s nullglob
targets=("$build"/fuzz/fuzz_*)
# FUZZ_TARGETS="a b" runs only those.
if [ -n "${FUZZ_TARGETS:-}" ]; then
  targets=()
  for name in $FUZZ_TARGETS; do targets+=("$build/fuzz/fuzz_$name"); done
fi
if [ ${#targets[@]} -eq 0 ]; then
  echo "run-fuzz: no fuzz targets in $build/fuzz (build them: make fuzz-build)" >&2
  exit 1
fi
mkdir -p "$build/findings"

# Runs one target and writes its line of the summary to <findings>/<name>.result.
# Targets run from the data folder (those that start the engine read it), with
# the libFuzzer flags of fuzz/<name>.options, one a line, after the common ones.
run_one() {
  local target=$1 name=${1##*/fuzz_}
  local seeds="$source_dir/fuzz/corpus/$name" found="$build/corpus/$name" log="$build/findings/$name.log"
  local options=()
  [ -f "$source_dir/fuzz/$name.options" ] && mapfile -t options < <(grep -v '^\s*\(#\|$\)' "$source_dir/fuzz/$name.options")
  mkdir -p "$seeds" "$found"
  (cd "$build/data" 2>/dev/null || cd "$build"
   IVROMEL_FUZZ_SCRATCH="$build/scratch/$name" "$target" -max_total_time="$seconds" -runs="$runs" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
     "${options[@]}" -artifact_prefix="$build/findings/$name-" "$found" "$seeds") >"$log" 2>&1
  local code=$? result=clean
  rm -rf "$build/scratch/$name"
  [ "$code" -eq 0 ] || result="FOUND SOMETHING (exit $code): see $log"
  printf '%-16s %12s %10s %8s  %s\n' "$name" \
    "$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)" \
    "$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -n 1)" \
    "$(find "$found" "$seeds" -type f | wc -l)" "$result" >"$build/findings/$name.result"
}

for target in "${targets[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n; done
  run_one "$target" &
done
wait

status=0
printf '%-16s %12s %10s %8s  %s\n' target inputs "per sec" corpus result
for target in "${targets[@]}"; do
  result="$build/findings/${target##*/fuzz_}.result"
  cat "$result"
  grep -q "FOUND SOMETHING" "$result" && status=1
done
exit $status
