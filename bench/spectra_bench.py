#!/usr/bin/env python3
"""Times tabulex with the word `spectra` against its plain conversion and against a NumPy peer.

Builds tabulex (Release) and make_fixture as run_bench.py does, generates with a fixed seed a
volume 2 record of 3 channels x 8,000 values at 0.01 s and one of 50 channels x 99,999 values,
and measures the CPU time (user + system) of whole processes, median of --runs runs after a
warm-up, in a fresh directory each:
  - `tabulex REC` (the plain conversion) and `tabulex REC spectra`, alternating;
  - for the small record also `python3 bench/peer_spectra.py REC`, the same method (the same
    resampling, compensation and recurrence) in vectorised NumPy, from the start of its process.
Prints the medians, the ratios, the peak memory of each tabulex run, and how far the peer's
spectra are from tabulex's; checks the targets: peer / spectra >= 10 and spectra / plain <= 5 on
the small record, spectra / plain <= 12 on the large one. Exit status 0 when all are met.
"""

import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile

import run_bench

HERE = os.path.dirname(os.path.abspath(__file__))
SEED = "8"
SMALL = ("small.v2", ["v2", "--channels", "3", "--npts", "8000", "--dt", "0.01"])
LARGE = ("large.v2", ["v2", "--channels", "50", "--npts", "99999", "--dt", "0.01"])
PEER_TARGET = 10.0
SMALL_TARGET = 5.0
LARGE_TARGET = 12.0


def commands(tabulex, name):
    return {
        "plain": [tabulex, name],
        "spectra": [tabulex, name, "spectra"],
        "peer": [sys.executable, os.path.join(HERE, "peer_spectra.py"), name],
    }


def run_in_fresh_dir(work, record, argv, rss=False):
    out = tempfile.mkdtemp(prefix="run-", dir=work)
    os.link(os.path.join(work, record), os.path.join(out, record))
    try:
        if rss:
            return run_bench.peak_rss_by_time(argv, out)
        return run_bench.timed(argv, out)[1]
    finally:
        shutil.rmtree(out)
        os.sync()


def measure(work, tabulex, record, names, runs):
    argv = commands(tabulex, record)
    rss = {name: run_in_fresh_dir(work, record, argv[name], rss=True) / 1024.0
           for name in names if name != "peer"}
    times = {name: [] for name in names}
    for i in range(runs):
        for name in names if i % 2 == 0 else list(reversed(names)):
            times[name].append(run_in_fresh_dir(work, record, argv[name]))
    return {name: statistics.median(values) for name, values in times.items()}, rss


def table_of(path):
    with open(path) as f:
        next(f)
        return [[float(x) for x in line.split()[1:]] for line in f]


def largest_difference(work, tabulex, record):
    """Largest relative difference between tabulex's Sa and the peer's, over every entry."""
    out = tempfile.mkdtemp(prefix="check-", dir=work)
    os.link(os.path.join(work, record), os.path.join(out, record))
    argv = commands(tabulex, record)
    for name in ("spectra", "peer"):
        subprocess.run(argv[name], cwd=out, check=True, stdout=subprocess.DEVNULL)
    ours, peer = table_of(os.path.join(out, "small.Sa")), table_of(os.path.join(out, "peer.Sa"))
    shutil.rmtree(out)
    return max(abs(a - b) / max(abs(b), 1e-30) for ra, rb in zip(ours, peer)
               for a, b in zip(ra, rb))


def print_verdict(results, runs):
    """Prints the load and each (text, met) target; returns the exit status, 0 when all are met."""
    print(f"CPU seconds, median of {runs} runs after a warm-up; load average at end "
          f"{' '.join(f'{x:.2f}' for x in os.getloadavg())}")
    for text, met in results:
        print(f"  {'met ' if met else 'MISS'}  {text}")
    missed = sum(1 for _, met in results if not met)
    print("All targets met." if missed == 0 else f"{missed} target(s) missed.")
    return 0 if missed == 0 else 1


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--runs", type=int, default=5, help="timed runs per command (default 5)")
    parser.add_argument("--skip-large", action="store_true", help="the small record only")
    parser.add_argument("--build-dir", default=os.path.join(run_bench.REPO, "build-bench"))
    parser.add_argument("--no-build", action="store_true", help="use --build-dir as it is")
    args = parser.parse_args()
    build_dir = os.path.abspath(args.build_dir)
    if not args.no_build:
        run_bench.build(build_dir)
    tabulex = os.path.join(build_dir, "tabulex")
    work = tempfile.mkdtemp(prefix="tabulex-spectra-bench-")
    print(f"machine: {os.cpu_count()} cores, load average at start "
          f"{' '.join(f'{x:.2f}' for x in os.getloadavg())}", flush=True)
    results = []
    try:
        records = [SMALL] + ([] if args.skip_large else [LARGE])
        for name, fixture in records:
            subprocess.run([os.path.join(build_dir, "make_fixture")] + fixture +
                           ["--seed", SEED, "-o", os.path.join(work, name)], check=True)
        os.sync()
        times, rss = measure(work, tabulex, SMALL[0], ["plain", "spectra", "peer"], args.runs)
        print(f"3 x 8,000 at 0.01 s: plain {times['plain']:.3f} s ({rss['plain']:.1f} MiB), "
              f"spectra {times['spectra']:.3f} s ({rss['spectra']:.1f} MiB), "
              f"NumPy peer {times['peer']:.3f} s")
        print(f"  peer's Sa within {largest_difference(work, tabulex, SMALL[0]):.1e} "
              f"(relative) of tabulex's")
        peer_ratio = times["peer"] / times["spectra"]
        small_ratio = times["spectra"] / times["plain"]
        results.append((f"peer / spectra {peer_ratio:.1f} >= {PEER_TARGET}",
                        peer_ratio >= PEER_TARGET))
        results.append((f"spectra / plain (3 x 8,000) {small_ratio:.2f} <= {SMALL_TARGET}",
                        small_ratio <= SMALL_TARGET))
        if not args.skip_large:
            times, rss = measure(work, tabulex, LARGE[0], ["plain", "spectra"], args.runs)
            print(f"50 x 99,999 at 0.01 s: plain {times['plain']:.3f} s ({rss['plain']:.1f} MiB)"
                  f", spectra {times['spectra']:.3f} s ({rss['spectra']:.1f} MiB)")
            large_ratio = times["spectra"] / times["plain"]
            results.append((f"spectra / plain (50 x 99,999) {large_ratio:.2f} <= {LARGE_TARGET}",
                            large_ratio <= LARGE_TARGET))
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return print_verdict(results, args.runs)


if __name__ == "__main__":
    sys.exit(main())
