#!/usr/bin/env python3
"""brelvin plays the first moves of a game from its built-in book over UCI.

Run in a fresh temporary directory, so that no data/opening_books is within reach
and the built-in image must be used. Usage: book_transcript.py <path to brelvin>
"""
import os
import re
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from uci_driver import Engine  # noqa: E402

TIMEOUT = 30.0
BOOK_LINE = "book: embedded (soviet_masters.bin)  (180358 entries)"
BOOK_INFO = re.compile(r"^info string book move \(weight ([1-9][0-9]*)\)$")
PLIES = 6


def read_until(engine, pred, what):
    try:
        return engine.until(pred, TIMEOUT)
    except AssertionError as ex:
        fail(f"{ex} (waiting for {what})")


def quit_engine(engine):
    engine.send("quit")
    _, rc, err = engine.finish(TIMEOUT)
    if rc != 0:
        fail(f"exit status {rc}, stderr: {err.decode('utf-8', 'replace')}")


def fail(msg):
    print("FAIL:", msg)
    sys.exit(1)


def fen_of(engine):
    engine.send("d")
    out = read_until(engine, lambda l: l.startswith("book:"), "the book line of 'd'")
    fens = [l for l in out if re.match(r"^[1-8pnbrqkPNBRQK]+(/[1-8pnbrqkPNBRQK]+){7} [wb] ", l)]
    if len(fens) != 1:
        fail(f"no FEN in 'd' output: {out}")
    return fens[0], out[-1]


def play_book_game(exe, cwd):
    """Asks for PLIES book moves from the start; returns them."""
    e = Engine(exe, cwd=cwd)
    e.send("uci")
    read_until(e, lambda l: l == "uciok", "uciok")
    e.send("isready")
    read_until(e, lambda l: l == "readyok", "readyok")

    _, book_line = fen_of(e)
    if book_line != BOOK_LINE:
        fail(f"book line {book_line!r}, expected {BOOK_LINE!r}")

    moves = []
    for ply in range(PLIES):
        e.send("position startpos" + (" moves " + " ".join(moves) if moves else ""))
        fen, _ = fen_of(e)
        side = fen.split()[1]
        if side != ("w" if ply % 2 == 0 else "b"):
            fail(f"book move list {moves} was not accepted: {fen}")
        e.send("go wtime 60000 btime 60000 winc 1000 binc 1000")
        out = read_until(e, lambda l: l.startswith("bestmove"), "bestmove")
        if len(out) != 2 or not BOOK_INFO.match(out[0]):
            fail(f"ply {ply}: expected a book info line then bestmove, got {out}")
        best = out[1].split()
        if len(best) != 2 or not re.fullmatch(r"[a-h][1-8][a-h][1-8][nbrq]?", best[1]):
            fail(f"ply {ply}: malformed bestmove line {out[1]!r}")
        moves.append(best[1])

    # With OwnBook off the same position is searched instead.
    e.send("setoption name OwnBook value false")
    e.send("position startpos")
    e.send("go depth 2")
    out = read_until(e, lambda l: l.startswith("bestmove"), "bestmove without book")
    if any(l.startswith("info string book") for l in out) or not any(l.startswith("info depth") for l in out):
        fail(f"OwnBook false still answered from the book: {out}")
    quit_engine(e)
    return moves


def main():
    exe = os.path.abspath(sys.argv[1])
    with tempfile.TemporaryDirectory() as tmp:
        cwd = os.path.join(tmp, "a", "b", "c", "d", "e", "f")
        os.makedirs(cwd)
        try:
            first = play_book_game(exe, cwd)
            # Same seed, same commands: the same book moves.
            second = play_book_game(exe, cwd)
        finally:
            Engine.kill_all()
    if first != second:
        fail(f"two runs drew different book moves: {first} vs {second}")
    print("book moves:", " ".join(first))


if __name__ == "__main__":
    main()
