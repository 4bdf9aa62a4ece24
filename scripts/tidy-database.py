#!/usr/bin/env python3
"""Writes a copy of a GCC build's compilation database that clang-tidy can read.

  tidy-database.py <build>/compile_commands.json <out folder>

Each source of the repository once, with its own flags less what clang does not
take from a GCC build: the precompiled header (GCC's .gch, which clang cannot
load; each source is then checked with the includes it names itself) and the
GCC-only optimisation flags. Prints the sources, one a line.
"""
import json
import os
import shlex
import sys

GCC_ONLY_PREFIXES = ("-fvect-cost-model",)
DROPPED = {"-Winvalid-pch"}


def clang_arguments(arguments):
    kept = []
    skip = False
    for i, argument in enumerate(arguments):
        if skip:
            skip = False
            continue
        if argument == "-include" and i + 1 < len(arguments) and "cmake_pch" in arguments[i + 1]:
            skip = True
            continue
        if argument in DROPPED or argument.startswith(GCC_ONLY_PREFIXES):
            continue
        kept.append(argument)
    return kept


def main():
    database_file, out_folder = sys.argv[1], sys.argv[2]
    build = os.path.realpath(os.path.dirname(database_file))
    with open(database_file) as f:
        entries = json.load(f)
    seen = set()
    kept = []
    for entry in entries:
        source = os.path.realpath(os.path.join(entry["directory"], entry["file"]))
        # What the build generates (the precompiled headers' own sources) is not ours to check.
        if source.startswith(build + os.sep) or source in seen:
            continue
        seen.add(source)
        arguments = entry.get("arguments") or shlex.split(entry["command"])
        kept.append({"directory": entry["directory"], "file": source, "arguments": clang_arguments(arguments)})
    os.makedirs(out_folder, exist_ok=True)
    with open(os.path.join(out_folder, "compile_commands.json"), "w") as f:
        json.dump(kept, f, indent=1)
    for entry in kept:
        print(entry["file"])


if __name__ == "__main__":
    main()
