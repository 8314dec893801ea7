#!/usr/bin/env python3
"""Compare everything two brelvin binaries print that must not change with a speed-up:
bench at several depths and with the learned set, the perft suite's counts, divides,
eval, evalbatch and evalbench's checksum, and the UCI info and bestmove lines of fixed-depth
searches under every option setting (MultiPV, each pruning and evaluation switch, the
learned set) plus a run of book draws. Times and rates are stripped before comparing.

    python3 tools/compare_outputs.py OLD_BRELVIN NEW_BRELVIN [--quick]

Prints one line per check and the first differing lines of a failed one; exit status 1
when anything differs. A developer tool, not a test: it takes a minute or two."""
import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from uci_pipe import UciPipe  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

SEARCH_FENS = [
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
    "r2q1rk1/pP1p2pp/Q4n2/bbp1p3/Np6/1B3NBn/pPPP1PPP/R3K2R b KQ - 0 1",
    "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8",
    "1k6/1q6/8/2P2P2/p1P1B2N/P2Q4/3K1P2/4R3 b - - 4 34",
    "6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1",
    "8/8/4k3/8/2K5/8/3P4/8 w - - 0 1",
    "r1bq1rk1/ppp2ppp/2np1n2/2b1p3/2B1P3/2NP1N2/PPP2PPP/R1BQ1RK1 w - - 0 7",
    "4r1k1/1p3ppp/p1p5/2Pq4/3P4/P3Q2P/1P3PP1/4R1K1 b - - 0 30",
]

PRUNE = ["PruneRFP", "PruneRazor", "PruneNull", "PruneFutility", "PruneLMR", "PruneLMP", "PruneIIR"]
EVAL = ["EvalDoubledPawns", "EvalIsolatedPawns", "EvalBackwardPawns", "EvalOutposts", "EvalRookPlacement",
        "EvalBishopPair", "EvalKingPasser", "EvalMinorCenter", "EvalMobility", "EvalKingSafety",
        "EvalKingAttack", "EvalKingShelter", "EvalNoDevelopment", "EvalTrapped", "EvalPawnStruct2",
        "EvalPassers2", "EvalRookQueen", "EvalDrawMul", "EvalFruit"]
DEFAULT_ON = {"EvalKingSafety", "EvalPawnStruct2", "EvalPassers2", "EvalRookQueen", "EvalDrawMul", "EvalFruit"}

INFO_TIMES = re.compile(r" (time|nps) \d+")
TOOL_TIMES = re.compile(r"ns_per_eval [\d.]+|in \d+ ms = \d+ nps \([\d.]+ Mnps\)|\d+(\.\d+)? ?(ms|s|ns|Mnps)\b")


def strip(text):
    return [" ".join(TOOL_TIMES.sub("", INFO_TIMES.sub("", line)).split()) for line in text.splitlines()]


def run(binary, args, stdin=""):
    r = subprocess.run([binary] + args, input=stdin, capture_output=True, text=True, timeout=900)
    return strip(r.stdout) + [f"exit {r.returncode}"]


def fixture_fens(limit):
    fens = []
    with open(os.path.join(ROOT, "tests/core/perft_fixture.txt")) as f:
        for line in f:
            if line.strip() and not line.startswith("#"):
                fens.append(line.split(";")[0].strip())
    return fens[:limit]


def uci_session(binary, options, commands):
    """Set the options, then for every (position, go) pair wait for the bestmove."""
    pipe = UciPipe(binary)
    out = []
    for name, value in options:
        pipe.send(f"setoption name {name} value {value}")
    for position, go in commands:
        pipe.send(position)
        pipe.send(go)
        out += strip("\n".join(pipe.read_until("bestmove")))
    pipe.quit()
    return out


def checks(quick):
    fens = fixture_fens(60 if quick else 232)
    yield "bench 6..10" if quick else "bench 6..11", lambda b: sum(
        (run(b, ["bench", str(d)]) for d in range(6, 11 if quick else 12)), [])
    yield "bench 9 learned", lambda b: run(b, ["bench", "9", "learned"])
    if not quick:
        yield "perft suite", lambda b: run(b, ["perft"])
    yield "divides", lambda b: sum((run(b, ["perft", "4"] + fen.split()) for fen in fens[:12]), [])
    yield "eval", lambda b: sum((run(b, ["eval"] + fen.split()) for fen in fens[:40] + SEARCH_FENS), [])
    yield "evalbatch", lambda b: run(b, ["evalbatch"], "\n".join(fens + SEARCH_FENS + ["bad fen"]) + "\n")
    yield "evalbench checksum", lambda b: [l for l in run(b, ["evalbench", "2000"]) if "checksum" in l]

    depth = 6 if quick else 8
    searches = [(f"position fen {fen}", f"go depth {depth}") for fen in SEARCH_FENS]
    searches.append(("position startpos moves e2e4 e7e5 g1f3 b8c6 f1b5", f"go depth {depth}"))
    configs = [("default", [])]
    configs.append(("MultiPV 3", [("MultiPV", 3)]))
    configs.append(("PruneOnFullEval", [("PruneOnFullEval", "true")]))
    configs.append(("learned set", [("PstTables", "learned")]))
    configs.append(("EvalAllExtras", [("EvalAllExtras", "true")]))
    configs += [(f"{p} off", [(p, "false")]) for p in PRUNE]
    configs += [(f"{e} toggled", [(e, "false" if e in DEFAULT_ON else "true")]) for e in EVAL]
    for label, opts in configs:
        yield f"uci {label}", lambda b, opts=opts: uci_session(b, [("OwnBook", "false")] + opts, searches)
    book = [("position startpos", "go depth 1")] * 8 + [("position startpos moves e2e4", "go depth 1")] * 8
    yield "book draws", lambda b: uci_session(b, [], book)


def main():
    args = [a for a in sys.argv[1:] if not a.startswith("--")]
    if len(args) != 2:
        print(__doc__)
        return 2
    old, new = args
    failed = 0
    for label, produce in checks("--quick" in sys.argv):
        a, b = produce(old), produce(new)
        if a == b:
            print(f"same     {label} ({len(a)} lines)")
            continue
        failed += 1
        print(f"DIFFERS  {label}")
        shown = 0
        for i, (x, y) in enumerate(zip(a + [""] * len(b), b + [""] * len(a))):
            if x != y:
                print(f"   line {i}: old {x!r}\n   line {i}: new {y!r}")
                shown += 1
                if shown == 5:
                    break
    print("all outputs identical" if failed == 0 else f"{failed} checks differ")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
