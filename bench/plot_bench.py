#!/usr/bin/env python3
"""What the word `plot` adds to a conversion: the 50 x 99,999 volume 2 record converted with and
without it, alternately, each run in a fresh folder after a warm-up of each; prints the median
wall and CPU times, the ratio and the size of the page. Targets: `plot` adds under 50 % to the
wall time, and the page is under 3 MB. Exit status 0 when both are met.

    python3 bench/plot_bench.py [--runs 7] [--scale 1.0] [--build-dir DIR] [--no-build]
                                [--measures]

`--measures` also times the word `measures`, the conversion that keeps every value.
"""

import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from run_bench import FULL, REPO, SEED, build, fresh_dir, timed  # noqa: E402

ADDED_TARGET = 0.50
PAGE_TARGET_BYTES = 3_000_000
RECORD = "v2.dat"


def run_once(tabulex, work, words):
    out = fresh_dir(work, os.path.join(work, RECORD), RECORD)
    seconds, cpu = timed([tabulex, RECORD] + words + ["overwrite"], out)
    page = os.path.join(out, "v2.html")
    size = os.path.getsize(page) if os.path.exists(page) else None
    shutil.rmtree(out)
    os.sync()
    return seconds, cpu, size


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--runs", type=int, default=7)
    parser.add_argument("--scale", type=float, default=1.0)
    parser.add_argument("--build-dir", default=os.path.join(REPO, "build-bench"))
    parser.add_argument("--no-build", action="store_true")
    parser.add_argument("--measures", action="store_true")
    args = parser.parse_args()
    build_dir = os.path.abspath(args.build_dir)
    if not args.no_build:
        build(build_dir)
    tabulex = os.path.join(build_dir, "tabulex")
    work = tempfile.mkdtemp(prefix="tabulex-plot-bench-")
    try:
        npts = str(max(1, int(FULL * args.scale)))
        subprocess.run([os.path.join(build_dir, "make_fixture"), "v2", "--channels", "50",
                        "--npts", npts, "--seed", SEED, "-o", os.path.join(work, RECORD)],
                       check=True)
        os.sync()
        variants = {"without plot": [], "with plot": ["plot"]}
        if args.measures:
            variants["with measures"] = ["measures"]
        for words in variants.values():
            run_once(tabulex, work, words)  # warm-up
        times = {name: [] for name in variants}
        cpus = {name: [] for name in variants}
        size = None
        for i in range(args.runs):
            names = list(variants) if i % 2 == 0 else list(variants)[::-1]
            for name in names:
                seconds, cpu, page = run_once(tabulex, work, variants[name])
                times[name].append(seconds)
                cpus[name].append(cpu)
                size = page if page is not None else size
        wall = {name: statistics.median(v) for name, v in times.items()}
        cpu = {name: statistics.median(v) for name, v in cpus.items()}
        added = wall["with plot"] / wall["without plot"] - 1
        print(f"volume 2, 50 x {npts} values ({os.path.getsize(os.path.join(work, RECORD)) / 1e6:.0f} MB),"
              f" median of {args.runs} runs, alternating")
        for name in variants:
            print(f"  {name:<13} wall {wall[name]:.3f} s   CPU {cpu[name]:.3f} s")
        print(f"  plot adds {100 * added:.1f} % wall time "
              f"({100 * (cpu['with plot'] / cpu['without plot'] - 1):.1f} % CPU); "
              f"target under {100 * ADDED_TARGET:.0f} %")
        print(f"  page {size / 1e6:.2f} MB; target under {PAGE_TARGET_BYTES / 1e6:.0f} MB")
        met = added < ADDED_TARGET and size is not None and size < PAGE_TARGET_BYTES
        print("targets met" if met else "TARGET MISSED")
        return 0 if met else 1
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
