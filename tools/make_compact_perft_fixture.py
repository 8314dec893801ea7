#!/usr/bin/env python3
"""Writes tests/compact/perft_fixture.txt: perft counts for calvren's differential test.

The counts come from an independent engine (Debian's stockfish, "go perft N"), so the
fixture checks calvren's generation and make/unmake against another implementation.
Each output line is "depth count fen".

usage: make_compact_perft_fixture.py [--stockfish PATH] [--out FILE]
"""
import argparse
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)

# (fen, depth): castling, en passant (also pinned and discovered), promotions, checks.
# Depths keep every count small enough for the sanitizer builds.
CASES = [
    ("r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", 3),
    ("8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1", 4),
    ("r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1", 3),
    ("r2q1rk1/pP1p2pp/Q4n2/bbp1p3/Np6/1B3NBn/pPPP1PPP/R3K2R b KQ - 0 1", 3),
    ("rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8", 3),
    ("r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10", 3),
    ("rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6 0 3", 3),
    ("8/5bk1/8/2Pp4/8/1K6/8/8 w - d6 0 1", 4),
    ("8/8/1k6/2b5/2pP4/8/5K2/8 b - d3 0 1", 4),
    ("3k4/3p4/8/K1P4r/8/8/8/8 b - - 0 1", 4),
    ("8/8/3k4/3p4/8/8/4P3/4K3 w - - 0 1", 5),
    ("5k2/8/8/8/8/8/8/4K2R w K - 0 1", 4),
    ("3k4/8/8/8/8/8/8/R3K3 w Q - 0 1", 4),
    ("r3k2r/1b4bq/8/8/8/8/7B/R3K2R w KQkq - 0 1", 3),
    ("r3k2r/8/3Q4/8/8/5q2/8/R3K2R b KQkq - 0 1", 3),
    ("r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", 3),
    ("2K2r2/4P3/8/8/8/8/8/3k4 w - - 0 1", 4),
    ("8/8/1P2K3/8/2n5/1q6/8/5k2 b - - 0 1", 4),
    ("4k3/1P6/8/8/8/8/K7/8 w - - 0 1", 5),
    ("8/P1k5/K7/8/8/8/8/8 w - - 0 1", 5),
    ("n1n5/PPPk4/8/8/8/8/4Kppp/5N1N b - - 0 1", 4),
    ("8/8/2k5/5q2/5n2/8/5K2/8 b - - 0 1", 4),
    ("rnbqkbnr/ppppp1pp/8/5p1Q/4P3/8/PPPP1PPP/RNB1KBNR b KQkq - 1 2", 3),
    ("4k3/8/8/8/8/8/8/4K2R b K - 0 1", 4),
    ("7k/8/8/8/8/8/8/K6R w - - 0 1", 4),
]


def stockfish_perft(exe, fen, depth):
    script = "position fen %s\ngo perft %d\nquit\n" % (fen, depth)
    out = subprocess.run([exe], input=script, capture_output=True, text=True, timeout=300).stdout
    for line in out.splitlines():
        if line.startswith("Nodes searched:"):
            return int(line.split(":")[1])
    sys.exit("no perft count from %s for %s" % (exe, fen))


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--stockfish", default="/usr/games/stockfish")
    ap.add_argument("--out", default=os.path.join(ROOT, "tests", "compact", "perft_fixture.txt"))
    args = ap.parse_args()
    lines = ["# depth count fen -- counts from %s \"go perft\"; regenerate with tools/make_compact_perft_fixture.py"
             % os.path.basename(args.stockfish)]
    for fen, depth in CASES:
        lines.append("%d %d %s" % (depth, stockfish_perft(args.stockfish, fen, depth), fen))
    with open(args.out, "w", newline="\n") as f:
        f.write("\n".join(lines) + "\n")
    print("%d cases -> %s" % (len(CASES), args.out))


if __name__ == "__main__":
    main()
