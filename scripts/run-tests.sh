#!/usr/bin/env bash
# Runs the suite of a build folder in one pool on a virtual X display: the
# display tests use it, the unit tests run with DISPLAY unset (a property of
# theirs), and the monkey's short run starts a display of its own. The long
# ones (the example game's builds, the monkey) start first.
#   scripts/run-tests.sh [build] [jobs] [ctest options...]
set -uo pipefail
build=${1:-build}
jobs=${2:-$(nproc)}
shift $(($# < 2 ? $# : 2))
# The suite makes no sound on a machine with speakers: the game and the engine
# play into OpenAL Soft's null output, and the tests that listen set their own.
export ALSOFT_DRIVERS=null

if ! command -v xvfb-run >/dev/null 2>&1; then
  echo "run-tests: xvfb-run is missing; run scripts/install-deps.sh" >&2
  exit 1
fi
echo "== the suite: unit tests, display tests on a virtual display, the example game, the monkey"
# -noreset: a test that opens a second device after closing its first one
# would otherwise find the server resetting, with no client left, and refused.
xvfb-run -a -s "-screen 0 1024x768x24 -noreset" ctest --test-dir "$build" -j "$jobs" --output-on-failure "$@"
