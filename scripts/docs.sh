#!/usr/bin/env bash
# Builds the engine's API reference with Doxygen (the Doxyfile at the root)
# into DOCS_DIR/html, then lists Doxygen's warnings, one per line, with the
# file relative to the repository and its line.
#   scripts/docs.sh [DOCS_DIR]   (default build/docs)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
docs="${1:-build/docs}"
case "$docs" in /*) ;; *) docs="$root/$docs" ;; esac

if ! command -v doxygen >/dev/null 2>&1; then
  echo "docs: doxygen is not installed (make deps installs it)" >&2
  exit 1
fi
version="$(sed -n 's/^project(Ivromel VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")"
mkdir -p "$docs"
rm -f "$docs/warnings.txt"
cd "$root"
IVROMEL_VERSION="$version" IVROMEL_DOCS_DIR="$docs" doxygen Doxyfile

warnings="$docs/warnings.txt"
# Doxygen writes absolute paths, and a warning's details on lines of their own.
list="$(sed "s|^$root/||" "$warnings" 2>/dev/null || true)"
count="$(grep -c ': warning: ' <<<"$list" || true)"
echo "docs: $docs/html/index.html"
if [ "$count" -eq 0 ]; then
  echo "docs: no warnings"
else
  echo "docs: $count warnings (also in $warnings):"
  sed 's/^/  /' <<<"$list"
fi
