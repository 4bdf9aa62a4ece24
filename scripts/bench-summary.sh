#!/usr/bin/env bash
# The summary of `make bench`: each speed figure that has a goal, beside its
# goal, from the results folder of scripts/run-bench.sh (Google Benchmark JSON
# files NAME.json and their console output NAME.txt, bench_game_cpu's
# figures.txt, the load average before and after each benchmark). A figure that a benchmark did not give is said to be
# missing, not left out.
#   scripts/bench-summary.sh RESULTS
set -uo pipefail
results=${1:?results folder}

# "benchmark name" "counter" value, one line each, from a Google Benchmark JSON file.
counters() {
  [ -f "$1" ] || return 0
  awk '
    /"name":/ { line = $0; sub(/.*"name": *"/, "", line); sub(/".*/, "", line); name = line; next }
    /^ *"[A-Za-z_]+": *-?[0-9.]+(e[-+]?[0-9]+)?,?$/ {
      line = $0; gsub(/[ ",]/, "", line); split(line, kv, ":"); print name, kv[1], kv[2]
    }' "$1"
}

# The value of a counter of the first benchmark whose name starts with prefix.
counter() {
  counters "$results/$1.json" | awk -v prefix="$2" -v key="$3" \
    'index($1, prefix) == 1 && $2 == key { print $3; exit }'
}

figure() { [ -f "$results/figures.txt" ] && awk -v key="$1" '$1 == key { print $2; exit }' "$results/figures.txt"; }

# label, value, goal (at most), what the value is
row() {
  local label=$1 value=$2 goal=$3 unit=$4
  if [ -z "$value" ]; then
    printf '  %-62s %8s   %s\n' "$label" "missing" "${goal:+goal <= $goal }($unit; the benchmark gave none)"
    return
  fi
  awk -v label="$label" -v value="$value" -v goal="$goal" -v unit="$unit" 'BEGIN {
    verdict = goal == "" ? "" : (value <= goal ? "met" : "not met")
    if (goal == "")
      printf "  %-62s %8.3f   %-13s %s\n", label, value, "(no goal)", unit
    else
      printf "  %-62s %8.3f   goal <= %-5s %s, %s\n", label, value, goal, unit, verdict
  }'
}

echo "== speed figures and their goals"
echo "   (each a median of runs taken side by side in one run, interleaved; see bench/README.md)"
# bench_particles gives its goals itself, after its table: they are shown as it printed them.
if grep -q '^bench_particles: goals' "$results/particles.txt" 2>/dev/null; then
  echo "  particles (as bench_particles gives them):"
  sed -n '/^bench_particles: goals/,/^[^ ]/{/^  /p}' "$results/particles.txt" | sed 's/^/  /'
else
  row "particles, null driver: ours / the library's particle node" \
    "$(counter particles BM_SteadyStateAgainstLibrary/0/0/ ratio)" 0.4 "ratio"
  row "particles, OpenGL: ours / the library's particle node" \
    "$(counter particles BM_SteadyStateAgainstLibrary/1/0/ ratio)" 0.3 "ratio"
  row "particles, null driver: ours / the copy floor (bandwidth)" \
    "$(counter particles BM_SteadyStateAgainstLibrary/0/0/ over_floor)" 3 "ratio"
fi
row "start-up to the first menu frame, sound device / bare device" \
  "$(counter startup BM_StartUp sound_ratio)" 1.3 "ratio"
row "start-up, sound device, empty shader cache / bare device" \
  "$(counter startup BM_StartUp cold_cache_ratio)" 2.0 "ratio"
row "start-up, no audio device / bare device" "$(counter startup BM_StartUp game_ratio)" "" "ratio"
row "built-in suite ivromel / bare device" "$(counter startup BM_StartUp suite_ratio)" "" "ratio"
row "game CPU at 60 frames a second, busiest wave" "$(figure cpu_busiest_cores)" 0.6 "cores"
row "game CPU at 60 frames a second, main menu" "$(figure cpu_menu_cores)" 0.3 "cores"
row "game CPU at 60 frames a second, paused over the busiest wave" "$(figure cpu_paused_cores)" "" "cores"
for f in busiest menu paused; do
  fps=$(figure "cpu_${f}_fps")
  [ -n "$fps" ] && printf '  %-62s %8.1f\n' "  frames a second drawn, $f" "$fps"
done
echo "== load average (1, 5, 15 minutes) before and after each benchmark, on $(nproc) cores"
if [ -f "$results/load-before.txt" ]; then
  join <(sort "$results/load-before.txt") <(sort "$results/load-after.txt" 2>/dev/null) 2>/dev/null |
    awk '{ printf "  %-12s before %s %s %s   after %s %s %s\n", $1, $2, $3, $4, $5, $6, $7 }'
fi
