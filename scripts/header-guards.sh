#!/usr/bin/env bash
# Every header of the engine, the game, their tools and tests guards itself as
#   IVROMEL_<ITS PATH>_H
# its path taken without a leading src/, apps/ or libs/, in capitals, with "_"
# for "/" and ".": src/states/IGameState.h is IVROMEL_STATES_IGAMESTATE_H. The
# example game (examples/) is a game of its own and keeps its own names.
#   scripts/header-guards.sh          lists the headers whose guard differs
#   scripts/header-guards.sh --fix    renames those guards in place
set -uo pipefail
cd "$(dirname "$0")/.."
fix=0
[ "${1:-}" = "--fix" ] && fix=1
status=0
while IFS= read -r -d '' header; do
  path=${header#src/}
  path=${path#apps/}
  path=${path#libs/}
  want=IVROMEL_$(printf %s "${path%.h}" | tr '[:lower:]/.-' '[:upper:]___')_H
  have=$(sed -n 's/^#ifndef \([A-Za-z0-9_]*\)$/\1/p' "$header" | head -n 1)
  if [ -z "$have" ]; then
    echo "$header: no #ifndef guard" >&2
    status=1
  elif [ "$have" != "$want" ]; then
    if [ $fix = 1 ]; then
      sed -i -E "s/\\b$have\\b/$want/g" "$header"
    else
      echo "$header: $have, should be $want"
      status=1
    fi
  fi
done < <(git ls-files -z -- '*.h' ':!:examples/' ':!:fuzz/corpus/')
exit $status
