#!/usr/bin/env bash
# Runs every benchmark of a build folder on a virtual display, from the data folder.
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
cd "$build/data"
for b in "$build"/bench/bench_*; do
  [ -x "$b" ] || continue
  echo "== $(basename "$b")"
  xvfb-run -a -s "-screen 0 1024x768x24" "$b"
done
