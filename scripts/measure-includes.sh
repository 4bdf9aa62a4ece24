#!/usr/bin/env bash
# What the includes cost, for a configured build folder (its compile_commands.json):
#   - for each HEADER given, the translation units that depend on it (the files
#     `make` recompiles when it is touched), out of all, and their share of the
#     compile time of a clean build;
#   - the preprocessed size of every translation unit (lines of `-E` output):
#     median, mean and the largest ones.
#
#   scripts/measure-includes.sh [-j JOBS] [--no-time] [--top N] BUILD_DIR [HEADER...]
#
# Dependencies come from running each compile command once with -E -MD, so the
# figures hold for the sources as they are now, whatever was built before.
# Compile time is the CPU time (user + system) of each compile command run
# again into a scratch folder; --no-time skips that and shares are then left out.
set -euo pipefail

jobs=4
timed=1
top=5
while [ $# -gt 0 ]; do
  case "$1" in
    -j) jobs="$2"; shift 2 ;;
    -j*) jobs="${1#-j}"; shift ;;
    --no-time) timed=0; shift ;;
    --top) top="$2"; shift 2 ;;
    -h|--help) sed -n '2,13p' "$0"; exit 0 ;;
    *) break ;;
  esac
done
if [ $# -lt 1 ]; then
  echo "usage: $0 [-j JOBS] [--no-time] [--top N] BUILD_DIR [HEADER...]" >&2
  exit 2
fi
build="$1"
shift
if [ ! -f "$build/compile_commands.json" ]; then
  echo "$build/compile_commands.json not found: configure with CMAKE_EXPORT_COMPILE_COMMANDS" >&2
  exit 2
fi

exec python3 - "$build" "$jobs" "$timed" "$top" "$@" <<'PY'
import json, os, shlex, statistics, subprocess, sys, tempfile
from concurrent.futures import ThreadPoolExecutor

build, jobs, timed, top = sys.argv[1], int(sys.argv[2]), sys.argv[3] == "1", int(sys.argv[4])
headers = [os.path.realpath(h) for h in sys.argv[5:]]
for h in headers:
    if not os.path.isfile(h):
        sys.exit("no such header: " + h)
entries = json.load(open(os.path.join(build, "compile_commands.json")))
scratch = tempfile.mkdtemp(prefix="measure-includes.")


def arguments(entry):
    args = entry["arguments"] if "arguments" in entry else shlex.split(entry["command"])
    out, skip = [], False
    for a in args:
        if skip:
            skip = False
        elif a == "-o":
            skip = True
        elif a in ("-c", "-MD", "-MMD") or a.startswith("-MF") or a.startswith("-MT") or a.startswith("-MQ"):
            if a in ("-MF", "-MT", "-MQ"):
                skip = True
        else:
            out.append(a)
    return out


def run_timed(args, cwd):
    """Runs a command and returns (status, CPU seconds of the child)."""
    p = subprocess.Popen(args, cwd=cwd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(p.pid, 0)
    p.returncode = os.waitstatus_to_exitcode(status)
    return p.returncode, usage.ru_utime + usage.ru_stime


def measure(index):
    entry = entries[index]
    cwd = entry["directory"]
    source = os.path.realpath(os.path.join(cwd, entry["file"]))
    args = arguments(entry)
    pre = os.path.join(scratch, "%d.i" % index)
    dep = os.path.join(scratch, "%d.d" % index)
    status = subprocess.call(args + ["-E", "-MD", "-MF", dep, "-o", pre], cwd=cwd,
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    if status != 0:
        return source, None, set(), None
    with open(pre, "rb") as f:
        lines = sum(1 for _ in f)
    with open(dep) as f:
        text = f.read().replace("\\\n", " ")
    deps = set()
    for word in text.split(":", 1)[1].split():
        deps.add(os.path.realpath(os.path.join(cwd, word)))
    os.remove(pre)
    os.remove(dep)
    seconds = None
    if timed:
        obj = os.path.join(scratch, "%d.o" % index)
        status, seconds = run_timed(args + ["-c", "-o", obj], cwd)
        if os.path.exists(obj):
            os.remove(obj)
        if status != 0:
            seconds = None
    return source, lines, deps, seconds


with ThreadPoolExecutor(max_workers=jobs) as pool:
    results = list(pool.map(measure, range(len(entries))))
os.rmdir(scratch)

failed = [r[0] for r in results if r[1] is None]
ok = [r for r in results if r[1] is not None]
if failed:
    print("could not preprocess %d file(s):" % len(failed))
    for f in failed:
        print("  " + f)
total = len(ok)
root = os.path.commonpath([r[0] for r in ok]) if ok else ""
lines = sorted(r[1] for r in ok)
cpu_total = sum(r[3] or 0.0 for r in ok) if timed else None

print("translation units: %d" % total)
if timed:
    print("compile CPU time of all: %.1f s" % cpu_total)
print("preprocessed lines: median %d, mean %d, max %d" %
      (statistics.median(lines), statistics.mean(lines), lines[-1]))
for label, prefix in (("tests/", "tests" + os.sep), ("src/", "src" + os.sep), ("libs/", "libs" + os.sep)):
    some = [r[1] for r in ok if os.path.relpath(r[0], root).startswith(prefix)]
    if some:
        print("  median of %-7s %7d  (%d files)" % (label, statistics.median(some), len(some)))
print("largest:")
for r in sorted(ok, key=lambda r: -r[1])[:top]:
    print("  %8d  %s" % (r[1], os.path.relpath(r[0], root)))
for h in headers:
    hit = [r for r in ok if h in r[2]]
    line = "touching %s: %d of %d files rebuilt (%.2f)" % (os.path.relpath(h, root), len(hit), total,
                                                         len(hit) / total if total else 0)
    if timed and cpu_total:
        line += ", %.2f of the compile time" % (sum(r[3] or 0.0 for r in hit) / cpu_total)
    print(line)
PY
