#!/usr/bin/env python3
"""Speed ratios of two brelvin binaries, measured in one run on one CPU.

A benchmark, not a test: nothing here passes or fails on a timing. The old and the new
binary take turns on the same CPU (taskset), round after round, so that a change in the
machine's load hits both alike; every figure is a median over the rounds.

- bench: `brelvin bench DEPTH` (default 10); nodes per second as the tool prints them
  (its own wall clock around the searches), and nodes per CPU second of the process less
  the median CPU seconds of its bare start-up (steadier when other work shares the CPU).
- perft: the 22-case suite (`brelvin perft`) against Stockfish's `go perft` on the same
  positions and depths, which this script reads from engine/perft_tool.cpp. Both are timed
  as CPU seconds of the process (wait4) less the median CPU seconds of the program's bare
  start-up; wall seconds are reported beside them. Every count is checked.
- start-up: `echo quit | brelvin`, CPU and wall seconds of the process.

Ratios are "times faster than": old/new time for the start-up and old-to-new speed for the
bench, and Stockfish time over brelvin time for the perft suite (above 1: brelvin is faster).

Usage: python3 tools/speed_compare.py --new build/engine/brelvin
       [--old /work/base/brelvin_before_speed] [--stockfish /usr/games/stockfish]
       [--cpu 3] [--rounds 3] [--startup-runs 15] [--bench-depth 10] [--skip-perft] [--skip-bench]
"""
import argparse
import os
import re
import statistics
import subprocess
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def perft_cases():
    """(fen, depth, expected, name) of the suite, in suite order."""
    with open(os.path.join(ROOT, "engine", "perft_tool.cpp"), encoding="utf-8") as f:
        text = f.read()
    rows = re.findall(r'\{"([^"]+)",\s*(\d+),\s*(\d+),\s*"([^"]+)"\}', text)
    cases = [(fen, int(d), int(n), name) for fen, d, n, name in rows]
    if len(cases) != 22:
        sys.exit(f"expected 22 perft cases in engine/perft_tool.cpp, found {len(cases)}")
    return cases


def pinned(cpu, argv):
    return ["taskset", "-c", str(cpu)] + argv


def timed(argv, stdin_text=None):
    """Runs a process to its end; returns (stdout, exit status, cpu seconds, wall seconds).
    The CPU seconds (user + system) come from the process's own resource usage (wait4)."""
    start = time.perf_counter()
    proc = subprocess.Popen(argv, stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
    if stdin_text:
        proc.stdin.write(stdin_text)
    proc.stdin.close()
    out = proc.stdout.read()
    _, status, usage = os.wait4(proc.pid, 0)
    wall = time.perf_counter() - start
    proc.returncode = os.waitstatus_to_exitcode(status)
    return out, proc.returncode, usage.ru_utime + usage.ru_stime, wall


def startup(cpu, binary):
    _, rc, c, w = timed(pinned(cpu, [binary]), "quit\n")
    if rc != 0:
        sys.exit(f"{binary}: start-up run exited with {rc}")
    return c, w


def bench(cpu, binary, depth, start_cpu):
    """Nodes, the printed nodes per second, and nodes per CPU second less the start-up."""
    out, rc, c, w = timed(pinned(cpu, [binary, "bench", str(depth)]))
    m = re.search(r"bench depth \d+: (\d+) nodes in (\d+) ms = (\d+) nps", out)
    if rc != 0 or not m:
        sys.exit(f"{binary}: bench gave no summary line")
    nodes, nps = int(m.group(1)), int(m.group(3))
    return nodes, nps, nodes / (c - start_cpu) if c > start_cpu else 0.0


def brelvin_perft(cpu, binary, start_cpu):
    out, rc, c, w = timed(pinned(cpu, [binary, "perft"]))
    m = re.search(r"perft: (\d+) passed, (\d+) failed\s+(\d+) nodes in ([\d.]+)s", out)
    if rc != 0 or not m or m.group(2) != "0":
        sys.exit(f"{binary}: perft suite failed or gave no summary")
    return int(m.group(3)), c - start_cpu, float(m.group(4))


def stockfish_session(cpu, binary, cases):
    """Runs every case in one Stockfish process; returns (cpu seconds, summed wall seconds of the go commands)."""
    proc = subprocess.Popen(pinned(cpu, [binary]), stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True,
                            bufsize=1)

    def send(line):
        proc.stdin.write(line + "\n")
        proc.stdin.flush()

    def read_until(prefix):
        while True:
            line = proc.stdout.readline()
            if not line:
                sys.exit(f"{binary} ended unexpectedly")
            if line.startswith(prefix):
                return line

    send("uci")
    read_until("uciok")
    send("isready")
    read_until("readyok")
    wall = 0.0
    for fen, depth, expected, name in cases:
        send(f"position fen {fen}")
        start = time.perf_counter()
        send(f"go perft {depth}")
        line = read_until("Nodes searched")
        wall += time.perf_counter() - start
        count = int(line.split(":")[1])
        if count != expected:
            sys.exit(f"stockfish: {name} gave {count}, expected {expected}")
    send("quit")
    _, status, usage = os.wait4(proc.pid, 0)
    proc.returncode = os.waitstatus_to_exitcode(status)
    return usage.ru_utime + usage.ru_stime, wall


def stockfish_startup(cpu, binary):
    _, rc, c, w = timed(pinned(cpu, [binary]), "uci\nisready\nquit\n")
    return c


def med(values):
    return statistics.median(values)


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--old", default="/work/base/brelvin_before_speed")
    ap.add_argument("--new", required=True)
    ap.add_argument("--stockfish", default="/usr/games/stockfish")
    ap.add_argument("--cpu", type=int, default=3)
    ap.add_argument("--rounds", type=int, default=3)
    ap.add_argument("--startup-runs", type=int, default=15)
    ap.add_argument("--bench-depth", type=int, default=10)
    ap.add_argument("--skip-perft", action="store_true")
    ap.add_argument("--skip-bench", action="store_true")
    args = ap.parse_args()
    binaries = {"old": os.path.abspath(args.old), "new": os.path.abspath(args.new)}
    cpu = args.cpu

    # Start-up, alternating; also the baseline that the perft figures subtract.
    st = {k: ([], []) for k in binaries}
    for _ in range(args.startup_runs):
        for k, b in binaries.items():
            c, w = startup(cpu, b)
            st[k][0].append(c)
            st[k][1].append(w)
    start_cpu = {k: med(v[0]) for k, v in st.items()}
    start_wall = {k: med(v[1]) for k, v in st.items()}
    print(f"start-up (median of {args.startup_runs}): "
          f"old {start_cpu['old'] * 1e3:.1f} ms cpu / {start_wall['old'] * 1e3:.1f} ms wall, "
          f"new {start_cpu['new'] * 1e3:.1f} ms cpu / {start_wall['new'] * 1e3:.1f} ms wall; "
          f"old/new {start_cpu['old'] / start_cpu['new']:.2f} (cpu), {start_wall['old'] / start_wall['new']:.2f} (wall)")

    if not args.skip_bench:
        nps = {k: [] for k in binaries}
        nps_cpu = {k: [] for k in binaries}
        node_counts = set()
        for _ in range(args.rounds):
            for k, b in binaries.items():
                nodes, n, nc = bench(cpu, b, args.bench_depth, start_cpu[k])
                node_counts.add(nodes)
                nps[k].append(n)
                nps_cpu[k].append(nc)
        if len(node_counts) != 1:
            print(f"WARNING: bench node counts differ: {sorted(node_counts)}")
        o, n = med(nps["old"]), med(nps["new"])
        oc, nc = med(nps_cpu["old"]), med(nps_cpu["new"])
        pairs = " ".join(f"{b / a:.2f}" for a, b in zip(nps["old"], nps["new"]))
        pairs_cpu = " ".join(f"{b / a:.2f}" for a, b in zip(nps_cpu["old"], nps_cpu["new"]))
        print(f"bench {args.bench_depth} ({node_counts.pop()} nodes, median of {args.rounds}): "
              f"printed old {o / 1e6:.2f} Mnps, new {n / 1e6:.2f} Mnps, new/old {n / o:.3f} (rounds: {pairs}); "
              f"per cpu second less start-up: old {oc / 1e6:.2f}, new {nc / 1e6:.2f}, new/old {nc / oc:.3f} "
              f"(rounds: {pairs_cpu})")

    if not args.skip_perft:
        cases = perft_cases()
        sf_start = med([stockfish_startup(cpu, args.stockfish) for _ in range(5)])
        times = {k: ([], []) for k in ("old", "new", "stockfish")}
        total = 0
        for _ in range(args.rounds):
            for k, b in binaries.items():
                total, c, w = brelvin_perft(cpu, b, start_cpu[k])
                times[k][0].append(c)
                times[k][1].append(w)
            c, w = stockfish_session(cpu, args.stockfish, cases)
            times["stockfish"][0].append(c - sf_start)
            times["stockfish"][1].append(w)
        t = {k: (med(v[0]), med(v[1])) for k, v in times.items()}
        print(f"perft suite ({total} nodes, median of {args.rounds}; cpu / wall seconds): "
              f"old {t['old'][0]:.2f} / {t['old'][1]:.2f}, new {t['new'][0]:.2f} / {t['new'][1]:.2f}, "
              f"stockfish {t['stockfish'][0]:.2f} / {t['stockfish'][1]:.2f}")
        for k in ("old", "new"):
            print(f"  {k} brelvin vs stockfish (times faster): {t['stockfish'][0] / t[k][0]:.3f} (cpu), "
                  f"{t['stockfish'][1] / t[k][1]:.3f} (wall)")


if __name__ == "__main__":
    main()
