#!/usr/bin/env python3
"""brelvin plays a few games against itself through the protocol; every move it
announces is checked against the legal moves that an independent program (Debian's
stockfish, "go perft 1") lists for the same game. Skipped (exit 77) without stockfish."""
import os
import re
import shutil
import sys

from uci_driver import Engine

SKIP = 77
MAX_PLIES = 70
REFERENCE = "/usr/games/stockfish"


def find_reference():
    if os.access(REFERENCE, os.X_OK):
        return REFERENCE
    return shutil.which("stockfish")


def legal_moves(ref, moves):
    ref.send("position startpos moves " + " ".join(moves) if moves else "position startpos", "go perft 1")
    lines = ref.until_prefix("Nodes searched")
    found = set()
    for line in lines:
        m = re.fullmatch(r"([a-h][1-8][a-h][1-8][nbrq]?): 1", line.strip())
        if m:
            found.add(m.group(1))
    return found


def play(brelvin, ref, game, go):
    moves = []
    brelvin.send("ucinewgame")
    while len(moves) < MAX_PLIES:
        legal = legal_moves(ref, moves)
        brelvin.send("position startpos moves " + " ".join(moves) if moves else "position startpos", go)
        lines = brelvin.until_prefix("bestmove")
        words = lines[-1].split()
        move = words[1]
        if not legal:
            assert move == "0000", "game %d: %s announced with no legal move after %s" % (game, move, moves)
            return moves, "no legal move"
        assert move in legal, "game %d: illegal %s after %s (legal: %s)" % (game, move, moves, sorted(legal))
        if len(words) >= 4:
            assert words[2] == "ponder", lines[-1]
            assert words[3] in legal_moves(ref, moves + [move]), "game %d: illegal ponder %s" % (game, lines[-1])
        moves.append(move)
    return moves, "ply limit"


def main():
    path = find_reference()
    if not path:
        print("stockfish not installed: legality reference missing, test skipped")
        return SKIP
    brelvin = Engine(sys.argv[1])
    ref = Engine(path)
    try:
        ref.send("uci")
        ref.until(lambda l: l == "uciok")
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
