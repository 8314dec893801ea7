#!/usr/bin/env python3
"""pst_tuner on a small fixture of self-play positions: malformed lines are counted
and skipped, the fit lowers the training error, the written tables keep the given
rows, bounds and zero rows, and two runs with one seed give identical output
whatever their thread counts."""
import os
import re
import subprocess
import sys
import tempfile

tuner, fixture = sys.argv[1], sys.argv[2]
failures = []


def check(name, ok):
    if not ok:
        failures.append(name)
        print("FAIL: " + name)


def run(*args):
    return subprocess.run([tuner, *args], capture_output=True, text=True, timeout=240)


def tables(source):
    """The two [7][64] tables of a written source, as flat lists."""
    out = []
    for name in ("learned_mg_table", "learned_eg_table"):
        body = source.split(name + "[7][64] = {", 1)[1].split("};", 1)[0]
        body = re.sub(r"//[^\n]*", "", body)
        values = [int(v) for v in re.findall(r"-?\d+", body)]
        out.append([0] * 64 + values)  # kind 0 is written as {}
    return out


GIVEN = [  # (table 0 mg / 1 eg, kind, rank index, values)
    (0, 1, 6, [37, 8, -38, 22, 10, 33, 6, -21]),
    (0, 1, 1, [0, 0, 0, -5, 0, 0, 0, 0]),
    (0, 6, 7, [0] * 8),
    (0, 6, 6, [0] * 8),
    (0, 6, 5, [0, 36, 0, 0, 0, 0, 30, 0]),
    (0, 6, 0, [-9, 0, 9, -8, 0, -14, 1, -4]),
    (1, 6, 7, [35, 22, 25, 17, 32, 12, 43, 36]),
    (1, 1, 6, [16, 22, 21, 21, 28, 24, 27, 11]),
]

with tempfile.TemporaryDirectory() as tmp:
    first_path, second_path = os.path.join(tmp, "a.cpp"), os.path.join(tmp, "b.cpp")
    args = ["--seed", "7", "--iterations", "60", "--validation", "20", "--l2", "1e-7"]
    # The thread count must not change anything.
    first = run(*args, "--threads", "1", "--write", first_path, fixture)
    second = run(*args, "--threads", "3", "--write", second_path, fixture)
    check("tuner exits 0", first.returncode == 0 and second.returncode == 0)
    check("malformed lines counted", "malformed 4" in first.stdout)
    check("same seed, same report", first.stdout.replace(first_path, "") == second.stdout.replace(second_path, ""))
    with open(first_path) as f1, open(second_path) as f2:
        source = f1.read()
        check("same seed, same tables", source == f2.read())

    errors = dict(re.findall(r"error (given rows only|learned) +train ([0-9.]+)", first.stdout))
    check("fit lowers the training error",
          len(errors) == 2 and float(errors["learned"]) < float(errors["given rows only"]))

    mg, eg = tables(source)
    check("shape 7 x 64", len(mg) == 448 and len(eg) == 448)
    for table, kind, rank, values in GIVEN:
        t = (mg, eg)[table]
        check(f"given row {table}/{kind}/{rank}", t[kind * 64 + rank * 8: kind * 64 + rank * 8 + 8] == values)
    for t in (mg, eg):
        check("bounds", all(-47 <= v <= 50 for v in t))
        check("kind 0 zero", t[:64] == [0] * 64)
        check("pawn ranks 1 and 8 zero", t[64:72] == [0] * 8 and t[120:128] == [0] * 8)

    other_seed = run("--seed", "8", "--iterations", "1", "--validation", "50", fixture)
    check("the seed picks the split", other_seed.returncode == 0 and
          re.search(r"validation \d+ positions", other_seed.stdout).group(0) !=
          re.search(r"validation \d+ positions", run("--seed", "7", "--iterations", "1", "--validation", "50",
                                                      fixture).stdout).group(0))

missing = run(os.path.join(tempfile.gettempdir(), "no-such-positions-file.txt"))
check("unreadable input fails", missing.returncode == 1)
check("no input is a usage error", run().returncode == 2)
check("unknown flag is a usage error", run("--bogus", fixture).returncode == 2)
sys.exit(1 if failures else 0)
