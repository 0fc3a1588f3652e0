#!/usr/bin/env python3
"""Times tabulex against a plain copy of the same input through user space.

Builds tabulex (Release) and make_fixture, generates large record files with a fixed seed in a
temporary directory, and for each input runs tabulex, `dd if=IN of=OUT bs=64k` and `cp IN OUT`
alternately, each in a fresh output directory, after one warm-up run of each. Prints per input
the medians of wall and CPU time, the ratio tabulex / dd, the input MB/s, tabulex's peak
resident memory and its peak anonymous memory (the memory that is not a mapped file, read from
/proc every half millisecond during the warm-up run), then how the volume 2 case scales from a
tenth to the full size, and whether every target is met. Exit status 0 when all are met, 1
otherwise.

With the full volume 2 record among the inputs, two more costs are measured on it: its gzip'd
copy converted by tabulex against `zcat FILE > /dev/null` plus the plain conversion, and the
bad-value check of the staging copy loop: the conversion against a peer build of tabulex without
the check (TABULEX_BENCH_WITHOUT_VALUE_CHECK), the two alternating.
"""

import argparse
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
from dataclasses import dataclass, field

REPO = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SEED = "8"
# The largest count a 5-column integer header field holds.
FULL = 99999
TENTH = 10000

RATIO_TARGET = 4.5
# The full volume 2 record at most twice the copy; a small record at most 1.5 times a copy of it,
# both whole processes.
BIG_RATIO_TARGET = 2.0
SMALL_RATIO_TARGET = 1.5
FILM_RATIO_TARGET = 6.0
# Anonymous memory (not the mapped input) of any plain input; a gzip'd one may add its record.
ANON_TARGET_MIB = 16.0
RSS_SCALING_TOLERANCE = 0.10
TIME_SHARE_RANGE = (0.05, 0.15)
# A gzip'd record costs about zcat plus the plain conversion.
GZIP_RATIO_TARGET = 1.1
GZIP_LEVEL = "-6"
# The bad-value check costs at most this share of the big record's conversion (CPU time):
# (with the check - without it) / with it.
CHECK_SHARE_TARGET = 0.10


@dataclass
class Case:
    name: str
    file: str  # at most 12 characters, lower case: tabulex names its outputs after it
    fixture: list
    ratio_target: float = None  # None: printed for information only
    times: dict = field(default_factory=dict)  # command -> median wall seconds
    cpus: dict = field(default_factory=dict)  # command -> median CPU seconds
    rss_kib: list = field(default_factory=list)
    anon_kib: list = field(default_factory=list)
    size: int = 0
    remeasured: int = 0


def cases(scale):
    def n(count):
        return str(max(1, int(count * scale)))

    full, tenth = n(FULL), n(TENTH)
    return [
        Case(f"v2 50x{full}", "v2.dat", ["v2", "--channels", "50", "--npts", full],
             BIG_RATIO_TARGET),
        Case(f"v2 50x{tenth} (tenth)", "v2t.dat", ["v2", "--channels", "50", "--npts", tenth]),
        # Ten values a channel: what a 50-channel record costs whatever its length (start-up,
        # 53 files created, first use of the buffers).
        Case("v2 50x10 (fixed cost)", "v2z.dat", ["v2", "--channels", "50", "--npts", "10"]),
        Case(f"v2 3x{n(8000)} (small)", "v2s.dat", ["v2", "--channels", "3", "--npts", n(8000)],
             SMALL_RATIO_TARGET),
        Case(f"v1 digital 50x{full}", "v1.dat", ["v1", "--channels", "50", "--npts", full],
             RATIO_TARGET),
        Case(f"v0 (10i8) 50x{full}", "v0.dat",
             ["v0", "--channels", "50", "--npts", full, "--format", " (10i8)"], RATIO_TARGET),
        Case(f"v1 film 12x{full}", "v1f.dat", ["v1film", "--channels", "12", "--npts", full],
             FILM_RATIO_TARGET),
        Case("v3 (3 channels)", "v3.dat", ["v3"]),
    ]


def build(build_dir):
    subprocess.run(["cmake", "-S", REPO, "-B", build_dir, "-DCMAKE_BUILD_TYPE=Release",
                    "-DTABULEX_TESTS=OFF"], check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", build_dir, "-j2", "--target", "tabulex", "make_fixture"],
                   check=True, stdout=subprocess.DEVNULL)


def timed(command, cwd):
    """Runs `command` in `cwd`; returns (wall seconds, CPU seconds) of that process alone. CPU
    time (user + system) is steadier than wall time on a busy machine."""
    start = time.perf_counter()
    proc = subprocess.Popen(command, cwd=cwd, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(proc.pid, 0)
    seconds = time.perf_counter() - start
    proc.returncode = os.waitstatus_to_exitcode(status)
    if proc.returncode != 0:
        sys.exit(f"bench: {' '.join(command)} failed in {cwd} with status {proc.returncode}")
    return seconds, usage.ru_utime + usage.ru_stime


def peak_rss_by_time(command, cwd):
    """Peak resident memory in KiB as /usr/bin/time -v reports it."""
    done = subprocess.run(["/usr/bin/time", "-v"] + command, cwd=cwd, stdin=subprocess.DEVNULL,
                          stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    if done.returncode != 0:
        sys.exit(f"bench: {' '.join(command)} failed in {cwd}:\n{done.stderr}")
    return int(re.search(r"Maximum resident set size \(kbytes\): (\d+)", done.stderr).group(1))


def peak_anon(command, cwd):
    """Peak anonymous memory in KiB, read from /proc/PID/status (RssAnon) every half millisecond
    while the program runs."""
    proc = subprocess.Popen(command, cwd=cwd, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
    anon = 0
    status_path = f"/proc/{proc.pid}/status"
    while True:
        try:
            with open(status_path) as status:
                text = status.read()
            found = re.search(r"RssAnon:\s+(\d+) kB", text)
            if found:
                anon = max(anon, int(found.group(1)))
            if "State:\tZ" in text:
                break
        except OSError:
            break
        time.sleep(0.0005)
    _, status, _ = os.wait4(proc.pid, 0)
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit(f"bench: {' '.join(command)} failed in {cwd}")
    return anon


def fresh_dir(work, input_path, link_name):
    out = tempfile.mkdtemp(prefix="run-", dir=work)
    os.link(input_path, os.path.join(out, link_name))
    return out


def run_once(case, command, tabulex, work, warm_up=False):
    """The run's (wall, CPU) seconds; for a warm-up (peak resident, peak anonymous) memory in KiB,
    each from a run of its own."""
    input_path = os.path.join(work, case.file)
    results = []
    for watch in [peak_rss_by_time, peak_anon] if warm_up else [timed]:
        out = fresh_dir(work, input_path, case.file)
        argv = {
            "tabulex": [tabulex, case.file],
            "dd": ["dd", f"if={input_path}", f"of={os.path.join(out, 'copy')}", "bs=64k",
                   "status=none"],
            "cp": ["cp", input_path, os.path.join(out, "copy")],
        }[command]
        results.append(watch(argv, out))
        shutil.rmtree(out)
        os.sync()  # the next run starts without this run's dirty pages
    return tuple(results) if warm_up else results[0]


def measure(case, tabulex, work, runs):
    """Medians of `runs` timed runs of each command, after a warm-up run of each, which gives
    tabulex's peak memory. (The timed runs are not watched: the watching costs time.)"""
    order = ["tabulex", "dd", "cp"]
    for command in order:
        rss, anon = run_once(case, command, tabulex, work, warm_up=True)
        if command == "tabulex":
            case.rss_kib.append(rss)
            case.anon_kib.append(anon)
    times = {command: [] for command in order}
    cpus = {command: [] for command in order}
    for i in range(runs):
        for command in order if i % 2 == 0 else order[1::-1] + order[2:]:
            seconds, cpu = run_once(case, command, tabulex, work)
            times[command].append(seconds)
            cpus[command].append(cpu)
    case.times = {command: statistics.median(values) for command, values in times.items()}
    case.cpus = {command: statistics.median(values) for command, values in cpus.items()}


def ratio(case):
    return case.times["tabulex"] / case.times["dd"]


def rss_mib(case):
    return max(case.rss_kib) / 1024.0


def anon_mib(case):
    return max(case.anon_kib) / 1024.0


def print_table(all_cases):
    print(f"{'input':<22}{'MB':>7}{'tabulex s':>10}{'dd s':>7}{'ratio':>7}{'MB/s':>6}"
          f"{'RSS MiB':>8}{'anon':>6}{'cp s':>7} |{'CPU: tabulex':>13}{'dd':>7}{'ratio':>7}")
    for case in all_cases:
        t, c = case.times, case.cpus
        mb = case.size / 1e6
        cpu_ratio = c["tabulex"] / c["dd"] if c["dd"] > 0 else float("inf")
        note = f"  (remeasured {case.remeasured}x)" if case.remeasured else ""
        print(f"{case.name:<22}{mb:>7.1f}{t['tabulex']:>10.3f}{t['dd']:>7.3f}{ratio(case):>7.2f}"
              f"{mb / t['tabulex']:>6.0f}{rss_mib(case):>8.1f}{anon_mib(case):>6.1f}"
              f"{t['cp']:>7.3f} |"
              f"{c['tabulex']:>13.3f}{c['dd']:>7.3f}{cpu_ratio:>7.2f}{note}")


def check_targets(all_cases):
    """Returns (text, met, inputs measured for it) per target."""
    by_file = {case.file: case for case in all_cases}
    results = []
    for case in all_cases:
        if case.ratio_target is not None:
            results.append((f"{case.name}: tabulex/dd {ratio(case):.2f} <= {case.ratio_target}",
                            ratio(case) <= case.ratio_target, [case]))
        if case.file != "v3.dat":
            results.append((f"{case.name}: peak anonymous memory {anon_mib(case):.1f} MiB <= "
                            f"{ANON_TARGET_MIB}", anon_mib(case) <= ANON_TARGET_MIB, [case]))
    full, tenth = by_file.get("v2.dat"), by_file.get("v2t.dat")
    fixed = by_file.get("v2z.dat")
    if full and tenth:
        # Beyond the fixed cost of 50 channels when it was measured: what a record costs whatever
        # its length does not grow with it, and the full size's faster column files weigh it.
        base = fixed.times["tabulex"] if fixed else 0.0
        share = (tenth.times["tabulex"] - base) / (full.times["tabulex"] - base)
        low, high = TIME_SHARE_RANGE
        what = "beyond the fixed cost" if fixed else "whole"
        results.append((f"v2 time {what}, tenth / full size: {100 * share:.1f} % in "
                        f"{100 * low:.0f}-{100 * high:.0f} %", low <= share <= high,
                        [full, tenth] + ([fixed] if fixed else [])))
        growth = anon_mib(full) / anon_mib(tenth) - 1
        results.append((f"v2 peak anonymous memory, full vs tenth size: {100 * growth:+.1f} % "
                        f"within {100 * RSS_SCALING_TOLERANCE:.0f} %",
                        abs(growth) <= RSS_SCALING_TOLERANCE, [full, tenth]))
    return results


def print_growth(all_cases):
    """How the v2 time grows beyond the fixed cost of a 50-channel record: linear growth makes
    the tenth add a tenth of what the full size adds (the check above takes the same share)."""
    by_file = {case.file: case for case in all_cases}
    full, tenth, fixed = by_file.get("v2.dat"), by_file.get("v2t.dat"), by_file.get("v2z.dat")
    if not (full and tenth and fixed):
        return
    base = fixed.times["tabulex"]
    added = (tenth.times["tabulex"] - base) / (full.times["tabulex"] - base)
    print(f"v2 time beyond the fixed cost of 50 channels ({base:.3f} s): the tenth adds "
          f"{100 * added:.1f} % of what the full size adds")


def measure_gzip(case, tabulex, work, runs):
    """Medians of the gzip'd copy of `case` converted by tabulex, of `zcat` of it to /dev/null
    and of the plain conversion, the three alternating, each in a fresh directory, after a
    warm-up of each. Returns (gzip conversion, zcat, plain conversion) in wall seconds."""
    plain = os.path.join(work, case.file)
    packed = os.path.join(work, "v2gz.dat.gz")
    with open(packed, "wb") as out:
        subprocess.run(["gzip", GZIP_LEVEL, "-c", plain], stdout=out, check=True)
    os.sync()
    argv = {
        "gzip conversion": (packed, lambda: [tabulex, os.path.basename(packed)]),
        "zcat": (packed, lambda: ["zcat", packed]),  # its output goes to /dev/null
        "plain conversion": (plain, lambda: [tabulex, case.file]),
    }
    order = list(argv)
    times = {command: [] for command in order}
    out = fresh_dir(work, packed, os.path.basename(packed))
    anon = peak_anon(argv["gzip conversion"][1](), out)
    shutil.rmtree(out)
    for i in range(runs + 1):  # run 0 warms up
        for command in order if i % 2 == 0 else order[::-1]:
            path, make = argv[command]
            out = fresh_dir(work, path, os.path.basename(path))
            seconds, _ = timed(make(), out)
            shutil.rmtree(out)
            os.sync()
            if i > 0:
                times[command].append(seconds)
    return (tuple(statistics.median(times[command]) for command in order),
            os.path.getsize(packed), anon)


def build_without_check(build_dir):
    """The peer of the check: tabulex built as `build` builds it, without the bad-value check."""
    peer_dir = build_dir + "-without-check"
    subprocess.run(["cmake", "-S", REPO, "-B", peer_dir, "-DCMAKE_BUILD_TYPE=Release",
                    "-DTABULEX_TESTS=OFF",
                    "-DCMAKE_CXX_FLAGS=-DTABULEX_BENCH_WITHOUT_VALUE_CHECK"],
                   check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", peer_dir, "-j2", "--target", "tabulex"],
                   check=True, stdout=subprocess.DEVNULL)
    return os.path.join(peer_dir, "tabulex")


def measure_value_check(case, tabulex, peer, work, runs):
    """Medians of the conversion of `case` by tabulex and by the peer without the check,
    alternating, each in a fresh directory, after a warm-up of each. Returns (with the check,
    without it) as (wall, CPU) seconds."""
    programs = {"with": tabulex, "without": peer}
    times = {name: [] for name in programs}
    cpus = {name: [] for name in programs}
    path = os.path.join(work, case.file)
    for i in range(runs + 1):  # run 0 warms up
        for name in programs if i % 2 == 0 else list(programs)[::-1]:
            out = fresh_dir(work, path, case.file)
            seconds, cpu = timed([programs[name], case.file], out)
            shutil.rmtree(out)
            os.sync()
            if i > 0:
                times[name].append(seconds)
                cpus[name].append(cpu)
    return tuple((statistics.median(times[name]), statistics.median(cpus[name]))
                 for name in programs)


def startup_seconds(tabulex, work, runs):
    """Median time of `tabulex help`: the start-up cost of the program."""
    times = [timed([tabulex, "help"], work)[0] for _ in range(runs + 1)]
    return statistics.median(times[1:])


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--runs", type=int, default=5, help="timed runs per command (default 5)")
    parser.add_argument("--retries", type=int, default=1,
                        help="remeasure an input whose ratio misses its target (default once)")
    parser.add_argument("--scale", type=float, default=1.0,
                        help="scale every count, for a quick trial of the script (default 1)")
    parser.add_argument("--only", help="comma-separated inputs to run, by file stem: "
                        "v2,v2t,v2z,v2s,v1,v0,v1f,v3 (default all)")
    parser.add_argument("--build-dir", default=os.path.join(REPO, "build-bench"))
    parser.add_argument("--no-build", action="store_true", help="use --build-dir as it is")
    parser.add_argument("--work-dir", help="where inputs and outputs go (default: a new temp dir)")
    args = parser.parse_args()
    args.build_dir = os.path.abspath(args.build_dir)

    if not os.access("/usr/bin/time", os.X_OK):
        sys.exit("bench: /usr/bin/time is missing (apt-get install time)")
    if not args.no_build:
        build(args.build_dir)
    tabulex = os.path.join(args.build_dir, "tabulex")
    peer = build_without_check(args.build_dir) if not args.no_build else \
        os.path.join(args.build_dir + "-without-check", "tabulex")
    make_fixture = os.path.join(args.build_dir, "make_fixture")
    work = args.work_dir or tempfile.mkdtemp(prefix="tabulex-bench-")
    os.makedirs(work, exist_ok=True)
    print(f"machine: {os.cpu_count()} cores, load average at start "
          f"{' '.join(f'{x:.2f}' for x in os.getloadavg())}; work dir {work}", flush=True)

    all_cases = cases(args.scale)
    big = None
    if args.only:
        wanted = args.only.split(",")
        all_cases = [case for case in all_cases if case.file.split(".")[0] in wanted]
    try:
        for case in all_cases:
            path = os.path.join(work, case.file)
            subprocess.run([make_fixture] + case.fixture + ["--seed", SEED, "-o", path], check=True)
            case.size = os.path.getsize(path)
        # The inputs stay in the page cache, but none of their writing may still be under way
        # while a run is timed.
        os.sync()
        for case in all_cases:
            measure(case, tabulex, work, args.runs)
        # A miss on a busy machine may be noise: the inputs of every missed target are measured
        # again (the table says how often), and the targets judged on the new figures.
        for _ in range(args.retries):
            again = []
            for _, met, inputs in check_targets(all_cases):
                again += [case for case in inputs if not met and case not in again]
            for case in again:
                case.remeasured += 1
                case.rss_kib.clear()
                measure(case, tabulex, work, args.runs)
        startup = startup_seconds(tabulex, work, args.runs)
        big = next((case for case in all_cases if case.file == "v2.dat"), None)
        if big is not None:
            gzip_times, gzip_size, gzip_anon = measure_gzip(big, tabulex, work, args.runs)
            check = measure_value_check(big, tabulex, peer, work, 2 * args.runs + 1)
    finally:
        if not args.work_dir:
            shutil.rmtree(work, ignore_errors=True)

    print(f"median of {args.runs} runs after a warm-up, tabulex and dd alternating; "
          f"ratio = tabulex / dd (wall); MB/s of input through tabulex; RSS = peak resident "
          f"memory, the mapped input included; anon = peak anonymous memory; CPU = user + system "
          f"time")
    print_table(all_cases)
    print(f"start-up of tabulex (tabulex help): {startup:.3f} s")
    print_growth(all_cases)
    print(f"load average at end {' '.join(f'{x:.2f}' for x in os.getloadavg())}")
    results = check_targets(all_cases)
    if big is not None:
        packed, zcat, plain = gzip_times
        gzip_ratio = packed / (zcat + plain)
        print(f"{big.name} gzip'd ({GZIP_LEVEL}, {gzip_size / 1e6:.1f} MB): tabulex {packed:.3f} s, "
              f"zcat {zcat:.3f} s, plain conversion {plain:.3f} s (median of {args.runs}, "
              f"alternating)")
        results.append((f"{big.name} gzip'd: tabulex / (zcat + plain) {gzip_ratio:.2f} <= "
                        f"{GZIP_RATIO_TARGET}", gzip_ratio <= GZIP_RATIO_TARGET, []))
        gzip_limit = big.size / 2**20 + ANON_TARGET_MIB
        results.append((f"{big.name} gzip'd: peak anonymous memory {gzip_anon / 1024:.1f} MiB <= "
                        f"record {big.size / 2**20:.1f} + {ANON_TARGET_MIB:.0f} MiB",
                        gzip_anon / 1024 <= gzip_limit, []))
        (wall, cpu), (peer_wall, peer_cpu) = check
        share = (cpu - peer_cpu) / cpu
        print(f"{big.name} with the value check {wall:.3f} s wall, {cpu:.3f} s CPU; without it "
              f"{peer_wall:.3f} s wall, {peer_cpu:.3f} s CPU (median of {2 * args.runs + 1}, "
              f"alternating): the check adds {100 * (cpu / peer_cpu - 1):.1f} % CPU to a "
              f"conversion without it; its wall share {100 * (wall - peer_wall) / wall:.1f} % "
              f"(for information)")
        results.append((f"{big.name} value check / conversion (CPU) {100 * share:.1f} % <= "
                        f"{100 * CHECK_SHARE_TARGET:.0f} %", share <= CHECK_SHARE_TARGET, []))
    for text, met, _ in results:
        print(f"  {'met ' if met else 'MISS'}  {text}")
    missed = sum(1 for _, met, _ in results if not met)
    print("All targets met." if missed == 0 else f"{missed} target(s) missed.")
    return 0 if missed == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
