#!/usr/bin/env python3
"""Times the RotD and Fourier spectra against their targets.

    python3 bench/rotd_fourier_bench.py [--runs 5]

Builds tabulex, make_fixture and rotd_fourier_bench (Release), generates with a fixed seed a
volume 2 record of 3 channels x 8,000 values at 0.01 s and one of 50 channels x 99,999 values,
converts both (their `stem.acc` column files are the input of the timing program and the peer),
and measures CPU time (user + system), median of --runs runs after a warm-up:
  - RotD on the small record, channels 1 and 2, default grid: the whole process of
    `rotd_fourier_bench rotd` against the whole process of `python3 bench/peer_rotd.py`;
    target peer / tabulex >= 10;
  - Fourier spectra of the large record: the computation of all 50 channels (as the timing
    program reports it, without reading the column file) added to the plain conversion of the
    record, against the plain conversion alone; target <= 2.
  - the same through the program's words, each the whole process: `tabulex small.v2 rotd=1,2`
    (reading and converting the record too) against the peer, target >= 10; `tabulex large.v2
    fourier` against `tabulex large.v2`, target <= 2.
Also prints how far the peer's RotD50 and RotD100 at 5 % damping and periods from 0.5 s are
from tabulex's. Exit status 0 when every target is met.
"""

import argparse
import csv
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
FOURIER_TARGET = 2.0
PYTHON = "/usr/bin/python3" if os.path.exists("/usr/bin/python3") else sys.executable


def build(build_dir):
    subprocess.run(["cmake", "-S", run_bench.REPO, "-B", build_dir, "-DCMAKE_BUILD_TYPE=Release",
                    "-DTABULEX_TESTS=OFF"], check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", build_dir, "-j2", "--target", "tabulex", "make_fixture",
                    "rotd_fourier_bench"], check=True, stdout=subprocess.DEVNULL)


def reported_cpu(argv, cwd):
    done = subprocess.run(argv, cwd=cwd, check=True, capture_output=True, text=True)
    return float(done.stdout.split()[-1])


def medians(commands, cwd, runs):
    times = {name: [] for name in commands}
    for i in range(runs + 1):  # run 0 warms up
        for name in commands if i % 2 == 0 else list(commands)[::-1]:
            seconds = run_bench.timed(commands[name], cwd)[1]
            if i > 0:
                times[name].append(seconds)
    return {name: statistics.median(values) for name, values in times.items()}


def rows(path):
    with open(path) as f:
        return {(r["period"], r["damping"]): r for r in csv.DictReader(f)}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--build-dir", default=os.path.join(run_bench.REPO, "build-bench"))
    parser.add_argument("--no-build", action="store_true", help="use --build-dir as it is")
    args = parser.parse_args()
    build_dir = os.path.abspath(args.build_dir)
    if not args.no_build:
        build(build_dir)
    tabulex = os.path.join(build_dir, "tabulex")
    timer = os.path.join(build_dir, "rotd_fourier_bench")
    work = tempfile.mkdtemp(prefix="tabulex-rotd-bench-")
    results = []
    try:
        for name, fixture in (SMALL, LARGE):
            subprocess.run([os.path.join(build_dir, "make_fixture")] + fixture +
                           ["--seed", SEED, "-o", os.path.join(work, name)], check=True)
            subprocess.run([tabulex, name, "overwrite"], cwd=work, check=True,
                           stdout=subprocess.DEVNULL)
        os.sync()
        times = medians({"tabulex": [timer, "rotd", "small.acc", "ours.rotd.csv"],
                         "peer": [PYTHON, os.path.join(HERE, "peer_rotd.py"), "small.acc",
                                  "peer.rotd.csv"],
                         "word": [tabulex, "small.v2", "rotd=1,2", "overwrite"]},
                        work, args.runs)
        ratio = times["peer"] / times["tabulex"]
        print(f"RotD, 3 x 8,000 at 0.01 s, 91 periods x 5 dampings: tabulex {times['tabulex']:.3f}"
              f" s, NumPy peer {times['peer']:.3f} s")
        ours, peer = rows(os.path.join(work, "ours.rotd.csv")), rows(os.path.join(work,
                                                                                 "peer.rotd.csv"))
        worst = max(abs(float(ours[k][c]) / float(peer[k][c]) - 1) for k in ours
                    if k[1] == "0.05" and float(k[0]) >= 0.5 for c in ("rotd50_psa",
                                                                       "rotd100_psa"))
        print(f"  peer's RotD50 and RotD100 at 5 %, periods from 0.5 s, within {worst:.1e}")
        results.append((f"peer / tabulex {ratio:.1f} >= {PEER_TARGET}", ratio >= PEER_TARGET))
        ratio = times["peer"] / times["word"]
        print(f"  tabulex small.v2 rotd=1,2 (the whole run): {times['word']:.3f} s")
        results.append((f"peer / (tabulex small.v2 rotd=1,2) {ratio:.1f} >= {PEER_TARGET}",
                        ratio >= PEER_TARGET))

        runs = medians({"plain": [tabulex, "large.v2", "overwrite"],
                        "word": [tabulex, "large.v2", "fourier", "overwrite"]}, work, args.runs)
        plain = runs["plain"]
        fourier = statistics.median(
            reported_cpu([timer, "fourier", "large.acc", "large.fas.csv"], work)
            for _ in range(args.runs))
        ratio = (plain + fourier) / plain
        print(f"Fourier, 50 x 99,999 at 0.01 s: plain conversion {plain:.3f} s, "
              f"Fourier spectra {fourier:.3f} s")
        results.append((f"(plain + Fourier) / plain {ratio:.2f} <= {FOURIER_TARGET}",
                        ratio <= FOURIER_TARGET))
        ratio = runs["word"] / plain
        print(f"  tabulex large.v2 fourier (the whole run): {runs['word']:.3f} s")
        results.append((f"(tabulex large.v2 fourier) / plain {ratio:.2f} <= {FOURIER_TARGET}",
                        ratio <= FOURIER_TARGET))
    finally:
        shutil.rmtree(work, ignore_errors=True)
    print(f"CPU seconds, median of {args.runs} runs; load average at end "
          f"{' '.join(f'{x:.2f}' for x in os.getloadavg())}")
    for text, met in results:
        print(f"  {'met ' if met else 'MISS'}  {text}")
    return 0 if all(met for _, met in results) else 1


if __name__ == "__main__":
    sys.exit(main())
