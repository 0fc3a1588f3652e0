#!/usr/bin/env python3
"""Times the batch mode against the shell forms a user writes instead.

Builds tabulex (Release) and make_fixture, generates a tree of realistic records (mostly
volume 2 with 3 channels of 8,000 values; some volume 0, 1, film and 3; a few damaged; a few
files that are no records) in 20 station folders, and times, in one run and with the disk
flushed (sync) before each form:
  batch     tabulex -o OUT -j 2 TREE
  xargs     find | xargs -P 2 running one `tabulex PATH overwrite` per record, each in a fresh
            folder of its own
  loop      a sequential shell loop doing the same
then a re-run of the batch with nothing changed, and the batch's peak memory (the largest of the
batch and its record processes) on a tenth of the tree and on the whole tree. Each form's CPU
time (user + system, every process it started) is shown too: unlike wall time it does not
depend on what else the machine runs, which /proc/pressure/cpu shows.
Prints the figures and whether every target is met; exit status 0 when all are met.

With --flatfile it times instead one batch with `measures spectra` on the tree and loads its
flatfile.csv with pandas (run it with the system's python3, which has python3-pandas): one row
per channel of every record that converted, and the measures and spectral columns numbers.
"""

import argparse
import os
import resource
import shutil
import subprocess
import sys
import tempfile
import time

REPO = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

XARGS_TARGET = 1.5
LOOP_TARGET = 2.5
RERUN_TARGET_S = 1.0
RSS_FLAT_TOLERANCE = 0.10  # the whole tree may take at most 10 % more memory than a tenth

# The record kinds of the tree: (name stem, make_fixture arguments, share of the records).
KINDS = [
    ("v2", ["v2", "--channels", "3", "--npts", "8000"], 0.85),
    ("v0", ["v0", "--channels", "3", "--npts", "8000"], 0.04),
    ("v1", ["v1", "--channels", "3", "--npts", "8000"], 0.04),
    ("film", ["v1film", "--channels", "3", "--npts", "2000"], 0.03),
    ("v3", ["v3"], 0.03),
    ("bad", ["v2", "--channels", "3", "--npts", "8000", "--truncate-in", "ch2.V.data"], 0.005),
]
NOT_RECORDS = 0.005
STATIONS = 20
VARIANTS = 8  # distinct files per kind (seeds); the tree holds copies of them

# xargs appends the record's path: $0 the output folder, $1 the tree, $2 tabulex, $3 the path.
SHELL_FORM = 'd="$0/${3#$1/}" && mkdir -p "$d" && cd "$d" && exec "$2" "$3" overwrite >/dev/null'


def build(build_dir):
    # g++ 12 reports false -Wrestrict findings in Release builds; they are no errors here.
    subprocess.run(["cmake", "-S", REPO, "-B", build_dir, "-DCMAKE_BUILD_TYPE=Release",
                    "-DTABULEX_TESTS=OFF", "-DCMAKE_CXX_FLAGS=-Wno-error=restrict"], check=True,
                   stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", build_dir, "-j2", "--target", "tabulex", "make_fixture"],
                   check=True, stdout=subprocess.DEVNULL)


def make_tree(make_fixture, tree, count):
    """`count` files in STATIONS folders, copies of VARIANTS distinct files per kind."""
    variants = {}
    source = os.path.join(tree, ".variants")
    os.makedirs(source)
    for stem, args, _ in KINDS:
        for seed in range(1, VARIANTS + 1):
            path = os.path.join(source, f"{stem}{seed}")
            subprocess.run([make_fixture] + args + ["--seed", str(seed), "-o", path], check=True)
            variants.setdefault(stem, []).append(path)
    kinds = []
    for stem, _, share in KINDS:
        kinds += [stem] * max(1, round(share * count))
    kinds += ["txt"] * max(1, round(NOT_RECORDS * count))
    kinds = (kinds * 2)[:count]
    for i, stem in enumerate(kinds):
        folder = os.path.join(tree, f"st{i % STATIONS:02d}")
        os.makedirs(folder, exist_ok=True)
        if stem == "txt":
            with open(os.path.join(folder, f"notes{i:04d}.txt"), "w") as out:
                out.write("Station maintenance notes, no record here\n")
        else:
            ending = {"v0": "v0", "v1": "v1", "film": "v1", "v3": "v3"}.get(stem, "v2")
            shutil.copyfile(variants[stem][i % VARIANTS],
                            os.path.join(folder, f"{stem}{i:04d}.{ending}"))
    shutil.rmtree(source)


CPU_SECONDS = {}  # form -> user + system seconds of the form and every process it started


def timed(command, form=None, **kwargs):
    """Runs `command` after a sync; returns (wall seconds, exit status) and keeps its CPU time."""
    os.sync()
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    start = time.perf_counter()
    result = subprocess.run(command, **kwargs)
    wall = time.perf_counter() - start
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    if form:
        CPU_SECONDS[form] = (after.ru_utime + after.ru_stime) - (before.ru_utime + before.ru_stime)
    return wall, result.returncode


def cpu_pressure():
    """Share of the last minute in which some runnable task waited for a CPU (Linux PSI)."""
    try:
        with open("/proc/pressure/cpu") as f:
            return f"{float(f.readline().split()[2].split('=')[1]):.0f} %"
    except (OSError, IndexError, ValueError):
        return "unknown"


def peak_rss_mib(command):
    """Peak resident memory of `command` and every process it starts (the largest of them)."""
    probe = ("import resource, subprocess, sys; subprocess.run(sys.argv[1:], "
             "stderr=subprocess.DEVNULL); "
             "print(resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss)")
    out = subprocess.run([sys.executable, "-c", probe] + command, check=True,
                         capture_output=True, text=True).stdout
    return int(out.split()[-1]) / 1024


def shell_list(tree):
    """The tree's files, sorted, one per line, as `find | sort` gives them."""
    return subprocess.run(f"find '{tree}' -path '*/.*' -prune -o -type f -print | sort",
                          shell=True, check=True, capture_output=True, text=True).stdout


def flatfile_check(tabulex, tree, work):
    """Times a batch with measures and spectra and loads its flatfile; True when it reads right."""
    import pandas as pd
    from pandas.api.types import is_numeric_dtype
    out = os.path.join(work, "out-flatfile")
    seconds, status = timed([tabulex, "-o", out, "-j", "2", "measures", "spectra", tree],
                            "flatfile", stderr=subprocess.DEVNULL)
    start = time.monotonic()
    table = pd.read_csv(os.path.join(out, "flatfile.csv"))
    load_s = time.monotonic() - start
    catalogue = pd.read_csv(os.path.join(out, "catalogue.csv"))
    written = catalogue[catalogue["status"].isin(["converted", "errors", "unchanged"])]
    channels = int(written["channels"].sum())
    numeric = [c for c in table.columns if c in ("pga", "pgv", "cav") or c.startswith("psa_")]
    bad = [c for c in numeric if not is_numeric_dtype(table[c])]
    print(f"batch with measures and spectra: {seconds:.2f} s, CPU {CPU_SECONDS['flatfile']:.2f} s "
          f"(exit status {status}); flatfile {len(table)} rows x {len(table.columns)} columns, "
          f"{channels} channels in the catalogue, loaded by pandas in {load_s:.2f} s; "
          f"columns not numeric: {bad or 'none'}")
    return len(table) == channels and not bad and len(numeric) > 90


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--flatfile", action="store_true",
                        help="time a batch with measures and spectra and load its flatfile")
    parser.add_argument("--records", type=int, default=2000)
    parser.add_argument("--build-dir", default=os.path.join(REPO, "build-bench"))
    parser.add_argument("--no-build", action="store_true", help="use --build-dir as it is")
    parser.add_argument("--work-dir", help="where the tree and outputs go (default: a temp dir)")
    args = parser.parse_args()
    build_dir = os.path.abspath(args.build_dir)
    if not args.no_build:
        build(build_dir)
    tabulex = os.path.join(build_dir, "tabulex")
    work = args.work_dir or tempfile.mkdtemp(prefix="tabulex-batch-bench-")
    tree = os.path.join(work, "tree")
    small = os.path.join(work, "small")
    print(f"machine: {os.cpu_count()} cores, load average "
          f"{' '.join(f'{x:.2f}' for x in os.getloadavg())}; work dir {work}", flush=True)
    try:
        make_tree(os.path.join(build_dir, "make_fixture"), tree, args.records)
        make_tree(os.path.join(build_dir, "make_fixture"), small, args.records // 10)
        files = shell_list(tree)
        megabytes = sum(os.path.getsize(f) for f in files.split()) / 1e6
        print(f"tree: {args.records} files, {megabytes:.0f} MB", flush=True)
        if args.flatfile:
            met = flatfile_check(tabulex, tree, work)
            print(("met:    " if met else "MISSED: ") + "the flatfile loads with a row per channel")
            return 0 if met else 1

        out = os.path.join(work, "out-batch")
        batch_s, status = timed([tabulex, "-o", out, "-j", "2", tree], "batch",
                                stderr=subprocess.DEVNULL)
        print(f"batch -j 2:     {batch_s:7.2f} s, CPU {CPU_SECONDS['batch']:6.2f} s "
              f"(exit status {status}; CPU busy with others {cpu_pressure()})", flush=True)
        rerun_s, _ = timed([tabulex, "-o", out, "-j", "2", tree], stderr=subprocess.DEVNULL)
        print(f"batch re-run:   {rerun_s:7.2f} s (nothing changed)", flush=True)

        out = os.path.join(work, "out-xargs")
        xargs_s, _ = timed(["xargs", "-d", "\n", "-P", "2", "-n", "1", "sh", "-c", SHELL_FORM,
                            out, tree, tabulex], "xargs", input=files, text=True,
                           stderr=subprocess.DEVNULL)
        print(f"xargs -P 2:     {xargs_s:7.2f} s, CPU {CPU_SECONDS['xargs']:6.2f} s "
              f"(CPU busy with others {cpu_pressure()})", flush=True)

        out = os.path.join(work, "out-loop")
        loop = (f'while IFS= read -r f; do d="{out}/${{f#{tree}/}}"; mkdir -p "$d" && '
                f'(cd "$d" && "{tabulex}" "$f" overwrite >/dev/null); done')
        loop_s, _ = timed(["sh", "-c", loop], "loop", input=files, text=True,
                          stderr=subprocess.DEVNULL)
        print(f"sequential loop:{loop_s:7.2f} s, CPU {CPU_SECONDS['loop']:6.2f} s "
              f"(CPU busy with others {cpu_pressure()})", flush=True)

        rss_small = peak_rss_mib([tabulex, "-o", os.path.join(work, "rss-small"), "-j", "2",
                                  small])
        rss_whole = peak_rss_mib([tabulex, "-o", os.path.join(work, "rss-whole"), "-j", "2",
                                  tree])
        print(f"peak memory:    {rss_small:.1f} MiB for {args.records // 10} records, "
              f"{rss_whole:.1f} MiB for {args.records}", flush=True)
    finally:
        if not args.work_dir:
            shutil.rmtree(work, ignore_errors=True)

    checks = [
        (f"batch {xargs_s / batch_s:.2f}x faster than xargs -P 2 (target {XARGS_TARGET}x)",
         xargs_s / batch_s >= XARGS_TARGET),
        (f"batch {loop_s / batch_s:.2f}x faster than the loop (target {LOOP_TARGET}x)",
         loop_s / batch_s >= LOOP_TARGET),
        (f"re-run {rerun_s:.2f} s (target under {RERUN_TARGET_S} s)", rerun_s < RERUN_TARGET_S),
        (f"peak memory {rss_whole / rss_small:.2f} times the tenth's (target at most "
         f"{1 + RSS_FLAT_TOLERANCE:.2f})", rss_whole <= rss_small * (1 + RSS_FLAT_TOLERANCE)),
    ]
    print(f"for information, CPU time: the loop takes {CPU_SECONDS['loop'] / CPU_SECONDS['batch']:.2f}x "
          f"and xargs {CPU_SECONDS['xargs'] / CPU_SECONDS['batch']:.2f}x the batch's")
    for text, met in checks:
        print(("met:    " if met else "MISSED: ") + text)
    return 0 if all(met for _, met in checks) else 1


if __name__ == "__main__":
    sys.exit(main())
