#!/usr/bin/env python3
"""UCI sessions with calvren through a pipe: the handshake, book moves, searches with
their info lines, positions without legal moves, and input that must not hurt it."""
import re
import subprocess
import sys

EXE = sys.argv[1]
failures = []
INFO = re.compile(r"info depth (\d+) score (cp|mate) (-?\d+) nodes (\d+) time (\d+) nps (\d+) pv ?(.*)$")


def session(commands):
    p = subprocess.run([EXE], input="".join(c + "\n" for c in commands), capture_output=True, text=True,
                       timeout=300)
    if p.returncode != 0:
        failures.append("session %r: exit status %d" % (commands[:3], p.returncode))
    if p.stderr:
        failures.append("session %r: wrote to stderr: %r" % (commands[:3], p.stderr))
    return p.stdout.splitlines()


def check(name, condition, detail):
    if not condition:
        failures.append("%s: %s" % (name, detail))


# Handshake
lines = session(["uci", "isready", "quit", "isready"])
check("handshake", len(lines) == 5, lines)
check("handshake", lines[0].startswith("id name Orvandel Calvren Mirel (") and lines[0].endswith(")"), lines)
check("handshake", lines[1].startswith("id author "), lines)
check("handshake", lines[2:] == ["option name OwnBook type check default true", "uciok", "readyok"], lines)

# Book: the first move of a game is d2d4; the generator restarts with "ucinewgame"
book = ["info depth 0 score cp 0 nodes 0 time 0 pv d2d4 (book)", "bestmove d2d4"]
lines = session(["position startpos", "go", "ucinewgame", "position startpos", "go wtime 1000 btime 1000"])
check("book", lines == book + book, lines)
lines = session(["position startpos moves e2e4 e7e5", "go depth 1"])
check("book reply", len(lines) == 2 and lines[0].endswith("(book)") and lines[1].startswith("bestmove "), lines)

# No book: from FEN (even of the start position), after leaving the tree, or switched off
for name, cmds in (
        ("fen start", ["position fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "go depth 2"]),
        ("out of tree", ["position startpos moves a2a3", "go depth 2"]),
        ("own book off", ["setoption name OwnBook value false", "position startpos", "go depth 2"])):
    lines = session(cmds)
    check(name, len(lines) == 3 and all(INFO.match(l) for l in lines[:2]), lines)
    check(name, [int(INFO.match(l).group(1)) for l in lines[:2]] == [1, 2], lines)
    check(name, lines[-1].startswith("bestmove ") and lines[-1] != "bestmove 0000", lines)

# Search lines: one per depth, the pv starts with the best move, mate scores in moves
lines = session(["position fen 6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1", "go depth 3"])
check("mate in one", lines[-1] == "bestmove a1a8", lines)
m = INFO.match(lines[1]) if len(lines) > 1 else None
check("mate in one", m is not None and m.group(2) == "mate" and m.group(3) == "1" and m.group(7) == "a1a8", lines)
lines = session(["position fen 2r3k1/8/8/8/P7/8/1r6/7K w - - 0 1", "go depth 3"])
check("mated next move", any(INFO.match(l) and INFO.match(l).group(2) == "mate" and INFO.match(l).group(3) == "-1"
                             for l in lines), lines)
lines = session(["position startpos moves e2e4", "setoption name OwnBook value false", "go depth 4"])
infos = [INFO.match(l) for l in lines[:-1]]
check("depth 4", len(lines) == 5 and all(infos), lines)
if all(infos) and infos:
    check("depth 4", [int(i.group(1)) for i in infos] == [1, 2, 3, 4], lines)
    check("depth 4", all(len(i.group(7).split()) <= int(i.group(1)) for i in infos), lines)
    check("depth 4", lines[-1] == "bestmove " + infos[-1].group(7).split()[0], lines)
    nodes = [int(i.group(4)) for i in infos]
    check("depth 4", nodes == sorted(nodes), lines)

# Positions without a legal move: bestmove 0000; a stalemate reports a draw, a mate mate 0
lines = session(["position fen 7k/5Q2/6K1/8/8/8/8/8 b - - 0 1", "go depth 2"])
check("stalemate", lines[-1] == "bestmove 0000" and all(" score cp 0 " in l for l in lines[:-1]), lines)
lines = session(["position fen 7k/6Q1/6K1/8/8/8/8/8 b - - 0 1", "go movetime 50"])
check("checkmate", lines[-1] == "bestmove 0000" and all(" score mate 0 " in l for l in lines[:-1]), lines)

# Clocks: a tiny budget still answers with a move after at least one finished depth
lines = session(["setoption name OwnBook value false", "position startpos", "go wtime 100 btime 100",
                 "go btime 300 wtime 20 winc 0", "go movetime 1"])
best = [l for l in lines if l.startswith("bestmove ")]
check("clocks", len(best) == 3 and all(b != "bestmove 0000" for b in best), lines)

# A root move back to a position of the game scores exactly 0, whatever the search below it
# finds: a queen and a rook down, Black takes it at every depth; with no history to go back to,
# the same position reports the loss
LOSING = "position fen k7/8/8/8/8/8/8/3QK2R b - - 0 1"
lines = session(["setoption name OwnBook value false", LOSING + " moves a8b8 e1e2 b8a8 e2e1", "go depth 3",
                 LOSING, "go depth 3"])
infos = [INFO.match(l) for l in lines]
check("repetition", len(lines) == 8 and all(infos[:3]) and all(infos[4:7]), lines)
if len(lines) == 8 and all(infos[:3]) and all(infos[4:7]):
    check("repetition", [(i.group(2), i.group(3), i.group(7).split()[0]) for i in infos[:3]] == [("cp", "0", "a8b8")] * 3,
          lines[:4])
    check("repetition", lines[3] == "bestmove a8b8", lines[:4])
    check("no repetition", all(i.group(2) == "cp" and int(i.group(3)) < -1500 for i in infos[4:7]), lines[4:])
    check("no repetition", lines[7] != "bestmove a8b8", lines[4:])

# Bad input: long lines and FEN text, odd words; the engine keeps answering
junk = ["position fen " + "8" * 3000 + " w - - 0 1 moves e2e4",
        "position startpos moves " + " ".join(["g1f3 g8f6 f3g1 f6g8"] * 400),
        "go depth", "go movetime abc", "go wtime -5 btime -5 depth 1",
        "setoption name", "setoption", "position fen", "position startpos moves e2", "x" * 20000,
        "isready",
        "position fen 8/8/8/8/8/8/8/8 w - - 0 1", "go depth 2",
        "position fen KKKKKKKK/QQQQQQQQ/kkkkkkkk/qqqqqqqq/8/8/8/8 w - - 0 1", "go depth 2",
        "ucinewgame", "isready"]
lines = session(junk)
check("bad input", lines[-1] == "readyok", lines[-5:])
check("bad input", "bestmove 0000" in lines, lines[-8:])

if failures:
    print("\n".join(str(f) for f in failures))
    sys.exit(1)
print("all UCI transcripts match")
