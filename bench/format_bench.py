#!/usr/bin/env python3
"""Times the COSMOS reader on 99,999 values against the program's conversion of the same values.

Builds tabulex, make_fixture and format_read_bench (Release) in build-bench (or in the build
directory given, as it is configured), writes a volume 2
record of one channel with 99,999 values a section (fixed seed), and a COSMOS volume 2 file
whose acceleration holds the very fields of that record's acceleration section (8F10.3). Prints
the reader's median CPU time per value (the text parsed in memory into the record model) and the
program's median CPU time per value for the whole conversion of its own file (three sections,
read, checked and written), and their ratio. Then the whole conversion with the record model
filled, both ways, in one process (format_read_bench program, 9 rounds of 5 conversions of each
file in turn, the median of the rounds' medians): the COSMOS file against the program's own file,
per value; and the same as whole processes (startup included) for reference.
Exit status 0 when the reader's ratio and the in-process ratio are at most 1.5.
"""

import argparse
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile

REPO = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
# The largest count the program's own 5-column integer header field holds.
NPTS = 99999
RUNS = 7
# In one process: rounds of 5 conversions of each file in turn.
ROUNDS = 9
TARGET = 1.5


def build(build_dir):
    """Configures a Release build in a new directory; an existing one is built as configured."""
    if not os.path.exists(os.path.join(build_dir, "CMakeCache.txt")):
        subprocess.run(["cmake", "-S", REPO, "-B", build_dir, "-DCMAKE_BUILD_TYPE=Release",
                        "-DTABULEX_TESTS=OFF"], check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", build_dir, "-j2", "--target", "tabulex", "make_fixture",
                    "format_read_bench"], check=True, stdout=subprocess.DEVNULL)


def cosmos_text(v2_lines, sections):
    """The COSMOS file: the reader tests' fixture header made volume 2, then the acceleration
    fields of the volume 2 record."""
    first, count = sections["ch1.A.data"]
    data = v2_lines[first - 1:first - 1 + count]
    with open(os.path.join(REPO, "tests", "fixtures", "formats", "cosmos.v1")) as f:
        header = f.read().split("\n")[:44]
    header[0] = "Corrected acceleration    " + header[0][26:]
    header[14] = "       2" + header[14][8:]
    values = sum(len(line.split()) for line in data)
    descriptor = (f"{values:8d} acceleration pts, approx {values // 100:4d} secs, "
                  "units=cm/sec2(04),Format=(8F10.3)")
    return "\n".join(header + [descriptor] + data + ["End-of-data for Chan  1 acceleration", ""])


def cpu_seconds(command, cwd):
    proc = subprocess.Popen(command, cwd=cwd, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(proc.pid, 0)
    if status != 0:
        sys.exit(f"format_bench: {' '.join(command)} failed")
    return usage.ru_utime + usage.ru_stime


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--build-dir", default=os.path.join(REPO, "build-bench"))
    args = parser.parse_args()
    args.build_dir = os.path.abspath(args.build_dir)
    build(args.build_dir)
    tabulex = os.path.join(args.build_dir, "tabulex")
    fixture = os.path.join(args.build_dir, "make_fixture")
    reader = os.path.join(args.build_dir, "format_read_bench")
    with tempfile.TemporaryDirectory() as tmp:
        record = os.path.join(tmp, "quake.v2")
        common = ["v2", "--channels", "1", "--npts", str(NPTS), "--seed", "8"]
        subprocess.run([fixture, *common, "-o", record], check=True)
        listing = subprocess.run([fixture, *common, "--sections"], check=True,
                                 capture_output=True, text=True).stdout
        sections = {m[0]: (int(m[1]), int(m[2])) for m in re.findall(r"(\S+) (\d+) (\d+)", listing)}
        with open(record) as f:
            v2_lines = f.read().split("\n")
        cosmos = os.path.join(tmp, "quake.v2c")
        with open(cosmos, "w") as f:
            f.write(cosmos_text(v2_lines, sections))

        out = subprocess.run([reader, "cosmos", cosmos, "21"], check=True, capture_output=True,
                             text=True).stdout
        reader_ns = float(re.search(r"([\d.]+) ns per value", out).group(1))
        def median_ns(path, values):
            times = []
            for _ in range(RUNS):
                work = os.path.join(tmp, "run")
                os.mkdir(work)
                shutil.copy(path, work)
                times.append(cpu_seconds([tabulex, os.path.basename(path), "overwrite"], work))
                shutil.rmtree(work)
            return statistics.median(times) / values * 1e9

        own_ns = median_ns(record, 3 * NPTS)
        program_cosmos_ns = median_ns(cosmos, NPTS)

        def in_process_ns(path):
            work = os.path.join(tmp, "model")
            os.mkdir(work)
            shutil.copy(path, work)
            text = subprocess.run([reader, "program", os.path.basename(path), "5"], cwd=work,
                                  check=True, capture_output=True, text=True).stdout
            shutil.rmtree(work)
            return float(re.search(r"([\d.]+) ns per value", text).group(1))

        # The two files in turn, so that a change in the machine's load falls on both alike.
        own_runs, cosmos_runs = [], []
        for _ in range(ROUNDS):
            own_runs.append(in_process_ns(record))
            cosmos_runs.append(in_process_ns(cosmos))
        model_own_ns = statistics.median(own_runs)
        model_cosmos_ns = statistics.median(cosmos_runs)
    ratio = reader_ns / own_ns
    program_ratio = program_cosmos_ns / own_ns
    model_ratio = model_cosmos_ns / model_own_ns
    print(f"COSMOS reader:                    {reader_ns:7.1f} ns per value ({out.strip()})")
    print(f"tabulex on its own volume 2 file: {own_ns:7.1f} ns per value "
          f"(median CPU of {RUNS} whole conversions of 3 x {NPTS} values)")
    print(f"ratio {ratio:.2f} (target at most {TARGET})")
    print(f"tabulex on the COSMOS file:       {program_cosmos_ns:7.1f} ns per value "
          f"(median CPU of {RUNS} whole conversions of {NPTS} values)")
    print(f"ratio {program_ratio:.2f} (startup included; for reference)")
    print(f"into the model, own volume 2 file: {model_own_ns:7.1f} ns per value")
    print(f"into the model, COSMOS file:       {model_cosmos_ns:7.1f} ns per value")
    print(f"ratio {model_ratio:.2f} (target at most {TARGET}; rounds' ratios "
          f"{min(c / o for c, o in zip(cosmos_runs, own_runs)):.2f} to "
          f"{max(c / o for c, o in zip(cosmos_runs, own_runs)):.2f})")
    return 0 if ratio <= TARGET and model_ratio <= TARGET else 1


if __name__ == "__main__":
    sys.exit(main())
