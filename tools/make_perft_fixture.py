#!/usr/bin/env python3
"""Builds tests/core/perft_fixture.txt: varied positions with perft counts at depths
1-4, all computed by an independent engine (Debian's stockfish, "go perft N").

Positions come from random legal playouts (fixed seed) from a set of seed positions,
picked so that checks, en passant, castling rights, promotions, pins and endgames are
all well represented, within a total node budget that keeps the test quick under
sanitizers.

Usage: tools/make_perft_fixture.py [output] [--stockfish PATH]
"""
import argparse
import random
import sys

from uci_pipe import UciPipe

SEEDS = [
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
    "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
    "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8",
    "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10",
    "n1n5/PPPk4/8/8/8/8/4Kppp/5N1N b - - 0 1",
    "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1",
    "r3k2r/1b4bq/8/8/8/8/7B/R3K2R w KQkq - 0 1",
    "rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6 0 3",
    "4k3/pppppppp/8/8/8/8/PPPPPPPP/4K3 w - - 0 1",
    "8/3k4/8/2pPp3/8/8/3K4/8 w - c6 0 1",
    "2kr3r/pp3ppp/2n5/2b1p3/4P1b1/2N2N2/PPP2PPP/R1B1KB1R w KQ - 0 9",
    "r1bqk2r/pppp1ppp/2n2n2/2b1p3/2B1P3/3P1N2/PPP2PPP/RNBQK2R w KQkq - 1 5",
    "6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1",
    "8/8/8/4k3/8/8/4P3/4K3 w - - 0 1",
    "8/1P6/8/8/8/8/6p1/K6k w - - 0 1",
    "3q4/8/8/3k4/8/8/3K4/3Q4 w - - 0 1",
    "r1b1kb1r/ppppqppp/2n2n2/4p3/2B1P3/2N2N2/PPPP1PPP/R1BQK2R w KQkq - 4 5",
    "8/pp3k2/2p5/3p4/3P4/2P5/PP3K2/8 w - - 0 30",
    "4r1k1/5ppp/8/8/8/8/5PPP/1B2R1K1 b - - 0 1",
    "k7/8/8/3pP3/8/8/8/7K w - d6 0 1",
]

# Categories that must each be represented by at least this many positions.
QUOTA = {"check": 30, "ep": 25, "castling": 30, "promotion": 25, "pinned": 30, "endgame": 35}
TARGET = 230            # positions in the fixture
NODE_BUDGET = 160_000_000  # total of the depth-4 counts


class Engine(UciPipe):
    def perft(self, fen, depth):
        self.send(f"position fen {fen}")
        self.send(f"go perft {depth}")
        *lines, last = self.read_until("Nodes searched:")
        moves = [l.split(":")[0] for l in lines if ":" in l and not l.startswith("info")]
        return int(last.split(":")[1]), moves

    def describe(self, fen, moves=()):
        self.send(f"position fen {fen}" + (" moves " + " ".join(moves) if moves else ""))
        self.send("d")
        *lines, last = self.read_until("Checkers:")
        fen_line = next(l for l in lines if l.startswith("Fen: "))
        return fen_line[5:].strip(), last[len("Checkers:"):].strip() != ""


def pinned_piece_present(fen):
    """True when some piece stands alone between a king and an enemy slider on a line."""
    board = {}
    rows = fen.split()[0].split("/")
    for r, row in enumerate(rows):
        f = 0
        for c in row:
            if c.isdigit():
                f += int(c)
            else:
                board[(f, 7 - r)] = c
                f += 1
    for (kf, kr), k in board.items():
        if k not in "Kk":
            continue
        white = k == "K"
        for df, dr in [(1, 0), (-1, 0), (0, 1), (0, -1), (1, 1), (1, -1), (-1, 1), (-1, -1)]:
            diagonal = df != 0 and dr != 0
            f, r, between = kf + df, kr + dr, []
            while 0 <= f < 8 and 0 <= r < 8:
                c = board.get((f, r))
                if c:
                    if len(between) == 1:
                        enemy = c.islower() if white else c.isupper()
                        kinds = "bq" if diagonal else "rq"
                        if enemy and c.lower() in kinds and (between[0].isupper() == white):
                            return True
                        break
                    between.append(c)
                    if len(between) > 1:
                        break
                f, r = f + df, r + dr
    return False


def categories(fen, in_check, moves):
    fields = fen.split()
    placement = fields[0]
    pieces = sum(1 for c in placement if c.isalpha())
    cats = set()
    if in_check:
        cats.add("check")
    ep_from_rank = "5" if fields[1] == "w" else "4"
    if fields[3] != "-" and any(m[2:4] == fields[3] and m[1] == ep_from_rank and m[0] != m[2] for m in moves):
        cats.add("ep")
    if fields[2] != "-":
        cats.add("castling")
    if any(len(m) == 5 for m in moves):
        cats.add("promotion")
    if pinned_piece_present(fen):
        cats.add("pinned")
    if pieces <= 10:
        cats.add("endgame")
    return cats


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("output", nargs="?", default="tests/core/perft_fixture.txt")
    ap.add_argument("--stockfish", default="/usr/games/stockfish")
    args = ap.parse_args()
    rng = random.Random(20261214)
    sf = Engine(args.stockfish)

    # Pool of candidate positions from random playouts.
    pool, seen = [], set()
    for round_ in range(150):
        for seed in SEEDS:
            fen = seed
            length = rng.randint(0, 40)
            for _ in range(length):
                _, moves = sf.perft(fen, 1)
                if not moves:
                    break
                # Favour captures of the unusual kinds a little: promotions and king-side play come up anyway.
                promos = [m for m in moves if len(m) == 5]
                move = rng.choice(promos) if promos and rng.random() < 0.5 else rng.choice(moves)
                fen, _ = sf.describe(fen, [move])
                # Stop early, sometimes, where en passant or a promotion is on the board.
                _, after = sf.perft(fen, 1)
                fields = fen.split()
                ep_from_rank = "5" if fields[1] == "w" else "4"
                ep_capture = fields[3] != "-" and any(m[2:4] == fields[3] and m[1] == ep_from_rank for m in after)
                if (ep_capture or any(len(m) == 5 for m in after)) and rng.random() < 0.4:
                    break
            fen, in_check = sf.describe(fen)
            key = " ".join(fen.split()[:4])
            if key in seen:
                continue
            seen.add(key)
            n1, moves = sf.perft(fen, 1)
            pool.append((fen, in_check, moves, categories(fen, in_check, moves)))
    rng.shuffle(pool)

    chosen, counts, nodes = [], {c: 0 for c in QUOTA}, 0

    def take(entry):
        nonlocal nodes
        fen = entry[0]
        counts_by_depth = [sf.perft(fen, d)[0] for d in (1, 2, 3, 4)]
        if nodes + counts_by_depth[3] > NODE_BUDGET or counts_by_depth[3] > 4_000_000:
            return False
        nodes += counts_by_depth[3]
        chosen.append((fen, counts_by_depth))
        for c in entry[3]:
            if c in counts:
                counts[c] += 1
        return True

    used = set()
    # First fill the quotas, then add general positions.
    for cat, need in QUOTA.items():
        for i, entry in enumerate(pool):
            if counts[cat] >= need:
                break
            if i in used or cat not in entry[3]:
                continue
            if take(entry):
                used.add(i)
    for i, entry in enumerate(pool):
        if len(chosen) >= TARGET:
            break
        if i not in used and take(entry):
            used.add(i)
    sf.quit()

    with open(args.output, "w") as out:
        out.write("# Perft counts at depths 1-4 from an independent engine (tools/make_perft_fixture.py).\n")
        out.write("# fen ; depth1 ; depth2 ; depth3 ; depth4\n")
        for fen, c in chosen:
            out.write(f"{fen} ; {c[0]} ; {c[1]} ; {c[2]} ; {c[3]}\n")
    print(f"{len(chosen)} positions, {nodes} depth-4 nodes, categories {counts}", file=sys.stderr)


if __name__ == "__main__":
    main()
