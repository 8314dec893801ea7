#!/usr/bin/env python3
"""Command-line transcripts of brelvin's "eval", "evalbatch" and "evalbench" tools.

Usage: eval_tools_transcript.py <path to brelvin>
Checks output formats, labels and exact values where they are fixed; never timings.
"""
import re
import subprocess
import sys

BRELVIN = sys.argv[1]
START_FEN = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"
failures = []


def run(args, stdin=""):
    return subprocess.run([BRELVIN] + args, input=stdin, capture_output=True, text=True, timeout=120)


def check(cond, message):
    if not cond:
        failures.append(message)


# ---- eval ----------------------------------------------------------------

EVAL_LABELS = [
    "fen           ", "mat           ", "pst_mg        ", "pst_eg        ", "ph_mat        ",
    "evaluate_fast ", "insufficient  ", "kd_white      ", "kd_black      ", "pp_white      ",
    "pp_black      ", "dev_white     ", "dev_black     ", "doubled    W/B ", "isolated   W/B ",
    "backward   W/B ", "outposts   W/B ", "rooks      W/B ", "bishoppair W/B ", "minorcentr W/B ",
    "kingpasser     ", "mobility   W/B ", "kingsafety W/B ", "kingattack W/B ", "pawnstruct2    ",
    "passedfiles W/B ", "backrank   W/B ", "passers2   W/B ", "rookqueen  W/B ", "drawmul    W/B ",
    "extras total   ", "knowledge     ", "evaluate_leaf ",
]


def eval_lines(args):
    r = run(["eval"] + args)
    check(r.returncode == 0, f"eval {args}: exit status {r.returncode}")
    check(r.stderr == "", f"eval {args}: wrote to stderr: {r.stderr!r}")
    lines = r.stdout.split("\n")
    check(lines[-1] == "", f"eval {args}: output does not end with a line end")
    lines = lines[:-1]
    check(len(lines) == len(EVAL_LABELS), f"eval {args}: {len(lines)} lines, want {len(EVAL_LABELS)}")
    for line, label in zip(lines, EVAL_LABELS):
        check(line.startswith(label), f"eval {args}: line {line!r} should start with {label!r}")
    return {label.strip(): line[len(label):] for line, label in zip(lines, EVAL_LABELS)}


start = eval_lines([])
expected_start = {
    "fen": START_FEN, "mat": "0", "pst_mg": "0", "pst_eg": "0", "ph_mat": "6766",
    "evaluate_fast": "0", "insufficient": "false", "kd_white": "0", "kd_black": "0",
    "pp_white": "0", "pp_black": "0", "dev_white": "-48", "dev_black": "-48",
    "doubled    W/B": "0 / 0", "bishoppair W/B": "30 / 30", "passedfiles W/B": "0x00 / 0x00",
    "drawmul    W/B": "16/16 / 16/16",
}
for key, want in expected_start.items():
    check(start.get(key) == want, f"eval start: {key} is {start.get(key)!r}, want {want!r}")

check(re.fullmatch(r"-?\d+,-?\d+ / -?\d+,-?\d+", start["mobility   W/B"]) is not None,
      f"eval: mobility line format {start['mobility   W/B']!r}")
check(re.fullmatch(r"\d / \d   singlefile W/B -?\d / -?\d", start["backrank   W/B"]) is not None,
      f"eval: backrank line format {start['backrank   W/B']!r}")

# Six FEN words and one quoted word give the same printout; the FEN is written back.
six = eval_lines("r1bqkbnr/pppp1ppp/2n5/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R b KQkq - 4 4".split())
one = eval_lines(["r1bqkbnr/pppp1ppp/2n5/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R b KQkq - 4 4"])
check(six == one, "eval: six FEN words and one quoted FEN differ")
short = eval_lines(["4k3/8/8/8/8/8/8/4K3", "w"])
check(short["fen"] == "4k3/8/8/8/8/8/8/4K3 w - - 0 1", f"eval: fen written back {short['fen']!r}")
check(short["insufficient"] == "true", "eval: bare kings should be insufficient")

# Black to move: the leaf is fast minus knowledge.
leaf_b = int(six["evaluate_fast"]) - int(six["knowledge"])
check(int(six["evaluate_leaf"]) == leaf_b, "eval: leaf with Black to move is not fast - knowledge")

# Three White pawns on one file and two on another: -30 and -15.
doubled = eval_lines(["4k3/8/8/P7/P7/P6P/7P/4K3 w - - 0 1"])
check(doubled["doubled    W/B"] == "-45 / 0", f"eval: doubled line {doubled['doubled    W/B']!r}")

# Blends computed in plain double arithmetic: a build that fuses a multiply and an add in
# the phase blend truncates these one lower (-72, 87, -1630).
blended = eval_lines("1k6/1q6/8/2P2P2/p1P1B2N/P2Q4/3K1P2/4R3 b - - 4 34".split())
for key, want in (("extras total", "-71"), ("knowledge", "88"), ("evaluate_leaf", "-1631")):
    check(blended.get(key) == want, f"eval blend: {key} is {blended.get(key)!r}, want {want!r}")

# Malformed FEN: the error on stderr, nothing on stdout, non-zero status.
for bad in (["xyz", "w"], ["8/8/8/8/8/8/8/8"], ["9P/8", "w"]):
    r = run(["eval"] + bad)
    check(r.returncode != 0, f"eval {bad}: exit status 0 for a malformed FEN")
    check(r.stdout == "", f"eval {bad}: printed {r.stdout!r}")
    check(r.stderr.startswith("bad FEN"), f"eval {bad}: stderr {r.stderr!r}")
    check(" ".join(bad) in r.stderr, f"eval {bad}: stderr lacks the FEN text")

# ---- evalbatch -----------------------------------------------------------

r = run(["evalbatch"], "")
check(r.returncode == 0 and r.stdout == "", f"evalbatch with empty input: {r.returncode} {r.stdout!r}")

batch_input = (
    START_FEN + "\n"
    "\n"
    "not a fen\n"
    "   \n"
    "8/5k2/8/8/3p4/3P4/5K2/8 b - - 0 1\r\n"
    + START_FEN + "\n"
    "4k3/8/8/8/8/8/8/3NK3 w - - 0 1"          # last line without a line end
)
r = run(["evalbatch", "ignored", "words"], batch_input)
check(r.returncode == 0, f"evalbatch: exit status {r.returncode}")
check(r.stderr == "", f"evalbatch: stderr {r.stderr!r}")
out = r.stdout.split("\n")
check(out[-1] == "", "evalbatch: output does not end with a line end")
out = out[:-1]
check(len(out) == 6, f"evalbatch: {len(out)} output lines, want 6: {out!r}")
if len(out) == 6:
    check(out[1] == "ERROR", f"evalbatch: malformed line answered {out[1]!r}")
    check(out[2] == "ERROR", f"evalbatch: a line of blanks answered {out[2]!r}")
    check(out[0] == "0\t0\t0\t0\t0\t-48\t-48\t0\t0", f"evalbatch: start position {out[0]!r}")
    check(out[4] == out[0], "evalbatch: the start position after errors answers differently")
    sides = [None, None, None, "b", None, "w"]
    for i in (0, 3, 4, 5):
        fields = out[i].split("\t")
        check(len(fields) == 9 and all(re.fullmatch(r"-?\d+", f) for f in fields),
              f"evalbatch: line {out[i]!r} is not nine tab-separated integers")
        if len(fields) == 9:
            v = [int(f) for f in fields]
            leaf = v[0] - v[7] if sides[i] == "b" else v[0] + v[7]
            check(v[8] == leaf, f"evalbatch: leaf of {out[i]!r} should be {leaf}")

# ---- evalbench -----------------------------------------------------------

CONFIGS = ["baseline", "mobility", "trapped", "kingattack", "kingshelter", "kingsafety",
           "pawnstruct2", "passers2", "rookqueen", "drawmul", "all"]
COMPONENTS = ["evaluate_fast (mat+PST)", "king_danger x2", "passed_pawn_bonus x2",
              "development_score x2", "knowledge_term (all 3)", "evaluate (full)"]
NUM = r"\s*-?\d+\.\d\d"


def evalbench(args):
    r = run(["evalbench"] + args)
    check(r.returncode == 0, f"evalbench {args}: exit status {r.returncode}")
    check(r.stderr == "", f"evalbench {args}: stderr {r.stderr!r}")
    lines = r.stdout.split("\n")
    check(lines[-1] == "", f"evalbench {args}: output does not end with a line end")
    lines = lines[:-1]
    want = 1 + len(CONFIGS) + 2 + len(COMPONENTS) + 1
    check(len(lines) == want, f"evalbench {args}: {len(lines)} lines, want {want}")
    if len(lines) != want:
        return None
    check(lines[0] == "per-configuration cost, one process, round-robin best of 5:",
          f"evalbench: header {lines[0]!r}")
    for name, line in zip(CONFIGS, lines[1:12]):
        pattern = "  " + re.escape(f"{name:<12}") + " " + NUM + r" ns   " + r"[\s\d]\d*\.\d\dx baseline"
        check(re.fullmatch(pattern, line) is not None, f"evalbench: config line {line!r}")
    check(lines[1].endswith(" 1.00x baseline"), f"evalbench: baseline ratio {lines[1]!r}")
    check(lines[12] == "" and lines[13] == "component breakdown (ns per call):",
          f"evalbench: breakdown header {lines[12:14]!r}")
    for label, line in zip(COMPONENTS, lines[14:20]):
        pattern = "  " + re.escape(f"{label:<24}") + " " + NUM + " ns"
        check(re.fullmatch(pattern, line) is not None, f"evalbench: component line {line!r}")
    m = re.fullmatch(r"evals (\d+)  ns_per_eval (\d+\.\d\d)  checksum (-?\d+)", lines[20])
    check(m is not None, f"evalbench: last line {lines[20]!r}")
    return (int(m.group(1)), m.group(2), int(m.group(3)), lines) if m else None


first = evalbench(["5"])
second = evalbench(["5"])
if first and second:
    check(first[0] == 50, f"evalbench 5: {first[0]} evaluations, want 50")
    check(first[2] == second[2], "evalbench 5: checksum differs between runs")

with_all = evalbench(["7", "all"])
all_first = evalbench(["all", "7"])
defaults = evalbench(["7"])
if with_all and all_first and defaults:
    check(with_all[0] == 70, f"evalbench 7 all: {with_all[0]} evaluations")
    check(with_all[2] == all_first[2], "evalbench: word order changes the checksum")
    check(with_all[2] != defaults[2], "evalbench: 'all' does not change the overall timing's switches")

# No count: nothing runs, every time stays at its initial value, ratios are 1.00.
for args in (["0"], ["-5"], ["baseline"]):
    res = evalbench(args)
    if res:
        evals, ns, checksum, lines = res
        check(evals == 0 and checksum == 0, f"evalbench {args}: {evals} evals, checksum {checksum}")
        check(ns == "1000000000000000000.00", f"evalbench {args}: ns_per_eval {ns}")
        for line in lines[1:12]:
            check(line.endswith(" 1.00x baseline"), f"evalbench {args}: ratio in {line!r}")

if failures:
    print("\n".join(failures))
    sys.exit(1)
print("eval tool transcripts passed")
