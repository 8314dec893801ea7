#!/usr/bin/env python3
"""Match of brelvin with PstTables "learned" against brelvin with "pesto", through UCI.

Games come in pairs: one opening (book moves drawn by the engine's built-in book,
then a few random legal plies near the best depth-1 move) is played twice with the
colours swapped. Both sides search to the same fixed depth with their own book off.
Each worker runs one game at a time with one process per side. Prints the score from
the "learned" side's view, an Elo estimate and its 95% interval from the pair scores.
"""
import argparse
import math
import os
import random
import sys
from concurrent.futures import ThreadPoolExecutor

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from game_rules import Adjudicator, draw_by_rule, no_move_result, white_view  # noqa: E402
from uci_engine import UciEngine  # noqa: E402


def make_opening(engine, rng, args):
    """Book moves for a drawn number of plies, then random plies."""
    engine.new_game()
    engine.set_option("OwnBook", "true")
    moves = []
    for _ in range(rng.randint(args.book_min, args.book_max)):
        engine.set_position(moves)
        best, _, book = engine.go(1)
        if not book:
            break
        moves.append(best)
    for _ in range(args.random_plies):
        engine.set_position(moves)
        legal = engine.legal_moves()
        if not legal:
            break
        top = legal[0][1]
        moves.append(rng.choice([m for m, v in legal if v >= top - args.random_margin]))
    engine.set_option("OwnBook", "false")
    engine.sync()
    return moves


def play(white, black, opening, args):
    """Plays from the opening to the end; returns "1-0", "0-1" or "1/2-1/2"."""
    for engine in (white, black):
        engine.new_game()
    moves, repetitions = list(opening), {}
    adjudicator = Adjudicator(max_plies=args.max_plies)
    while True:
        mover = white if len(moves) % 2 == 0 else black
        mover.set_position(moves)
        fen = mover.fen()
        if draw_by_rule(fen, repetitions):
            return "1/2-1/2"
        best, score, _ = mover.go(args.depth)
        if best == "0000":
            return no_move_result(mover, moves) if moves else "1/2-1/2"
        moves.append(best)
        cp = white_view(score, fen.split()[1] == "w") if score else 0
        result = adjudicator.observe(len(moves), cp)
        if result:
            return result


def worker(index, args):
    rng = random.Random(args.seed * 1000003 + index)
    options = [("Hash", str(args.hash)), ("OwnBook", "false")]
    learned = UciEngine(args.engine, options + [("PstTables", "learned")])
    pesto = UciEngine(args.engine, options + [("PstTables", "pesto")])
    pair_scores = []
    for pair in range(index, args.pairs, args.workers):
        opening = make_opening(learned, rng, args)
        first = play(learned, pesto, opening, args)   # learned has White
        second = play(pesto, learned, opening, args)  # learned has Black
        score = {"1-0": 1.0, "1/2-1/2": 0.5, "0-1": 0.0}[first] + {"1-0": 0.0, "1/2-1/2": 0.5, "0-1": 1.0}[second]
        pair_scores.append(score)
        if args.verbose:
            print(f"pair {pair}: {first} {second}  opening {' '.join(opening)}", flush=True)
    learned.quit()
    pesto.quit()
    return pair_scores


def elo(score):
    score = min(max(score, 1e-6), 1 - 1e-6)
    return -400.0 * math.log10(1.0 / score - 1.0)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--engine", required=True)
    parser.add_argument("--pairs", type=int, default=200)
    parser.add_argument("--workers", type=int, default=2, help="games at once; two processes each")
    parser.add_argument("--depth", type=int, default=7)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--hash", type=int, default=16)
    parser.add_argument("--book-min", type=int, default=4)
    parser.add_argument("--book-max", type=int, default=12)
    parser.add_argument("--random-plies", type=int, default=2)
    parser.add_argument("--random-margin", type=int, default=60, help="cp below the best depth-1 score")
    parser.add_argument("--max-plies", type=int, default=400)
    parser.add_argument("--verbose", action="store_true")
    args = parser.parse_args()
    with ThreadPoolExecutor(max_workers=args.workers) as pool:
        pairs = [s for scores in pool.map(lambda i: worker(i, args), range(args.workers)) for s in scores]
    n = len(pairs)
    counts = {v: pairs.count(v) for v in (0.0, 0.5, 1.0, 1.5, 2.0)}
    mean = sum(pairs) / (2 * n)
    # The two games of a pair share an opening, so the spread is taken over pairs.
    variance = sum((p / 2 - mean) ** 2 for p in pairs) / max(1, n - 1)
    margin = 1.96 * math.sqrt(variance / n)
    print(f"games {2 * n}: learned scored {sum(pairs):.1f} ({100 * mean:.1f}%)")
    print("pair scores 0/0.5/1/1.5/2: " + " ".join(str(counts[v]) for v in sorted(counts)))
    print(f"elo learned - pesto: {elo(mean):+.1f}  95% interval [{elo(mean - margin):+.1f}, {elo(mean + margin):+.1f}]")


if __name__ == "__main__":
    main()
