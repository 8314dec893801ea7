#!/usr/bin/env python3
"""Transcripts of calvren's command-line modes: exact output for known cases, the
refusals of bad arguments, and the fall-back to the UCI loop."""
import re
import subprocess
import sys

EXE = sys.argv[1]
START = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"
failures = []


def run(args, stdin=""):
    p = subprocess.run([EXE] + args, input=stdin, capture_output=True, text=True, timeout=120)
    if p.returncode != 0:
        failures.append("%s: exit status %d" % (args, p.returncode))
    return p.stdout, p.stderr


def expect(args, stdout, stderr=None, stdin=""):
    out, err = run(args, stdin)
    if out != stdout:
        failures.append("%s:\n  want %r\n  got  %r" % (args, stdout, out))
    if stderr is not None and err != stderr:
        failures.append("%s (stderr):\n  want %r\n  got  %r" % (args, stderr, err))


START_MOVES = ("genm count=20 moves: 01-22 01-20 06-27 06-25 10-20 10-30 11-21 11-31 12-22 12-32 13-23 13-33 "
               "14-24 14-34 15-25 15-35 16-26 16-36 17-27 17-37\n")

# Move generation
expect(["gcount"], START_MOVES)
expect(["gcount", START], START_MOVES)
expect(["gcount", "4k3/8/8/8/8/8/8/4K3 b - - 0 1"], "genm count=5 moves: 74-64 74-75 74-73 74-63 74-65\n")

# Perft, including depths that count nothing
expect(["perft", "3"], "perft(3) = 8902\n")
expect(["perft", "0"], "perft(0) = 1\n")
expect(["perft", "2", "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1"], "perft(2) = 2039\n")
expect(["perft", "-1"], "perft(-1) = 0\n")
expect(["perft", "-2147483648"], "perft(-2147483648) = 0\n")
expect(["perft", "999"], "perft(999) = 0\n")
expect(["perft", "x"], "perft(0) = 1\n")

# Evaluation
expect(["eval", START], "eval stm 10 white 10\n")
expect(["eval", START.replace(" w ", " b ")], "eval stm 10 white -10\n")
expect(["eval", "4k3/8/8/8/8/8/8/3QK3 b - - 0 1"], "eval stm -1138 white 1138\n")

# King rings
expect(["ksdiag", START], "WK@04 ring black-attacks:  count=0\nBK@74 ring white-attacks:  count=0\n")
expect(["ksdiag", "4k3/8/8/8/8/8/3q4/4K3 w - - 0 1"],
       "WK@04 ring black-attacks: 04 14 03 15  count=4\nBK@74 ring white-attacks:  count=0\n")
expect(["ksdiag", "8/8/8/8/8/8/8/4K3 w - - 0 1"],
       "WK@04 ring black-attacks:  count=0\nBK@ffffffff ring white-attacks:  count=0\n")
expect(["ksdiag", "8/8/8/8/8/8/R7/4K3 w - - 0 1"],
       "WK@04 ring black-attacks:  count=0\nBK@ffffffff ring white-attacks: 00  count=1\n")

# Static exchange; squares off the board are refused without output
KNIGHT_TRADE = "4k3/8/2p5/3n4/4P3/8/8/4K3 w - - 0 1"
expect(["see", KNIGHT_TRADE, "e4", "d5"], "see 34->43 = 220\n")
expect(["seehex", KNIGHT_TRADE, "34", "43"], "220\n")
expect(["seehex", KNIGHT_TRADE, "0x34", "0x43"], "220\n")
expect(["seehex", KNIGHT_TRADE, "134", "143"], "220\n")  # low 8 bits
expect(["see", "4k3/8/8/4p3/8/5N2/8/4K3 w - - 0 1", "f3", "d4"], "see 25->33 = -320\n")
expect(["see", KNIGHT_TRADE, "e9", "d5"], "")
expect(["see", KNIGHT_TRADE, "i4", "d5"], "")
expect(["see", KNIGHT_TRADE, "", "d5"], "")
expect(["seehex", KNIGHT_TRADE, "38", "43"], "")
expect(["seehex", KNIGHT_TRADE, "88", "zz"], "")

# Fixed-depth searches
expect(["go", "id", "0"], "info depth 0 score cp 0 nodes 0 qnodes 0 capnodes 0 maxply 0 seecalls 0 seepruned 0\n"
       "bestmove 0000\n", "")
expect(["go", "depth", "2", "7k/5Q2/6K1/8/8/8/8/8 b - - 0 1"],
       "info depth 2 score cp -32001 nodes 1 qnodes 0 capnodes 0 maxply 0 seecalls 0 seepruned 0\nbestmove 0000\n",
       "ksrate calls=0 open=0 openrate=0.0%\n")
SEARCH_LINE = re.compile(r"info depth (-?\d+) score cp (-?\d+) nodes (\d+) qnodes (\d+) capnodes (\d+) maxply (\d+) "
                         r"seecalls 0 seepruned 0\nbestmove (\S+)\n$")
for args, depth in ((["go", "depth", "3"], 3), (["go", "id", "3"], 3), (["go", "depth", "0"], 0),
                    (["go", "depth", "-5"], -5), (["go", "depth", "9", "6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1"], 7)):
    out, _ = run(args)
    m = SEARCH_LINE.match(out)
    if not m or int(m.group(1)) != depth:
        failures.append("%s: unexpected report %r" % (args, out))
        continue
    if args[2] == "9" and (m.group(7) != "a1a8" or int(m.group(2)) != 29999):
        failures.append("%s: expected mate in one a1a8, got %r" % (args, out))
# Low depths are reported as read, however low: from -5 down every reply is only evaluated, so the
# searches match apart from the depth; words beyond 32 bits read as the nearest 32-bit value, and
# the lowest one must not overflow the depth handed to the replies.
SHALLOW = ("info depth %s score cp 40 nodes 41 qnodes 20 capnodes 0 maxply 1 seecalls 0 seepruned 0\n"
           "bestmove g1f3\n")
NOTHING = "info depth %s score cp 0 nodes 0 qnodes 0 capnodes 0 maxply 0 seecalls 0 seepruned 0\nbestmove 0000\n"
KSRATE = "ksrate calls=0 open=0 openrate=0.0%\n"
for word, printed in (("-5", "-5"), ("-1000", "-1000"), ("-1001", "-1001"), ("-12abc", "-12"),
                      ("-2147483647", "-2147483647"), ("-2147483648", "-2147483648"),
                      ("-2147483649", "-2147483648"), ("-99999999999999999999999", "-2147483648")):
    expect(["go", "depth", word], SHALLOW % printed, KSRATE)
    expect(["go", "id", word], NOTHING % printed, "")
    expect(["go", "depth", word, START], SHALLOW % printed, KSRATE)
for word in ("8", "2147483647", "2147483648", "99999999999999999999999"):
    expect(["go", "id", word], run(["go", "id", "7"])[0], "")
out, err = run(["go", "id", "4", "6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1"])
if "score cp 29999" not in out or "bestmove a1a8" not in out or err != "":
    failures.append("go id 4: %r %r" % (out, err))

# Anything else runs the UCI loop
for args in (["perft"], ["see", KNIGHT_TRADE, "e4"], ["go", "depth"], ["go", "fast", "3"], ["bogus"], []):
    expect(args, "readyok\n", stdin="isready\nquit\n")

if failures:
    print("\n".join(failures))
    sys.exit(1)
print("all mode transcripts match")
