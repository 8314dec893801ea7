#!/usr/bin/env python3
"""brelvin plays a few games against itself through the protocol; every move it
announces is checked against the legal moves that an independent program (Debian's
stockfish, "go perft 1") lists for the same game. Skipped (exit 77) without stockfish."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from reference_engine import position_command, start_reference_or_skip  # noqa: E402
from uci_driver import Engine  # noqa: E402

MAX_PLIES = 70


def play(brelvin, ref, game, go):
    moves = []
    brelvin.send("ucinewgame")
    while len(moves) < MAX_PLIES:
        position = position_command("position startpos", moves)
        legal = ref.legal_moves(position)
        brelvin.send(position, go)
        lines = brelvin.until_prefix("bestmove")
        words = lines[-1].split()
        move = words[1]
        if not legal:
            assert move == "0000", "game %d: %s announced with no legal move after %s" % (game, move, moves)
            return moves, "no legal move"
        assert move in legal, "game %d: illegal %s after %s (legal: %s)" % (game, move, moves, sorted(legal))
        if len(words) >= 4:
            assert words[2] == "ponder", lines[-1]
            after = ref.legal_moves(position_command("position startpos", moves + [move]))
            assert words[3] in after, "game %d: illegal ponder %s" % (game, lines[-1])
        moves.append(move)
    return moves, "ply limit"


def main():
    try:
        ref = start_reference_or_skip()
        brelvin = Engine(sys.argv[1])
        # Book moves in the first game (the book's random draws make the games differ),
        # then searched games at small fixed depths and times.
        for game, go in enumerate(["go depth 3", "go movetime 30", "go depth 2 ponder"], 1):
            if game == 2:
                brelvin.send("setoption name OwnBook value false")
            moves, end = play(brelvin, ref, game, go)
            print("game %d (%s): %d plies, %s" % (game, go, len(moves), end), flush=True)
        brelvin.send("quit")
        _, status, err = brelvin.finish()
        assert status == 0 and err == b"", (status, err)
    finally:
        reports = Engine.kill_all()
    assert not reports, "sanitizer report:\n" + "\n".join(reports)
    print("all moves legal")
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main())
    except AssertionError as ex:
        print("FAIL", ex)
        sys.exit(1)
