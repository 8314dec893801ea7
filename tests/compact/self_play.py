#!/usr/bin/env python3
"""Complete self-play games of calvren through its UCI loop, every move checked for
legality by an independent engine (stockfish "go perft 1"). Exit 77 without stockfish."""
import os
import subprocess
import sys

EXE = sys.argv[1]
STOCKFISH = "/usr/games/stockfish"
if not os.access(STOCKFISH, os.X_OK):
    print("stockfish not installed: skipping")
    sys.exit(77)


class Uci:
    def __init__(self, args):
        self.p = subprocess.Popen(args, stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True, bufsize=1)

    def send(self, line):
        self.p.stdin.write(line + "\n")
        self.p.stdin.flush()

    def read_until(self, prefix):
        lines = []
        while True:
            line = self.p.stdout.readline()
            if not line:
                raise RuntimeError("engine ended early; last lines %r" % lines[-5:])
            line = line.rstrip("\n")
            lines.append(line)
            if line.startswith(prefix):
                return lines

    def close(self):
        self.send("quit")
        self.p.stdin.close()
        return self.p.wait(timeout=60)


def legal_moves(reference, position):
    reference.send(position)
    reference.send("go perft 1")
    lines = reference.read_until("Nodes searched")
    return {l.split(":")[0] for l in lines if ":" in l and not l.startswith("Nodes")}


def board_state(reference):
    """The reference's FEN of its current position: (position key, half-move clock)."""
    reference.send("d")
    lines = reference.read_until("Checkers")
    fen = next(l for l in lines if l.startswith("Fen: "))[5:].split()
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
        position = start + (" moves " + " ".join(moves) if moves else "")
        engine.send(position)
        engine.send(go)
        lines = engine.read_until("bestmove ")
        best = lines[-1].split()[1]
        legal = legal_moves(reference, position)
        if not legal:
            if best != "0000":
                return "%s: game over but calvren played %s" % (position, best), ""
            return None, "no legal move after %d plies" % len(moves)
        if best not in legal:
            return "%s: illegal move %s (legal: %s)" % (position, best, " ".join(sorted(legal))), ""
        moves.append(best)
        reference.send(start + " moves " + " ".join(moves))
        key, halfmoves = board_state(reference)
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

engine = Uci([EXE])
reference = Uci([STOCKFISH])
failures = []
for start, go, options, plies in GAMES:
    error, result = play(engine, reference, start, go, options, plies)
    if error:
        failures.append(error)
    else:
        print("%s, %s: %s" % (start, go, result))
if engine.close() != 0:
    failures.append("calvren exit status not 0")
reference.close()
if failures:
    print("\n".join(failures))
    sys.exit(1)
print("%d self-play games, every move legal" % len(GAMES))
