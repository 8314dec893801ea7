#!/usr/bin/env python3
"""UCI transcripts of brelvin: command replies, search control across the two threads,
position handling, options seen through searches, and bad input."""
import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from uci_driver import Engine  # noqa: E402

ENGINE = sys.argv[1]
START_FEN = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"
MATE_IN_ONE = "6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1"  # a1a8 mates
STALEMATE = "7k/5Q2/6K1/8/8/8/8/8 b - - 0 1"
MOVE = re.compile(r"^[a-h][1-8][a-h][1-8][nbrq]?$")

OPTION_LINES = [
    "option name Hash type spin default 64 min 1 max 4096",
    "option name Move Overhead type spin default 30 min 0 max 5000",
    "option name OwnBook type check default true",
    "option name MultiPV type spin default 1 min 1 max 218",
    "option name PstTables type combo default pesto var pesto var learned",
] + ["option name %s type check default %s" % (n, d) for n, d in [
    ("EvalDoubledPawns", "false"), ("EvalIsolatedPawns", "false"), ("EvalBackwardPawns", "false"),
    ("EvalOutposts", "false"), ("EvalRookPlacement", "false"), ("EvalBishopPair", "false"),
    ("EvalKingPasser", "false"), ("EvalMinorCenter", "false"), ("EvalMobility", "false"),
    ("EvalKingSafety", "true"), ("EvalKingAttack", "false"), ("EvalKingShelter", "false"),
    ("EvalNoDevelopment", "false"), ("EvalTrapped", "false"), ("EvalPawnStruct2", "true"),
    ("EvalPassers2", "true"), ("EvalRookQueen", "true"), ("EvalDrawMul", "true"),
    ("EvalFruit", "true"), ("PruneOnFullEval", "false"), ("PruneRFP", "true"),
    ("PruneRazor", "true"), ("PruneNull", "true"), ("PruneFutility", "true"),
    ("PruneLMR", "true"), ("PruneLMP", "true"), ("PruneIIR", "true"),
    ("EvalAllExtras", "false")]]

CASES = []


def case(fn):
    CASES.append(fn)
    return fn


def board_fen(e):
    """Sends "d" and returns (the FEN line, the book line)."""
    e.send("d")
    lines = e.until_prefix("book: ")
    fen_lines = [l for l in lines if "/" in l and not l.startswith("info")]
    assert len(fen_lines) == 1, lines
    return fen_lines[0], lines[-1]


def bestmove_of(lines):
    assert lines[-1].startswith("bestmove "), lines[-1:]
    assert sum(l.startswith("bestmove") for l in lines) == 1, lines
    return lines[-1].split()[1]


def no_book(e):
    e.send("setoption name OwnBook value false")


# --- replies of the command loop -------------------------------------------------

@case
def uci_reply():
    e = Engine(ENGINE)
    e.send("uci")
    lines = e.until(lambda l: l == "uciok")
    assert len(lines) == 36, len(lines)
    assert re.fullmatch(r"id name Brelvin 1\.0 \(.+\)", lines[0]), lines[0]
    assert lines[1].startswith("id author "), lines[1]
    assert lines[2:35] == OPTION_LINES, lines[2:35]
    # Defaults are fixed texts: they do not follow setoption.
    e.send("setoption name Hash value 128", "setoption name EvalAllExtras value true", "uci extra words")
    again = e.until(lambda l: l == "uciok")
    assert again == lines, again
    got, status, _ = e.finish()
    assert got == [] and status == 0, (got, status)


@case
def isready_and_whitespace():
    e = Engine(ENGINE)
    e.send("Isready", "   \tisready", "isready\r", "isready now", "", "   ", "UCI", "Quit", "bogus words")
    _ = [e.next_line() for _ in range(3)]
    assert e.transcript == ["readyok"] * 3, e.transcript
    got, status, err = e.finish()
    assert got == [] and status == 0 and err == b"", (got, status, err)


@case
def quit_alone_prints_nothing():
    e = Engine(ENGINE)
    e.send("quit")
    got, status, err = e.finish()
    assert got == [] and status == 0 and err == b"", (got, status, err)


@case
def board_printout():
    e = Engine(ENGINE)
    e.send("d")
    lines = e.until_prefix("book: ")
    expected = [
        "8  r n b q k b n r ", "7  p p p p p p p p ", "6  . . . . . . . . ", "5  . . . . . . . . ",
        "4  . . . . . . . . ", "3  . . . . . . . . ", "2  P P P P P P P P ", "1  R N B Q K B N R ",
        "", "   a b c d e f g h", "", START_FEN, ""]
    assert lines[:-1] == expected, lines
    m = re.fullmatch(r"book: embedded \(soviet_masters\.bin\)  \((\d+) entries\)", lines[-1])
    assert m or lines[-1] == "book: (none)", lines[-1]
    e.send("position fen 4k3/8/8/8/8/8/8/4K2R w K - 3 40", "d")
    lines = e.until_prefix("book: ")
    assert lines[0] == "8  . . . . k . . . " and lines[7] == "1  . . . . K . . R ", lines
    assert lines[11] == "4k3/8/8/8/8/8/8/4K2R w K - 3 40", lines
    e.finish()


# --- search control ---------------------------------------------------------------

@case
def stop_without_search_then_go():
    e = Engine(ENGINE)
    no_book(e)
    e.send("stop")
    assert e.sync() == []
    e.send("go depth 2")
    lines = e.until_prefix("bestmove")
    assert MOVE.match(bestmove_of(lines))
    assert any(l.startswith("info depth 2 ") for l in lines), lines
    e.finish()


@case
def isready_and_stop_during_infinite():
    e = Engine(ENGINE)
    e.send("position startpos", "go infinite")
    e.until_prefix("info depth 1 ")
    e.send("isready")
    lines = e.until(lambda l: l == "readyok")
    assert not any(l.startswith("bestmove") for l in lines), lines
    e.send("stop")
    lines = e.until_prefix("bestmove")
    assert MOVE.match(bestmove_of(lines)), lines
    # Exactly one bestmove: nothing more arrives before the next reply.
    assert e.sync() == []
    e.send("stop")
    assert e.sync() == []
    e.finish()


@case
def quit_during_search():
    e = Engine(ENGINE)
    e.send("go infinite")
    e.until_prefix("info depth 1 ")
    e.send("quit")
    got, status, err = e.finish()
    assert got and got[-1].startswith("bestmove ") and status == 0 and err == b"", (got[-3:], status, err)
    assert sum(l.startswith("bestmove") for l in got) == 1, got


@case
def end_of_input_during_search():
    e = Engine(ENGINE)
    e.send("position startpos moves e2e4", "go ponder")
    e.until_prefix("info depth 1 ")
    e.close_input()
    got, status, err = e.finish()
    assert got and got[-1].startswith("bestmove ") and status == 0 and err == b"", (got[-3:], status)


@case
def commands_that_join_come_after_bestmove():
    e = Engine(ENGINE)
    e.send("go infinite")
    e.until_prefix("info depth 1 ")
    e.send("ucinewgame", "d")
    lines = e.until_prefix("book: ")
    i = next(i for i, l in enumerate(lines) if l.startswith("bestmove"))
    assert lines[i + 1:].count(START_FEN) == 1, lines
    # A "go" during a search: the old search answers first, then the new one.
    e.send("go infinite")
    e.until_prefix("info depth 1 ")
    e.send("go depth 1")
    lines = e.until_prefix("bestmove")
    lines += e.until_prefix("bestmove")
    assert sum(l.startswith("bestmove") for l in lines) == 2, lines
    e.send("position startpos moves d2d4", "go infinite")
    e.until_prefix("info depth 1 ")
    e.send("position startpos moves e2e4")
    e.until_prefix("bestmove")
    fen, _ = board_fen(e)
    assert fen == "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1", fen
    e.finish()


@case
def setoption_and_d_during_search_run_right_after_bestmove():
    e = Engine(ENGINE)
    no_book(e)
    e.send("go infinite")
    e.until_prefix("info depth 1 ")
    e.send("d", "setoption name MultiPV value 3", "isready")
    lines = e.until(lambda l: l == "readyok")
    assert not any(l.startswith("book:") or l.startswith("bestmove") for l in lines), lines
    # No command after "stop": the waiting "d" is answered once the search has ended.
    e.send("stop")
    lines = e.until_prefix("book: ")
    i = next(i for i, l in enumerate(lines) if l.startswith("bestmove"))
    assert START_FEN in lines[i + 1:] and sum(l.startswith("bestmove") for l in lines) == 1, lines
    assert e.sync() == []
    # The waiting setoption holds for the next search.
    e.send("go depth 3")
    lines = e.until_prefix("bestmove")
    depth3 = [l for l in lines if l.startswith("info depth 3 ")]
    assert [re.search(r" multipv (\d+) ", l).group(1) for l in depth3] == ["1", "2", "3"], depth3
    # A search that ends on its own answers a "d" sent during it without further input.
    e.send("setoption name MultiPV value 1", "position startpos moves e2e4", "go depth 8", "d")
    lines = e.until_prefix("book: ")
    i = next(i for i, l in enumerate(lines) if l.startswith("bestmove"))
    assert "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1" in lines[i + 1:], lines
    # After a search has ended, "d" answers at once.
    e.send("d")
    e.until_prefix("book: ")
    e.finish()


@case
def quit_drops_what_waits_for_the_search():
    for end in ["quit", None]:
        e = Engine(ENGINE)
        e.send("go infinite")
        e.until_prefix("info depth 1 ")
        e.send("d", "setoption name Hash value 4096", "setoption name MultiPV value 5")
        if end:
            e.send(end)
        else:
            e.close_input()
        got, status, err = e.finish()
        assert got and got[-1].startswith("bestmove ") and status == 0 and err == b"", (end, got[-3:], status, err)
        assert not any(l.startswith("book:") or "/" in l for l in got), (end, got)


# --- answers without a search ---------------------------------------------------

@case
def mate_in_one_even_when_infinite():
    e = Engine(ENGINE)
    e.send("position fen " + MATE_IN_ONE, "go infinite")
    lines = e.until_prefix("bestmove")
    assert lines == ["info depth 1 score mate 1 pv a1a8", "bestmove a1a8"], lines
    e.finish()


@case
def no_legal_move_gives_0000():
    e = Engine(ENGINE)
    for setup in ["position fen %s moves a1a8" % MATE_IN_ONE, "position fen " + STALEMATE]:
        e.send(setup, "go depth 4")
        lines = e.until_prefix("bestmove")
        assert lines == ["bestmove 0000"], (setup, lines)
        e.send(setup, "go infinite")
        assert e.until_prefix("bestmove") == ["bestmove 0000"], setup
    e.finish()


@case
def book_use_follows_ownbook_and_go_words():
    e = Engine(ENGINE)
    e.send("uci")
    e.until(lambda l: l == "uciok")
    e.send("position startpos", "go depth 1")
    lines = e.until_prefix("bestmove")
    with_book = any(l.startswith("info string book move (weight ") for l in lines)
    if with_book:
        assert re.fullmatch(r"info string book move \(weight \d+\)", lines[0]) and len(lines) == 2, lines
    for go in ["go depth 1 ponder", "go infinite depth 1"]:
        e.send("position startpos", go)
        lines = e.until_prefix("bestmove")
        assert not any(l.startswith("info string") for l in lines), (go, lines)
    no_book(e)
    e.send("position startpos", "go depth 1")
    lines = e.until_prefix("bestmove")
    assert lines[0].startswith("info depth 1 "), lines
    e.finish()


# --- position command and bad input ------------------------------------------------

@case
def position_commands():
    e = Engine(ENGINE)
    cases = [
        ("position startpos moves e2e4 e7e5", "rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq e6 0 2"),
        ("position startpos moves e2e4 e2e4", "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1"),
        ("position startpos e2e4", START_FEN),
        ("position fen 4k3/1P6/8/8/8/8/8/4K3 w - - 0 1 moves b7b8N e8e7", "1N6/4k3/8/8/8/8/8/4K3 w - - 1 2"),
        ("position foo", "1N6/4k3/8/8/8/8/8/4K3 w - - 1 2"),
        ("position", "1N6/4k3/8/8/8/8/8/4K3 w - - 1 2"),
        # Rejected FENs leave the previous position.
        ("position fen", "1N6/4k3/8/8/8/8/8/4K3 w - - 1 2"),
        ("position fen 8/8/8/8/8/8/8/8 w - - 0 1", "1N6/4k3/8/8/8/8/8/4K3 w - - 1 2"),
        ("position fen 4k3/8/8/8/8/8/8/4K3 z", "4k3/8/8/8/8/8/8/4K3 b - - 0 1"),
        ("position fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNX w KQkq - 0 1", "4k3/8/8/8/8/8/8/4K3 b - - 0 1"),
    ]
    for command, fen in cases:
        e.send(command)
        got, _ = board_fen(e)
        assert got == fen, (command, got)
    e.send("go depth 2")
    assert MOVE.match(bestmove_of(e.until_prefix("bestmove")))
    e.finish()


@case
def long_move_lists_are_played_whole():
    # 10,000 plies, far more than the state stack holds: White is to move after them,
    # and the answer is a White move of the start position.
    e = Engine(ENGINE)
    no_book(e)
    e.send("position startpos moves " + " ".join(["g1f3", "g8f6", "f3g1", "f6g8"] * 2500))
    got, _ = board_fen(e)
    assert got == "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 10000 5001", got
    e.send("go depth 3")
    best = bestmove_of(e.until_prefix("bestmove"))
    assert best in [f + "2" + f + r for f in "abcdefgh" for r in "34"] + \
        ["b1a3", "b1c3", "g1f3", "g1h3"], best
    e.finish()


@case
def bad_input_is_survived():
    e = Engine(ENGINE)
    no_book(e)
    long_moves = " ".join(["g1f3", "g8f6", "f3g1", "f6g8"] * 1250)
    e.send(b"x" * (3 << 20) + b"\n",                     # far longer than any command
           b"\x00\xff\xfe garbage \x01\x02\n",
           b"position startpos moves e2e4\r\n",
           "setoption", "setoption name", "setoption name value value",
           "go depth", "go wtime", "position fen moves", "position startpos moves " + long_moves)
    # "go depth" and "go wtime" without numbers search without limit until the next
    # command that joins: two bestmoves, nothing else but info lines.
    lines = e.sync()
    assert sum(l.startswith("bestmove ") for l in lines) == 2, lines
    assert all(l.startswith("info ") or l.startswith("bestmove ") for l in lines), lines
    e.send("go depth 3")
    assert MOVE.match(bestmove_of(e.until_prefix("bestmove")))
    e.send("position fen 8/8/8/8/8/8/8/8 w - - 0 1", "go depth 2")
    assert MOVE.match(bestmove_of(e.until_prefix("bestmove")))
    got, status, err = e.finish()
    assert status == 0 and err == b"", (status, err)


def main():
    failed = 0
    only = set(sys.argv[2:])
    for fn in CASES:
        if only and fn.__name__ not in only:
            continue
        try:
            fn()
            error = None
        except Exception as ex:  # noqa: BLE001 - any failure of a case is reported
            error = "%s %s" % (type(ex).__name__, ex)
        reports = Engine.kill_all()
        if reports and error is None:
            error = "sanitizer report:\n" + "\n".join(reports)
        if error:
            failed += 1
            print("FAIL", fn.__name__, error, flush=True)
        else:
            print("PASS", fn.__name__, flush=True)
    print("%d of %d transcripts failed" % (failed, len(CASES)) if failed else "all transcripts passed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
