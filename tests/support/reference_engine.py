"""An independent program, Debian's stockfish, as the legality reference of the
self-play tests: the legal moves of a position ("go perft 1") and its FEN ("d")."""
import os
import re
import shutil
import sys

from uci_driver import Engine

# CTest's SKIP_RETURN_CODE of the tests that need the reference.
SKIP = 77
STOCKFISH = "/usr/games/stockfish"
PERFT_LINE = re.compile(r"([a-h][1-8][a-h][1-8][nbrq]?): 1")


def position_command(start, moves):
    """start is "position startpos" or "position fen ..."; moves a list of UCI moves."""
    return start + " moves " + " ".join(moves) if moves else start


def find_stockfish():
    if os.access(STOCKFISH, os.X_OK):
        return STOCKFISH
    return shutil.which("stockfish")


class Reference:
    def __init__(self, path):
        self.engine = Engine(path)
        self.engine.send("uci")
        self.engine.until(lambda l: l == "uciok")

    def legal_moves(self, position):
        """The set of legal moves after a "position ..." command."""
        self.engine.send(position, "go perft 1")
        lines = self.engine.until_prefix("Nodes searched")
        return {m.group(1) for m in (PERFT_LINE.fullmatch(l.strip()) for l in lines) if m}

    def fen(self, position):
        """The FEN words of the position a "position ..." command sets up."""
        self.engine.send(position, "d")
        lines = self.engine.until_prefix("Checkers")
        return next(l for l in lines if l.startswith("Fen: "))[5:].split()

    def quit(self):
        self.engine.send("quit")
        return self.engine.finish()


def start_reference_or_skip():
    """The running reference; without stockfish the test ends here with the skip code."""
    path = find_stockfish()
    if not path:
        print("stockfish not installed: legality reference missing, test skipped")
        sys.exit(SKIP)
    return Reference(path)
