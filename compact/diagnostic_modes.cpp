/*
 * Runs command-line test modes. run_diagnostic_mode matches argv[1] against a fixed set of mode
 * words and loads the position that mode needs into the global board through set_fen. It then
 * calls one helper that drives a single engine part (move generation, perft, evaluation, attack
 * tests, exchange evaluation or search) and prints the result on stdout. The helpers keep no state
 * of their own; they read and reset engine globals such as move_list, the search counters and
 * root_best. A search mode clears counters and killers before search_root, and reads root_best
 * only after search_root returns.
 */
#include "diagnostic_modes.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "board.h"
#include "evaluate.h"
#include "game_history.h"
#include "movegen.h"
#include "perft.h"
#include "search.h"
#include "see.h"
#include "time_budget.h"

namespace compact {

namespace {

// The position argument is optional. Without it the start position is loaded and both game
// histories are emptied; a given FEN leaves whatever history is already stored.
void load_position(int argc, char** argv, int fen_index) {
    if (fen_index < argc) {
        set_fen(argv[fen_index]);
    } else {
        set_fen(START_FEN);
        clear_game_history();
    }
}

// Prints the generated moves as raw 0x88 numbers in hex, so e2e4 shows as 14-34.
void mode_gcount() {
    const int n = generate_moves();
    std::printf("genm count=%d moves:", n);
    for (int i = 0; i < n; ++i) std::printf(" %02x-%02x", move_list[i].from, move_list[i].to);
    std::printf("\n");
}

void mode_perft(const char* depth_word) {
    const int32_t depth = read_int(depth_word);
    // The count is widened to unsigned long long to match %llu.
    std::printf("perft(%d) = %llu\n", depth, static_cast<unsigned long long>(perft(depth)));
}

void mode_eval() {
    // evaluate scores for the side to move, and negating it when Black moves gives White's view:
    // stm 35 with Black to move prints white -35.
    const int32_t stm = evaluate();
    std::printf("eval stm %d white %d\n", stm, board.white_to_move ? stm : -stm);
}

// One king's line: its square (if attacked) and the ring squares the other side attacks.
void king_ring_line(const char* label, int8_t king_code, int attacker_white) {
    // find_king gives NO_SQUARE (-1) when there is no such king. The k >= 0 test keeps that value
    // out of is_square_attacked for the king's own square.
    const int32_t k = find_king(king_code);
    std::printf("%s%02x ring %s:", label, static_cast<unsigned>(k), attacker_white ? "white-attacks" : "black-attacks");
    int count = 0;
    if (k >= 0 && is_square_attacked(k, attacker_white)) {
        std::printf(" %02x", static_cast<unsigned>(k));
        ++count;
    }
    for (int32_t d : king_dirs) {
        const int32_t s = k + d;
        if (!on_board(s)) continue;
        if (is_square_attacked(s, attacker_white)) {
            std::printf(" %02x", static_cast<unsigned>(s));
            ++count;
        }
    }
    std::printf("  count=%d\n", count);
}

void mode_ksdiag() {
    king_ring_line("WK@", KING, 0);
    king_ring_line("BK@", -KING, 1);
}

uint32_t square_from_text(const char* text) {
    // Missing characters read as NUL, which lands off the board and is refused.
    const char file = text[0];
    const char rank = file != '\0' ? text[1] : '\0';
    // Example: "e4" gives 3 * 16 + 4 = 0x34. The mask keeps the low byte, so negative results wrap
    // into 0..255 before mode_see tests them with on_board.
    return static_cast<uint32_t>((rank - '1') * 16 + (file - 'a')) & 0xFF;
}

uint32_t square_from_hex(const char* text) {
    // Takes the 0x88 number directly, so "34" is e4. Text with no hex digits reads as 0, which is
    // a1.
    return static_cast<uint32_t>(std::strtoul(text, nullptr, 16)) & 0xFF;
}

void mode_see(uint32_t from, uint32_t to, bool hex_output) {
    // Squares off the board are refused: nothing is printed.
    if (!on_board(static_cast<int>(from)) || !on_board(static_cast<int>(to))) return;
    const int32_t value = see(from, to);
    // seehex prints the bare value, while see prints both squares in hex alongside it.
    if (hex_output) std::printf("%d\n", value);
    else std::printf("see %02x->%02x = %d\n", from, to, value);
}

// Zeroes every statistic that print_search_report prints, so each run reports only its own work.
void reset_counters() {
    nodes = 0;
    qnodes = 0;
    capnodes = 0;
    maxply = 0;
    seecalls = 0;
    seepruned = 0;
}

void print_search_report(int32_t depth, int32_t score) {
    // Eight bytes cover the longest UCI move: five letters and the NUL.
    char text[8];
    move_to_uci(&root_best, text);
    std::printf("info depth %d score cp %d nodes %lu qnodes %lu capnodes %lu maxply %d seecalls %lu seepruned %lu\n"
                "bestmove %s\n",
                depth, score, static_cast<unsigned long>(nodes), static_cast<unsigned long>(qnodes),
                static_cast<unsigned long>(capnodes), maxply, static_cast<unsigned long>(seecalls),
                static_cast<unsigned long>(seepruned), text);
}

int32_t mode_depth(const char* depth_word) {
    const int32_t d = read_int(depth_word);
    // Only the upper end is capped. mode_go_depth copes with values of zero or below, and in
    // mode_go_id such a value skips the loop entirely.
    return d > MAX_GO_DEPTH ? MAX_GO_DEPTH : d;
}

void mode_go_depth(int32_t d) {
    root_depth = d;
    reset_counters();
    clear_killers_and_null_marks();
    // The root hands depth - 1 to its replies, which would overflow at the lowest 32-bit value.
    // Any depth of 0 or less sends every reply straight to the quiescence search, so searching
    // one above it changes nothing, and the report still names the depth asked for.
    const int32_t score = search_root(d > INT32_MIN ? d : INT32_MIN + 1);
    print_search_report(d, score);
    // The exchange counters behind this line are not counted by this engine.
    const long calls = 0, open = 0;
    std::fprintf(stderr, "ksrate calls=%ld open=%ld openrate=%.1f%%\n", calls, open,
                 calls > 0 ? static_cast<double>(open) * 100.0 / static_cast<double>(calls) : 0.0);
}

// Searches depths 1, 2, ... up to dmax in turn, keeping killers between iterations, and reports
// only the last score. root_best is cleared first, so a dmax below 1 reports score 0 and bestmove
// 0000.
void mode_go_id(int32_t dmax) {
    reset_counters();
    clear_killers_and_null_marks();
    root_best = Move{};
    int32_t score = 0;
    for (int32_t d = 1; d <= dmax; ++d) {
        root_depth = d;
        score = search_root(d);
    }
    print_search_report(dmax, score);
}

}  // namespace

// Accepted forms are: gcount [fen]; perft depth [fen]; eval fen; ksdiag fen; see|seehex fen from
// to; go depth|id N [fen]. further counts the words after the mode, and a mode given too few of
// them falls through to false.
bool run_diagnostic_mode(int argc, char** argv) {
    if (argc < 2) return false;
    const char* mode = argv[1];
    const int further = argc - 2;
    if (std::strcmp(mode, "gcount") == 0) {
        load_position(argc, argv, 2);
        mode_gcount();
        return true;
    }
    if (further < 1) return false;
    if (std::strcmp(mode, "perft") == 0) {
        load_position(argc, argv, 3);
        mode_perft(argv[2]);
        return true;
    }
    if (std::strcmp(mode, "eval") == 0) {
        set_fen(argv[2]);
        mode_eval();
        return true;
    }
    if (std::strcmp(mode, "ksdiag") == 0) {
        set_fen(argv[2]);
        mode_ksdiag();
        return true;
    }
    if (further >= 3 && (std::strcmp(mode, "see") == 0 || std::strcmp(mode, "seehex") == 0)) {
        set_fen(argv[2]);
        const bool hex = std::strcmp(mode, "seehex") == 0;
        const uint32_t from = hex ? square_from_hex(argv[3]) : square_from_text(argv[3]);
        const uint32_t to = hex ? square_from_hex(argv[4]) : square_from_text(argv[4]);
        mode_see(from, to, hex);
        return true;
    }
    if (further >= 2 && std::strcmp(mode, "go") == 0) {
        // The sub-word is checked before the depth is read, so something like "go nodes 5" returns
        // false.
        const bool iterative = std::strcmp(argv[2], "id") == 0;
        if (!iterative && std::strcmp(argv[2], "depth") != 0) return false;
        const int32_t d = mode_depth(argv[3]);
        load_position(argc, argv, 4);
        if (iterative) mode_go_id(d);
        else mode_go_depth(d);
        return true;
    }
    return false;
}

}  // namespace compact
