#!/usr/bin/env python3
"""Transcript of brelvin's "perft" command: the suite, the divide format, FEN given
as six words or as one, odd depth words, and malformed input."""
import re
import subprocess
import sys

BRELVIN = sys.argv[1]
failures = []


def run(*args, timeout=1200):
    p = subprocess.run([BRELVIN, *args], capture_output=True, text=True, timeout=timeout)
    return p.returncode, p.stdout, p.stderr


def check(cond, what):
    if not cond:
        failures.append(what)
        print("FAIL:", what)


KIWI = "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1"

# Divide at depth 2 from the start: 20 lines of 20 in generation order, a blank line, the total.
code, out, err = run("perft", "2")
lines = out.split("\n")
check(code == 0 and err == "", "divide exits 0 and writes nothing to stderr")
check(lines[0] == "a2a3: 20" and lines[19] == "g1h3: 20", "divide lists moves in generation order")
check(lines[20:] == ["", "total: 400", ""], "divide ends with a blank line and the total")

# Depth 1, 0, negative and non-numeric depth words all list every legal move with 1.
for word in ["1", "0", "-4", "abc"]:
    code, out, _ = run("perft", word)
    check(code == 0 and out.endswith("\ntotal: 20\n") and out.count(": 1\n") == 20, f"depth word {word!r}")

# A FEN as six words equals the same FEN as one word.
code6, out6, _ = run("perft", "3", *KIWI.split())
code1, out1, _ = run("perft", "3", KIWI)
check(code6 == 0 and out6 == out1 and out1.endswith("\ntotal: 97862\n"), "FEN as six words or one")
check(re.search(r"^e1g1: \d+$", out1, re.M) is not None, "castling printed as the king's move")

# Checkmate: only the blank line and total 0.
code, out, _ = run("perft", "3", "7k/6Q1/6K1/8/8/8/8/8 b - - 0 1")
check(code == 0 and out == "\ntotal: 0\n", "no legal moves")

# Malformed FENs: the error text on stderr, a non-zero status, no crash.
for fen, prefix in [("rnbqkbnr/pppppppp", "bad FEN: "), ("rnbqkbnr/ppppxppp/8/8/8/8/PPPPPPPP/RNBQKBNR w - - 0 1",
                                                        "bad FEN placement: ")]:
    code, out, err = run("perft", "2", fen)
    check(code not in (0, 1) and code > 0, f"malformed FEN exit status ({code})")
    check(err.strip() == prefix + fen, f"malformed FEN message: {err!r}")

# A depth beyond the limit is refused instead of exhausting the state stack.
code, out, err = run("perft", "5000")
check(code > 1 and "depth" in err and out == "", "huge depth refused")

# Odd but accepted FENs: pawns on the edge ranks, a missing king, a bogus en-passant square.
for fen in ["P6k/8/8/8/8/8/8/p6K w - - 0 1", "8/8/8/8/8/8/8/R3K2R w KQ - 0 1", "4k3/8/8/8/8/8/8/3PK3 w - e2 0 1"]:
    code, out, err = run("perft", "3", fen)
    check(code == 0 and "total: " in out and err == "", f"odd FEN {fen}")

# The suite: 22 cases, all OK, exit 0.
code, out, err = run("perft")
rows = [l for l in out.split("\n") if re.match(r"^.{22} depth \d+  [ \d]{14}  (OK |FAIL)", l)]
check(code == 0, "suite exit status 0")
check(len(rows) == 22 and all("  OK    " in r for r in rows), "22 suite lines tagged OK")
check("(expected" not in out, "no expected-count text")
check(re.search(r"\nperft: 22 passed, 0 failed   862026108 nodes in \d+\.\d\ds \(\d+\.\d Mnps\)\n$", out) is not None,
      "suite summary line")
check(rows and rows[0].startswith("startpos               depth 6       119060324  OK "), "first suite line layout")

if failures:
    print(f"{len(failures)} check(s) failed")
    sys.exit(1)
print("perft command transcript passed")
