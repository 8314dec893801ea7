#!/usr/bin/env python3
"""Self-play of brelvin through its UCI protocol, for fitting piece-square tables.

Each worker runs one engine process and plays its share of the games one after
another, so the built-in book's random draw moves on from game to game. A game
takes book moves while the book answers, then a few random legal plies (among the
moves whose depth-1 score is near the best), then fixed-depth searches to the end.
Every position searched after the opening is written with the search score and the
game's result:  FEN | result for White (1, 0.5, 0) | ply | score for White (cp).
Fixed depth and seeded random plies make the output depend only on the arguments.
"""
import argparse
import os
import random
import sys
from concurrent.futures import ThreadPoolExecutor

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from game_rules import Adjudicator, draw_by_rule, no_move_result, white_view  # noqa: E402
from uci_engine import UciEngine  # noqa: E402

RESULT_VALUE = {"1-0": "1", "0-1": "0", "1/2-1/2": "0.5"}


def play_game(engine, rng, args):
    engine.new_game()
    engine.set_option("OwnBook", "true")
    moves, records, repetitions = [], [], {}
    adjudicator = Adjudicator(max_plies=args.max_plies)
    phase, random_left = "book", rng.randint(args.random_min, args.random_max)
    result = None
    while result is None:
        engine.set_position(moves)
        fen = engine.fen()
        if draw_by_rule(fen, repetitions):
            result = "1/2-1/2"
            break
        white_to_move = fen.split()[1] == "w"
        if phase == "book":
            best, _, book = engine.go(args.depth)
            if book:
                moves.append(best)
                continue
            phase = "random"
        if phase == "random" and random_left > 0:
            legal = engine.legal_moves()  # also leaves OwnBook off
            if not legal:
                result = no_move_result(engine, moves) if moves else "1/2-1/2"
                break
            top = legal[0][1]
            choices = [m for m, v in legal if v >= top - args.random_margin]
            moves.append(rng.choice(choices))
            random_left -= 1
            continue
        phase = "search"
        engine.set_position(moves)
        best, score, _ = engine.go(args.depth)
        if best == "0000":
            result = no_move_result(engine, moves) if moves else "1/2-1/2"
            break
        cp = white_view(score, white_to_move) if score else 0
        records.append((fen, len(moves), cp))
        moves.append(best)
        result = adjudicator.observe(len(moves), cp)
    return result, moves, records


def worker(index, args):
    rng = random.Random(args.seed * 1000003 + index)
    engine = UciEngine(args.engine, [("Hash", str(args.hash))])
    data_path = os.path.join(args.out, f"positions_{index}.txt")
    games_path = os.path.join(args.out, f"games_{index}.txt")
    tally = {"1-0": 0, "0-1": 0, "1/2-1/2": 0}
    with open(data_path, "w") as data, open(games_path, "w") as games:
        for game in range(index, args.games, args.workers):
            result, moves, records = play_game(engine, rng, args)
            tally[result] += 1
            games.write(f"{game} {result} {' '.join(moves)}\n")
            for fen, ply, cp in records:
                data.write(f"{fen} | {RESULT_VALUE[result]} | {ply} | {cp}\n")
            data.flush()
            games.flush()
    engine.quit()
    return tally


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--engine", required=True)
    parser.add_argument("--out", required=True, help="directory for positions_*.txt and games_*.txt")
    parser.add_argument("--games", type=int, default=2000)
    parser.add_argument("--workers", type=int, default=4)
    parser.add_argument("--depth", type=int, default=6)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--hash", type=int, default=16)
    parser.add_argument("--random-min", type=int, default=1)
    parser.add_argument("--random-max", type=int, default=4)
    parser.add_argument("--random-margin", type=int, default=120, help="cp below the best depth-1 score")
    parser.add_argument("--max-plies", type=int, default=400)
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    with ThreadPoolExecutor(max_workers=args.workers) as pool:
        tallies = list(pool.map(lambda i: worker(i, args), range(args.workers)))
    total = {k: sum(t[k] for t in tallies) for k in tallies[0]}
    print(f"games {args.games}: +{total['1-0']} ={total['1/2-1/2']} -{total['0-1']} (White's view)")


if __name__ == "__main__":
    main()
