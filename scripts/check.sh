#!/usr/bin/env bash
# The checks CI makes beside the tests (make check):
#   formatting  every tracked C++ file as clang-format leaves it (.clang-format)
#   guards      every header guarded by its path (scripts/header-guards.sh)
#   clang-tidy  the checks of .clang-tidy over every source the build compiles
#               (its compile_commands.json), any finding an error
#   scripts/check.sh [build] [jobs]
set -uo pipefail
build=${1:-build}
jobs=${2:-$(nproc)}
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "$build" && pwd) || exit 1
cd "$root"
status=0

for tool in clang-format clang-tidy; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "check: $tool is missing; run scripts/install-deps.sh" >&2
    exit 1
  fi
done

echo "== formatting (clang-format)"
if ! git ls-files -z -- '*.cpp' '*.h' ':!:fuzz/corpus/' | xargs -0 -r -P "$jobs" -n 25 clang-format --dry-run -Werror; then
  echo "check: clang-format would change the files above (clang-format -i FILE)" >&2
  status=1
fi

echo "== header guards"
if ! scripts/header-guards.sh; then
  echo "check: the headers above are not guarded by their path (scripts/header-guards.sh --fix)" >&2
  status=1
fi

echo "== clang-tidy"
if [ ! -f "$build/compile_commands.json" ]; then
  echo "check: $build/compile_commands.json is missing: configure the build first (make build)" >&2
  exit 1
fi
tidy="$build/tidy"
rm -rf "$tidy"
mkdir -p "$tidy/out"
python3 scripts/tidy-database.py "$build/compile_commands.json" "$tidy" >"$tidy/sources" || exit 1
# One log per source; a source with a finding (all are errors, .clang-tidy)
# keeps its log, and the findings are shown once each however many sources
# include the header they are in.
xargs -a "$tidy/sources" -d '\n' -n 1 -P "$jobs" sh -c \
  'log="$0/out/$(printf %s "$1" | tr / _).log"; clang-tidy -p "$0" --quiet "$1" >"$log" 2>&1 && rm "$log"; exit 0' "$tidy"
failed=$(find "$tidy/out" -name '*.log' | wc -l)
if [ "$failed" -gt 0 ]; then
  cat "$tidy"/out/*.log | grep -E '^[^ ].*: (error|warning): ' | sort -u
  echo "check: clang-tidy has findings in $failed of $(wc -l <"$tidy/sources") sources (logs in $tidy/out)" >&2
  status=1
else
  echo "clang-tidy: no findings in $(wc -l <"$tidy/sources") sources"
fi
exit $status
