#!/usr/bin/env python3
"""Clock matches of calvren: against itself or against Debian's stockfish at reduced strength,
with real clocks kept by this script, to count losses on time. A benchmark, not a test.

Each game starts from the start position and a few random legal plies (seeded; every opening is
played twice, colours swapped). The side to move gets "position startpos moves ..." and "go" with
both clocks; the time from writing "go" to reading "bestmove" is taken from its clock, and a side
whose bestmove arrives after its clock ran out loses on time. A separate stockfish process is the
referee: legal moves ("go perft 1"), checkers and FEN ("d"); a game ends by mate, stalemate,
threefold repetition, the fifty-move rule, bare kings or a lone minor piece, or at --max-plies
(a draw). An illegal move loses the game; an engine that dies, or hangs 10 s past its clock, ends
the game as an error, counted apart.

Controls: "inc" is 1 s + 0.01 s a move; "mtg" is 10 moves in 1 s (movestogo counts down, and the
next second arrives after the tenth move). For calvren's moves the script also reports how far
the answer ran past calvren's own time budget for that "go", and, where /proc shows it, how much of
each move calvren spent on a processor and how much waiting for one. At these controls calvren's
reserve at low clocks is 5 to 10 ms, so on a machine busy with other work the waits decide the
time losses; run the script with fewer --jobs, or under a real-time policy (chrt -f 10, as root),
to see calvren's own part.

  python3 tools/calvren_match.py build/compact/calvren --opponent stockfish --control inc \\
      --games 200 --jobs 4 --elo 1350 --seed 1
"""
import argparse
import os
import random
import re
import subprocess
import sys
import threading
import time
from concurrent.futures import ProcessPoolExecutor

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from uci_pipe import UciPipe  # noqa: E402

STOCKFISH = "/usr/games/stockfish"
PERFT_LINE = re.compile(r"([a-h][1-8][a-h][1-8][nbrq]?): 1$")
CONTROLS = {"inc": (1000, 10, 0), "mtg": (1000, 0, 10)}  # base ms, increment ms, moves per period


def calvren_budget(t, inc, mtg):
    """calvren's time budget in ms for a "go" with clock t, increment inc and movestogo mtg."""
    mtg = mtg if mtg > 0 else 30
    budget = t // mtg + inc
    if budget >= t - 49:
        if t > 60:
            return t - 50
        budget = t // 2
    return max(budget, 5)


class Engine:
    def __init__(self, path, kind, options):
        self.kind = kind
        self.pipe = UciPipe(path, stderr=subprocess.DEVNULL)
        for o in options:
            self.pipe.send(o)
        self.pipe.send("isready")
        self.pipe.read_until("readyok")

    def new_game(self):
        self.pipe.send("ucinewgame")
        self.pipe.send("isready")
        self.pipe.read_until("readyok")

    def sched_ms(self):
        """Milliseconds the process has run on a processor and waited for one (Linux only, else 0)."""
        try:
            with open("/proc/%d/schedstat" % self.pipe.proc.pid) as f:
                fields = f.read().split()
                return int(fields[0]) / 1e6, int(fields[1]) / 1e6
        except (OSError, ValueError, IndexError):
            return 0.0, 0.0

    def play(self, position, go, limit_s):
        """(move, seconds from "go" to "bestmove", ms of it run on a processor, ms of it spent waiting
        for one); the process is killed past limit_s."""
        self.pipe.send(position)
        self.pipe.send("isready")
        self.pipe.read_until("readyok")
        watchdog = threading.Timer(limit_s, self.pipe.proc.kill)
        watchdog.start()
        try:
            ran, waited = self.sched_ms()
            start = time.perf_counter()
            self.pipe.send(go)
            lines = self.pipe.read_until("bestmove")
            elapsed = time.perf_counter() - start
            ran_after, waited_after = self.sched_ms()
        finally:
            watchdog.cancel()
        return lines[-1].split()[1], elapsed, ran_after - ran, waited_after - waited

    def quit(self):
        self.pipe.quit()


class Referee:
    def __init__(self, path):
        self.pipe = UciPipe(path, stderr=subprocess.DEVNULL)

    def state(self, position):
        """(legal moves, side to move in check, FEN words) of a "position ..." command."""
        self.pipe.send(position)
        self.pipe.send("go perft 1")
        legal = set()
        for line in self.pipe.read_until("Nodes searched"):
            m = PERFT_LINE.match(line.strip())
            if m:
                legal.add(m.group(1))
        self.pipe.send("d")
        lines = self.pipe.read_until("Checkers")
        fen = next(l for l in lines if l.startswith("Fen: "))[5:].split()
        in_check = lines[-1].split(":", 1)[1].strip() != ""
        return legal, in_check, fen

    def quit(self):
        self.pipe.quit()


def dead_material(placement):
    pieces = [c for c in placement if c.isalpha() and c not in "kK"]
    return len(pieces) == 0 or (len(pieces) == 1 and pieces[0] in "nNbB")


def position_command(moves):
    return "position startpos moves " + " ".join(moves) if moves else "position startpos"


def opening(referee, rng, plies):
    moves = []
    for _ in range(plies):
        legal, _, _ = referee.state(position_command(moves))
        if not legal:
            break
        moves.append(rng.choice(sorted(legal)))
    return moves


def play_game(args, game_index):
    """One game; returns a dict with the result and the clock figures."""
    rng = random.Random(args.seed * 1000003 + game_index // 2)
    referee = Referee(args.stockfish)
    calvren_options = [] if args.own_book else ["setoption name OwnBook value false"]
    a = Engine(args.calvren, "calvren", calvren_options)
    if args.opponent == "stockfish":
        b = Engine(args.stockfish, "stockfish",
                   ["setoption name Threads value 1", "setoption name Hash value 16",
                    "setoption name UCI_LimitStrength value true", "setoption name UCI_Elo value %d" % args.elo])
    else:
        b = Engine(args.calvren, "calvren", calvren_options)
    a_white = game_index % 2 == 0
    players = {"w": a if a_white else b, "b": b if a_white else a}
    names = {"w": "A" if a_white else "B", "b": "B" if a_white else "A"}
    base, inc, per_period = CONTROLS[args.control]
    clock = {"w": float(base), "b": float(base)}
    to_go = {"w": per_period, "b": per_period}
    result = {"game": game_index, "a_white": a_white, "winner": None, "reason": "", "plies": 0,
              "overshoots": [], "margins": {"A": [], "B": []}}
    try:
        for e in (a, b):
            e.new_game()
        moves = opening(referee, rng, args.opening_plies)
        seen = {}
        while True:
            legal, in_check, fen = referee.state(position_command(moves))
            side = fen[1]
            key = " ".join(fen[:4])
            seen[key] = seen.get(key, 0) + 1
            if not legal:
                if in_check:
                    result["winner"], result["reason"] = names["b" if side == "w" else "w"], "mate"
                else:
                    result["reason"] = "stalemate"
                break
            if seen[key] >= 3:
                result["reason"] = "threefold repetition"
                break
            if int(fen[4]) >= 100:
                result["reason"] = "fifty-move rule"
                break
            if dead_material(fen[0]):
                result["reason"] = "dead material"
                break
            if len(moves) >= args.max_plies:
                result["reason"] = "ply limit"
                break
            wt, bt = int(clock["w"]), int(clock["b"])
            go = "go wtime %d btime %d winc %d binc %d" % (wt, bt, inc, inc)
            if per_period:
                go += " movestogo %d" % to_go[side]
            engine = players[side]
            move, elapsed, ran, waited = engine.play(position_command(moves), go, clock[side] / 1000.0 + 10.0)
            used = elapsed * 1000.0
            margin = clock[side] - used
            result["margins"][names[side]].append(margin)
            if engine.kind == "calvren":
                t = wt if side == "w" else bt
                budget = calvren_budget(t, inc, to_go[side] if per_period else 0)
                result["overshoots"].append((used - budget, used - waited - budget, ran - budget))
            if margin < 0:
                result["winner"] = names["b" if side == "w" else "w"]
                result["reason"] = "time (%s %s used %.1f ms of %.1f ms at ply %d: ran %.1f ms, waited %.1f ms " \
                    "for a processor)" % (names[side], engine.kind, used, clock[side], len(moves), ran, waited)
                break
            if move not in legal:
                result["winner"] = names["b" if side == "w" else "w"]
                result["reason"] = "illegal move %s by %s" % (move, names[side])
                break
            clock[side] = margin + inc
            if per_period:
                to_go[side] -= 1
                if to_go[side] == 0:
                    to_go[side] = per_period
                    clock[side] += base
            moves.append(move)
        result["plies"] = len(moves)
    except (RuntimeError, OSError) as err:
        result["reason"] = "error: %s" % err
    finally:
        for e in (a, b, referee):
            try:
                e.quit()
            except (RuntimeError, OSError):
                pass
    return result


def percentile(values, q):
    if not values:
        return float("nan")
    s = sorted(values)
    return s[min(len(s) - 1, int(q * len(s)))]


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("calvren")
    ap.add_argument("--opponent", choices=("self", "stockfish"), default="self")
    ap.add_argument("--control", choices=sorted(CONTROLS), default="inc")
    ap.add_argument("--games", type=int, default=200)
    ap.add_argument("--jobs", type=int, default=4, help="games played at once (at most 4)")
    ap.add_argument("--elo", type=int, default=1350, help="stockfish's UCI_Elo")
    ap.add_argument("--stockfish", default=STOCKFISH)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--opening-plies", type=int, default=4)
    ap.add_argument("--max-plies", type=int, default=300)
    ap.add_argument("--own-book", action="store_true", help="leave calvren's opening tree on")
    ap.add_argument("--verbose", action="store_true", help="one line per game")
    args = ap.parse_args()
    args.jobs = max(1, min(args.jobs, 4))

    results = []
    with ProcessPoolExecutor(max_workers=args.jobs) as pool:
        for r in pool.map(play_game, [args] * args.games, range(args.games)):
            results.append(r)
            if args.verbose:
                print("game %d (A %s): %s, %s, %d plies" % (r["game"], "white" if r["a_white"] else "black",
                      "A wins" if r["winner"] == "A" else "B wins" if r["winner"] == "B" else "draw",
                      r["reason"], r["plies"]), flush=True)

    wins = sum(r["winner"] == "A" for r in results)
    losses = sum(r["winner"] == "B" for r in results)
    errors = [r for r in results if r["reason"].startswith("error") or r["reason"].startswith("illegal")]
    time_a = [r for r in results if r["reason"].startswith("time (A")]
    time_b = [r for r in results if r["reason"].startswith("time (B")]
    overs = [o[0] for r in results for o in r["overshoots"]]
    net_overs = [o[1] for r in results for o in r["overshoots"]]
    run_overs = [o[2] for r in results for o in r["overshoots"]]
    margins = {k: [m for r in results for m in r["margins"][k]] for k in ("A", "B")}
    b_name = "stockfish (UCI_Elo %d)" % args.elo if args.opponent == "stockfish" else "calvren"
    print("calvren (A) against %s (B), control %s, %d games, %d at once, seed %d" % (
        b_name, "1 s + 0.01 s" if args.control == "inc" else "10 moves in 1 s", len(results), args.jobs, args.seed))
    print("A: +%d =%d -%d; plies per game %.1f" % (wins, len(results) - wins - losses, losses,
                                                    sum(r["plies"] for r in results) / max(1, len(results))))
    print("losses on time: A %d, B %d; errors or illegal moves %d" % (len(time_a), len(time_b), len(errors)))
    for r in time_a + time_b + errors:
        print("  game %d: %s" % (r["game"], r["reason"]))
    for k in ("A", "B"):
        if margins[k]:
            print("%s clock left after a move (ms): min %.1f, 1st percentile %.1f, median %.1f" % (
                k, min(margins[k]), percentile(margins[k], 0.01), percentile(margins[k], 0.5)))
    if overs:
        print("calvren moves: %d; time past its budget (ms): median %.2f, 99th percentile %.2f, max %.2f; "
              "%d moves more than 5 ms past" % (len(overs), percentile(overs, 0.5), percentile(overs, 0.99),
                                                max(overs), sum(o > 5 for o in overs)))
        print("  the same less the time calvren waited for a processor: median %.2f, 99th percentile %.2f, "
              "max %.2f; %d moves more than 5 ms past" % (percentile(net_overs, 0.5), percentile(net_overs, 0.99),
                                                          max(net_overs), sum(o > 5 for o in net_overs)))
        print("  calvren's time on a processor past its budget: median %.2f, 99th percentile %.2f, max %.2f; "
              "%d moves more than 5 ms past" % (percentile(run_overs, 0.5), percentile(run_overs, 0.99),
                                                max(run_overs), sum(o > 5 for o in run_overs)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
