#!/usr/bin/env python3
"""Complete self-play games of calvren through its UCI loop, every move checked for
legality by an independent engine (stockfish "go perft 1"). Exit 77 without stockfish."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from reference_engine import position_command, start_reference_or_skip  # noqa: E402
from uci_driver import Engine  # noqa: E402

EXE = sys.argv[1]


def board_state(reference, position):
    """The reference's FEN of the position: (position key, half-move clock)."""
    fen = reference.fen(position)
    return " ".join(fen[:4]), int(fen[4])


def bare_kings(key):
    return all(c in "kK/12345678" for c in key.split()[0])


def play(engine, reference, start, go, options, max_plies):
    """Plays until mate, stalemate or a draw by rule; returns (error or None, result text)."""
    engine.send("ucinewgame")
    for o in options:
        engine.send(o)
    moves = []
    seen = {}
    while len(moves) < max_plies:
        position = position_command(start, moves)
        engine.send(position)
        engine.send(go)
        lines = engine.until_prefix("bestmove ")
        best = lines[-1].split()[1]
        legal = reference.legal_moves(position)
        if not legal:
            if best != "0000":
                return "%s: game over but calvren played %s" % (position, best), ""
            return None, "no legal move after %d plies" % len(moves)
        if best not in legal:
            return "%s: illegal move %s (legal: %s)" % (position, best, " ".join(sorted(legal))), ""
        moves.append(best)
        key, halfmoves = board_state(reference, position_command(start, moves))
        seen[key] = seen.get(key, 0) + 1
        if seen[key] >= 3:
            return None, "threefold repetition after %d plies" % len(moves)
        if halfmoves >= 100:
            return None, "fifty-move rule after %d plies" % len(moves)
        if bare_kings(key):
            return None, "bare kings after %d plies" % len(moves)
    return None, "stopped after %d plies" % len(moves)


GAMES = [
    ("position startpos", "go depth 3", [], 400),
    ("position startpos", "go movetime 20", ["setoption name OwnBook value false"], 400),
    ("position fen 8/8/8/4k3/8/8/8/3QK3 w - - 0 1", "go depth 4", [], 400),
    ("position fen 8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1", "go depth 2", [], 400),
]


def main():
    failures = []
    try:
        reference = start_reference_or_skip()
        engine = Engine(EXE)
        for start, go, options, plies in GAMES:
            error, result = play(engine, reference, start, go, options, plies)
            if error:
                failures.append(error)
            else:
                print("%s, %s: %s" % (start, go, result))
        engine.send("quit")
        if engine.finish()[1] != 0:
            failures.append("calvren exit status not 0")
        reference.quit()
    finally:
        Engine.kill_all()
    if failures:
        print("\n".join(failures))
        return 1
    print("%d self-play games, every move legal" % len(GAMES))
    return 0


if __name__ == "__main__":
    sys.exit(main())
