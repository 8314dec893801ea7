// calvren's command-line modes, driven in process with arbitrary argument words.
//
// Input: the command-line arguments after the program name, one per line. They go to
// compact::run_diagnostic_mode as the entry point would pass them, with one change: the
// depth of "perft" and of the two "go" modes is capped (3, or 2 when the position has more
// than 40 moves), since deeper counts and searches in artificial positions full of
// queens are slow by design; a search also stops at a deadline after a fixed number of
// nodes (cap_calvren_search), where the program would have none.
// Checked:
//   - the mode runs exactly when its word and the number of its arguments say so, and
//     prints nothing otherwise;
//   - "gcount" prints the generator's moves and their number; "perft" the count of legal
//     move paths (counted here by making and testing every move); "eval" the same value
//     for the side to move and, negated for Black, for White; "ksdiag" two king-ring lines
//     whose squares are attacked and counted; "see"/"seehex" the exchange value of the
//     squares, or nothing for squares off the board;
//   - the "go" modes print their report line and a legal best move ("0000" exactly when
//     there is none or nothing was searched, or the deadline stopped the search before the
//     root had a move), "go depth" also its fixed standard-error line;
//   - every mode leaves the loaded position as it found it.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "calvren_checks.h"
#include "compact/board.h"
#include "compact/diagnostic_modes.h"
#include "compact/evaluate.h"
#include "compact/game_history.h"
#include "compact/movegen.h"
#include "compact/search.h"
#include "compact/see.h"
#include "compact/time_budget.h"
#include "fuzz_support.h"

namespace {

using fuzz::fail;
using fuzz::starts_with;

fuzz::Capture& out_capture() {
    static fuzz::Capture capture(1);
    return capture;
}

fuzz::Capture& err_capture() {
    static fuzz::Capture capture(2);
    return capture;
}

// Legal move paths of that length, by making and testing every generated move.
uint64_t count_paths(int depth) {
    if (depth <= 0) return 1;
    uint64_t n = 0;
    for (const compact::Move& m : fuzz::calvren_generated()) {
        compact::Undo undo;
        compact::make_move(&m, &undo);
        if (compact::mover_king_safe()) n += count_paths(depth - 1);
        compact::unmake_move(&undo);
    }
    return n;
}

void load(const std::vector<std::string>& args, size_t index) {
    if (index < args.size()) {
        compact::set_fen(args[index].c_str());
    } else {
        compact::set_fen(compact::START_FEN);
    }
}

// Deepest count or search the harness lets a mode run in the position of args[index].
int depth_cap(const std::vector<std::string>& args, size_t index) {
    load(args, index);
    return fuzz::calvren_generated().size() > 40 ? 2 : 3;
}

std::string hex2(int v) {
    char b[16];
    std::snprintf(b, sizeof b, "%02x", static_cast<unsigned>(v));
    return b;
}

std::string join(const std::vector<std::string>& args) {
    std::string s;
    for (const auto& a : args) s += "[" + a + "] ";
    return s;
}

void check_king_line(const std::string& line, const char* label, int8_t code, int attacker_white,
                     const std::string& ctx) {
    const int32_t k = compact::find_king(code);
    const std::string head = std::string(label) + hex2(k) + " ring " + (attacker_white ? "white" : "black") + "-attacks:";
    FUZZ_CHECK(starts_with(line, head), "ksdiag line starts wrongly", ctx + line);
    std::vector<std::string> expected;
    if (k >= 0 && compact::is_square_attacked(k, attacker_white)) expected.push_back(hex2(k));
    for (const int32_t d : compact::king_dirs)
        if (compact::on_board(k + d) && compact::is_square_attacked(k + d, attacker_white)) expected.push_back(hex2(k + d));
    std::string want = head;
    for (const auto& s : expected) want += " " + s;
    want += "  count=" + std::to_string(expected.size());
    FUZZ_CHECK(line == want, "ksdiag line wrong", ctx + line + "\nexpected " + want);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    (void)out_capture();
    (void)err_capture();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> args = fuzz::split_lines(std::string(reinterpret_cast<const char*>(data), size));
    for (std::string& a : args) a = a.substr(0, a.find('\0'));  // argv words are C strings
    if (args.size() > 8) args.resize(8);

    const std::string mode = args.empty() ? "" : args[0];
    const size_t further = args.empty() ? 0 : args.size() - 1;
    // Bounded depths, written back as the words the mode reads.
    if (mode == "perft" && further >= 1) {
        const int cap = depth_cap(args, 2);
        if (compact::read_int(args[1].c_str()) > cap) args[1] = std::to_string(cap);
    }
    if (mode == "go" && further >= 2 && (args[1] == "id" || args[1] == "depth")) {
        const int cap = depth_cap(args, 3);
        if (compact::read_int(args[2].c_str()) > cap) args[2] = std::to_string(cap);
    }

    bool runs = false;
    if (mode == "gcount") runs = true;
    else if (further >= 1 && (mode == "perft" || mode == "eval" || mode == "ksdiag")) runs = true;
    else if (further >= 3 && (mode == "see" || mode == "seehex")) runs = true;
    else if (further >= 2 && mode == "go" && (args[1] == "id" || args[1] == "depth")) runs = true;

    // The state of a program that has just started, but for the deadline of a search.
    fuzz::restart_calvren_clock();
    compact::clear_game_history();
    compact::set_fen("");
    compact::pv_on = 0;
    compact::stop = 0;
    fuzz::cap_calvren_search();

    std::vector<std::string> argv_text{"calvren"};
    argv_text.insert(argv_text.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : argv_text) argv.push_back(a.data());
    argv.push_back(nullptr);

    out_capture().begin();
    err_capture().begin();
    const bool ran = compact::run_diagnostic_mode(static_cast<int>(argv_text.size()), argv.data());
    const bool stopped = compact::stop != 0;
    compact::stop = 0;
    compact::deadline = 0;
    const std::string out = out_capture().text();
    const std::string err = err_capture().text();
    err_capture().end();
    out_capture().end();

    const std::string ctx = "args: " + join(args) + "\noutput:\n" + out + "\n";
    FUZZ_CHECK(ran == runs, ran ? "a mode ran that should start the UCI loop" : "a mode did not run", ctx);
    if (!ran) {
        FUZZ_CHECK(out.empty() && err.empty(), "printed something without running a mode", ctx);
        return 0;
    }
    if (!(mode == "go" && args[1] == "depth")) FUZZ_CHECK(err.empty(), "wrote to standard error", ctx + err);

    // The position the mode worked on, loaded again here.
    const compact::Board after = compact::board;
    const size_t fen_index = mode == "gcount" ? 1 : mode == "perft" ? 2 : mode == "go" ? 3 : 1;
    load(args, fen_index);
    FUZZ_CHECK(fuzz::same_board(after, compact::board), "the mode changed its position", ctx);

    if (mode == "gcount") {
        const std::vector<compact::Move> moves = fuzz::calvren_generated();
        std::string want = "genm count=" + std::to_string(moves.size()) + " moves:";
        for (const auto& m : moves) want += " " + hex2(m.from) + "-" + hex2(m.to);
        FUZZ_CHECK(out == want + "\n", "gcount output wrong", ctx + "expected " + want);
    } else if (mode == "perft") {
        const int32_t depth = compact::read_int(args[1].c_str());
        const uint64_t n = depth < 0 ? 0 : count_paths(depth);
        FUZZ_CHECK(out == "perft(" + std::to_string(depth) + ") = " + std::to_string(n) + "\n", "perft output wrong",
              ctx + "expected " + std::to_string(n));
    } else if (mode == "eval") {
        const int32_t stm = compact::evaluate();
        const int32_t white = compact::board.white_to_move ? stm : -stm;
        FUZZ_CHECK(out == "eval stm " + std::to_string(stm) + " white " + std::to_string(white) + "\n", "eval output wrong",
              ctx);
    } else if (mode == "ksdiag") {
        const std::vector<std::string> lines = fuzz::split_lines(out);
        FUZZ_CHECK(lines.size() == 2 && out.back() == '\n', "ksdiag does not print two lines", ctx);
        check_king_line(lines[0], "WK@", compact::KING, 0, ctx);
        check_king_line(lines[1], "BK@", static_cast<int8_t>(-compact::KING), 1, ctx);
    } else if (mode == "see" || mode == "seehex") {
        const bool hex = mode == "seehex";
        const auto square = [&](const std::string& w) -> uint32_t {
            if (hex) return static_cast<uint32_t>(std::strtoul(w.c_str(), nullptr, 16)) & 0xFF;
            const char file = w.empty() ? '\0' : w[0];
            const char rank = file != '\0' && w.size() > 1 ? w[1] : '\0';
            return static_cast<uint32_t>((rank - '1') * 16 + (file - 'a')) & 0xFF;
        };
        const uint32_t from = square(args[2]), to = square(args[3]);
        if (!compact::on_board(static_cast<int>(from)) || !compact::on_board(static_cast<int>(to))) {
            FUZZ_CHECK(out.empty(), "see printed a value for a square off the board", ctx);
        } else {
            const int32_t v = compact::see(from, to);
            const std::string want =
                hex ? std::to_string(v) + "\n" : "see " + hex2(from) + "->" + hex2(to) + " = " + std::to_string(v) + "\n";
            FUZZ_CHECK(out == want, "see output wrong", ctx + "expected " + want);
        }
    } else if (mode == "go") {
        const std::vector<std::string> lines = fuzz::split_lines(out);
        FUZZ_CHECK(lines.size() == 2 && out.back() == '\n' && starts_with(lines[0], "info depth ") &&
                  lines[0].find(" seepruned ") != std::string::npos && starts_with(lines[1], "bestmove "),
              "go report malformed", ctx);
        int32_t d = compact::read_int(args[2].c_str());
        if (d > compact::MAX_GO_DEPTH) d = compact::MAX_GO_DEPTH;
        const bool searched = args[1] == "depth" || d >= 1;
        const std::string best = lines[1].substr(9);
        const std::vector<std::string> legal = fuzz::calvren_legal_texts();
        // Stopped inside the subtree of the first legal move, the root has not chosen yet.
        if (best == "0000")
            FUZZ_CHECK(legal.empty() || !searched || stopped, "bestmove 0000 although there are legal moves", ctx);
        else
            FUZZ_CHECK(searched && std::binary_search(legal.begin(), legal.end(), best), "bestmove is not legal", ctx);
        if (args[1] == "depth")
            FUZZ_CHECK(err == "ksrate calls=0 open=0 openrate=0.0%\n", "go depth standard-error line wrong", ctx + err);
    }
    return 0;
}
