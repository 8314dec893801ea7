"""A brelvin process driven through its UCI protocol, one request at a time."""
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from uci_pipe import UciPipe  # noqa: E402


class UciEngine(UciPipe):
    def __init__(self, path, options=()):
        super().__init__(path, stderr=subprocess.DEVNULL)
        for name, value in options:
            self.set_option(name, value)
        self.sync()

    def sync(self):
        self.send("isready")
        self.read_until("readyok")

    def set_option(self, name, value):
        self.send(f"setoption name {name} value {value}")

    def new_game(self):
        self.send("ucinewgame")
        self.sync()

    def set_position(self, moves):
        self.send("position startpos" + (" moves " + " ".join(moves) if moves else ""))

    def fen(self):
        """FEN of the position last set, from the "d" printout."""
        self.send("d")
        for line in self.read_until("book:"):
            if line.count("/") == 7 and len(line.split()) == 6:
                return line
        raise RuntimeError("no FEN in board printout")

    def go(self, depth):
        """Searches the current position; returns (bestmove, score, book) where score is
        ("cp", n) or ("mate", n) from the mover's view, or None when no line was reported."""
        self.send(f"go depth {depth}")
        lines = self.read_until("bestmove")
        best = lines[-1].split()[1]
        score, book = None, False
        for line in lines[:-1]:
            words = line.split()
            if line.startswith("info string book move"):
                book = True
            if "score" in words:
                i = words.index("score")
                score = (words[i + 1], int(words[i + 2]))
        return best, score, book

    def legal_moves(self):
        """Legal moves of the current position with their depth-1 scores, best first."""
        self.set_option("OwnBook", "false")
        self.set_option("MultiPV", "500")
        self.send("go depth 1")
        moves = []
        for line in self.read_until("bestmove")[:-1]:
            words = line.split()
            if "multipv" in words and "pv" in words:
                i = words.index("score")
                value = int(words[i + 2])
                if words[i + 1] == "mate":
                    value = 100000 if value > 0 else -100000
                moves.append((words[words.index("pv") + 1], value))
        self.set_option("MultiPV", "1")
        return moves
