#!/usr/bin/env python3
"""Times the Python module: tabulex.read against the plain conversion, tabulex.spectra against
the NumPy peer.

    python3 bench/python_bench.py [--runs 5] [--build-dir build-bench] [--no-build]

Builds tabulex, make_fixture and the module (Release) in --build-dir, generates with a fixed seed
the records of spectra_bench.py (3 channels x 8,000 values and 50 x 99,999, at 0.01 s), and
measures in CPU time (user + system, every thread), median of --runs runs after a warm-up:
  - `tabulex.read` of the 50 x 99,999 record in this interpreter, warm (the imports done
    before), against the whole process of `tabulex REC`, the plain conversion, in a fresh
    directory each run;
  - `tabulex.spectra` of each channel of the 3 x 8,000 record against `spectra()` of
    bench/peer_spectra.py (the same method in vectorised NumPy) on the same arrays, the default
    grid of 91 periods and 5 dampings.
Checks the targets: read / plain <= 1.5, peer / spectra >= 10. Exit status 0 when both are met.
"""

import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

import numpy as np

import peer_spectra
import run_bench
import spectra_bench

READ_TARGET = 1.5
PEER_TARGET = 10.0


def build(build_dir):
    subprocess.run(["cmake", "-S", run_bench.REPO, "-B", build_dir, "-DCMAKE_BUILD_TYPE=Release",
                    "-DTABULEX_TESTS=OFF", "-DTABULEX_PYTHON_MODULE=ON"], check=True,
                   stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", build_dir, "-j2", "--target", "tabulex", "make_fixture",
                    "_tabulex"], check=True, stdout=subprocess.DEVNULL)


def cpu_median(call, runs):
    """The median CPU time of `call()` over `runs` runs after one warm-up."""
    call()
    times = []
    for _ in range(runs):
        start = time.process_time()
        call()
        times.append(time.process_time() - start)
    return statistics.median(times)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--runs", type=int, default=5, help="timed runs each (default 5)")
    parser.add_argument("--build-dir", default=os.path.join(run_bench.REPO, "build-bench"))
    parser.add_argument("--no-build", action="store_true", help="use --build-dir as it is")
    args = parser.parse_args()
    build_dir = os.path.abspath(args.build_dir)
    if not args.no_build:
        build(build_dir)
    sys.path.insert(0, os.path.join(build_dir, "python"))
    import tabulex

    work = tempfile.mkdtemp(prefix="tabulex-python-bench-")
    print(f"machine: {os.cpu_count()} cores, load average at start "
          f"{' '.join(f'{x:.2f}' for x in os.getloadavg())}", flush=True)
    results = []
    try:
        for name, fixture in (spectra_bench.SMALL, spectra_bench.LARGE):
            subprocess.run([os.path.join(build_dir, "make_fixture")] + fixture +
                           ["--seed", spectra_bench.SEED, "-o", os.path.join(work, name)],
                           check=True)
        os.sync()
        large = os.path.join(work, spectra_bench.LARGE[0])
        read = cpu_median(lambda: tabulex.read(large), args.runs)
        plain_argv = [os.path.join(build_dir, "tabulex"), spectra_bench.LARGE[0]]
        spectra_bench.run_in_fresh_dir(work, spectra_bench.LARGE[0], plain_argv)  # warm-up
        plain = statistics.median(
            spectra_bench.run_in_fresh_dir(work, spectra_bench.LARGE[0], plain_argv)
            for _ in range(args.runs))
        print(f"50 x 99,999: tabulex.read {read:.3f} s, plain conversion {plain:.3f} s")
        results.append((f"read / plain {read / plain:.2f} <= {READ_TARGET}",
                        read / plain <= READ_TARGET))

        channels = tabulex.read(os.path.join(work, spectra_bench.SMALL[0])).channels
        pairs = [(np.array(c.acc), c.dt) for c in channels]
        ours = cpu_median(lambda: [tabulex.spectra(a, dt) for a, dt in pairs], args.runs)
        peer = cpu_median(lambda: [peer_spectra.spectra(a, dt) for a, dt in pairs], args.runs)
        found = [tabulex.spectra(a, dt)["Sa"] for a, dt in pairs]
        theirs = [peer_spectra.spectra(a, dt)["Sa"] for a, dt in pairs]
        apart = max(np.max(np.abs(f - t) / np.abs(t)) for f, t in zip(found, theirs))
        print(f"3 x 8,000: tabulex.spectra {ours:.4f} s, NumPy peer {peer:.3f} s; "
              f"the peer's Sa within {apart:.1e} (relative)")
        results.append((f"peer / spectra {peer / ours:.1f} >= {PEER_TARGET}",
                        peer / ours >= PEER_TARGET))
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return spectra_bench.print_verdict(results, args.runs)


if __name__ == "__main__":
    sys.exit(main())
