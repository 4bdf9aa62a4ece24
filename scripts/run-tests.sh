#!/usr/bin/env bash
# Runs the suite of a build folder: the tests that need no display without one,
# then the display tests on a virtual X display.
set -uo pipefail
build=${1:-build}
jobs=${2:-$(nproc)}
status=0
# The suite makes no sound on a machine with speakers: the game and the engine
# play into OpenAL Soft's null output, and the tests that listen set their own.
export ALSOFT_DRIVERS=null

echo "== tests without a display"
env -u DISPLAY -u WAYLAND_DISPLAY ctest --test-dir "$build" -L unit -j "$jobs" --output-on-failure || status=1

echo "== tests on a virtual display"
if ! command -v xvfb-run >/dev/null 2>&1; then
  echo "run-tests: xvfb-run is missing; run scripts/install-deps.sh" >&2
  exit 1
fi
# -noreset: a test that opens a second device after closing its first one
# would otherwise find the server resetting, with no client left, and refused.
xvfb-run -a -s "-screen 0 1024x768x24 -noreset" ctest --test-dir "$build" -L display -j "$jobs" --output-on-failure --no-tests=ignore || status=1

echo "== the monkey: the game played with random input for about a minute"
# A display of its own: it moves the pointer. MONKEY_SEED replays a run.
if [ -x "$build/bin/ivromel-monkey" ]; then
  findings="$(cd "$build" && pwd)/monkey-findings"
  (cd "$build/data" && xvfb-run -a -s "-screen 0 1024x768x24 -noreset" ../bin/ivromel-monkey \
    --frames 1000000 --seconds "${MONKEY_SECONDS:-55}" --seed "${MONKEY_SEED:-20240613}" \
    --findings "$findings") || status=1
else
  echo "run-tests: $build/bin/ivromel-monkey is missing" >&2
  status=1
fi

exit $status
