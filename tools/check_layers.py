#!/usr/bin/env python3
"""Fails when a file under src/ includes a folder of a layer above its own.

    tools/check_layers.py [SRC_DIR]      (default: the repo's src/)

The layers, top to bottom: a file may include its own layer or any layer below, never one above.
A folder that is in no layer fails the check until it is placed here.
"""

import os
import re
import sys

LAYERS = [
    ["main.cpp"],
    ["app"],
    ["batch", "report"],
    ["response", "measures", "plot", "rotd", "fourier"],  # the capabilities
    ["driver", "spectra", "peer", "cosmos", "knet", "esm"],  # the converter and its readers
    ["model"],
    ["staging"],
    ["formats"],
    ["support"],
]
RANK = {name: rank for rank, names in enumerate(LAYERS) for name in names}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"/]+)/[^"]*"')


def problems(src):
    for root, _, files in sorted(os.walk(src)):
        for name in sorted(files):
            if not name.endswith((".h", ".cpp")):
                continue
            path = os.path.join(root, name)
            rel = os.path.relpath(path, src)
            own = rel.split(os.sep)[0]
            if own not in RANK:
                yield f"{path}: folder '{own}' is in no layer of tools/check_layers.py"
                continue
            with open(path, encoding="utf-8", errors="replace") as f:
                for number, line in enumerate(f, 1):
                    m = INCLUDE.match(line)
                    if not m:
                        continue
                    folder = m.group(1)
                    if folder not in RANK:
                        yield f"{path}:{number}: includes '{folder}/', a folder in no layer"
                    elif RANK[folder] < RANK[own]:
                        yield f"{path}:{number}: includes '{m.group(0).strip()}' from a layer above"


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    src = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "src")
    found = list(problems(src))
    for p in found:
        print("check_layers: " + p, file=sys.stderr)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
