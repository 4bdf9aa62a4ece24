#!/usr/bin/env bash
# Starts the game from the data folder of a build.
#   scripts/play.sh [build-dir]                             in a window on your display
#   scripts/play.sh --virtual [--seconds N] [build-dir]     on a virtual display for N seconds (default 10)
set -uo pipefail

virtual=0
seconds=10
build=build
while [ $# -gt 0 ]; do
  case "$1" in
    --virtual) virtual=1 ;;
    --seconds)
      shift
      seconds=${1:-}
      ;;
    -h | --help)
      sed -n '2,4p' "$0" | sed 's/^# \{0,1\}//'
      exit 0
      ;;
    -*)
      echo "play: unknown option $1 (try --help)" >&2
      exit 2
      ;;
    *) build=$1 ;;
  esac
  shift
done
if ! [[ "$seconds" =~ ^[0-9]+$ ]] || [ "$seconds" -eq 0 ]; then
  echo "play: --seconds needs a whole number of seconds above 0" >&2
  exit 2
fi

game="$(cd "$build" 2>/dev/null && pwd)/bin/ivromel-game"
if [ ! -x "$game" ]; then
  echo "play: $build/bin/ivromel-game is missing; build it first (make build)" >&2
  exit 1
fi
cd "$build/data" || exit 1

if [ "$virtual" -eq 1 ]; then
  if ! command -v xvfb-run >/dev/null 2>&1; then
    echo "play: xvfb-run is missing; run scripts/install-deps.sh" >&2
    exit 1
  fi
  echo "play: running the game on a virtual display for $seconds seconds (nothing is shown on screen)"
  timeout --kill-after=5 "$seconds" xvfb-run -a -s "-screen 0 1024x768x24" "$game"
  status=$?
  echo
  if [ "$status" -eq 124 ]; then
    echo "play: stopped the game after $seconds seconds"
    exit 0
  fi
  exit "$status"
fi

if [ -z "${DISPLAY:-}" ]; then
  cat >&2 <<'MSG'
play: there is no display here (DISPLAY is not set), so the game cannot open its window.
play: to play, run it from a desktop session or over "ssh -X". Without a screen you can
play: still start it on a virtual display:
play:     xvfb-run -a make play               (runs until you press Ctrl-C)
play:     make play PLAY_ARGS=--virtual       (runs for 10 seconds, then stops)
play:     scripts/play.sh --virtual --seconds 30 [build-dir]
MSG
  exit 1
fi

echo "play: starting the game on display $DISPLAY (main menu: Quit or close the window to leave)"
exec "$game"
