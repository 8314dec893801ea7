// calvren's UCI command loop, driven in process with arbitrary command sequences.
//
// The input is the text a controlling program would send. Each line goes to
// compact::handle_command as the loop would hand it over (pieces of at most 8191
// characters), after the state the loop starts from has been set up. calvren runs on the
// stand-in clock (calvren_clock.cpp), so a time budget ends a search after a fixed number
// of nodes. One change to the sequence: a "go" whose search would not be bounded by depth
// 3 or by a time budget of at most 5 ms becomes "go depth 3", since depth 7 in artificial
// positions full of queens is slow by design; and a search bounded by depth alone is first
// run by the harness, as cmd_go runs it, under a deadline (cap_calvren_search): when it
// does not end by then, the "go" becomes "go movetime 5" (forcing lines are extended, so
// some positions are slow at depth 2 already).
// Checked for every command:
//   - "go": its output is zero or more "info depth" lines, each with a principal variation
//     that is legal from the position, and then exactly one "bestmove" line with a legal
//     move ("0000" exactly when there is none); the board and game history are as before;
//   - "isready" prints exactly "readyok", "uci" its four lines ending in "uciok", every
//     other command nothing;
//   - after every command the board is well formed and the history counts in range.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "calvren_checks.h"
#include "compact/board.h"
#include "compact/game_history.h"
#include "compact/opening_tree.h"
#include "compact/search.h"
#include "compact/time_budget.h"
#include "compact/uci.h"
#include "fuzz_support.h"

namespace {

using fuzz::fail;
using fuzz::starts_with;

constexpr size_t LINE_PIECE = 8191;  // fgets into the loop's 8192-byte buffer
constexpr int FUZZ_GO_DEPTH = 3;
constexpr int64_t FUZZ_GO_BUDGET_MS = 5;

fuzz::Capture& output() {
    static fuzz::Capture capture(1);
    return capture;
}

std::vector<std::string> calvren_words(const std::string& text) {
    std::vector<char> buf(text.begin(), text.end());
    buf.push_back('\0');
    std::vector<char*> words(buf.size() / 2 + 2);
    const int n = compact::split_words(buf.data(), words.data(), static_cast<int>(words.size()));
    return std::vector<std::string>(words.begin(), words.begin() + n);
}

// Whether the searches of a "go" bounded by depth alone end before the harness's deadline:
// they run here first as cmd_go runs them, depth 1 to `depth`, each from cleared killers,
// marks and lines. Nothing carries over from one to the next, so cmd_go repeats them node
// for node.
bool depth_search_ends(int32_t depth) {
    compact::pv_on = 1;
    compact::stop = 0;
    compact::nodes = 0;
    fuzz::cap_calvren_search();
    for (int32_t d = 1; d <= depth && compact::stop == 0; ++d) {
        compact::root_depth = d;
        compact::clear_killers_and_null_marks();
        for (compact::PlyState& s : compact::ply_state) s.pv_len = 0;
        compact::search_root(d);
    }
    const bool ended = compact::stop == 0;
    compact::stop = 0;
    compact::deadline = 0;
    compact::pv_on = 0;
    return ended;
}

// The search of a "go" stays short: bounded by a small time budget, or shallow enough to
// end before the harness's deadline.
std::string bounded_go(const std::string& piece) {
    std::vector<char> buf(piece.begin(), piece.end());
    buf.push_back('\0');
    std::vector<char*> words(buf.size() / 2 + 2);
    const int n = compact::split_words(buf.data(), words.data(), static_cast<int>(words.size()));
    const compact::GoLimits limits = compact::parse_go(words.data(), n, 1);
    const compact::SearchPlan plan = compact::plan_search(limits, compact::board.white_to_move != 0);
    FUZZ_CHECK(plan.depth_limit >= 1 && plan.depth_limit <= compact::MAX_GO_DEPTH, "go depth limit out of range", piece);
    FUZZ_CHECK(plan.budget_ms >= 0 && plan.budget_ms <= compact::MAX_BUDGET_MS && plan.soft_limit_ms <= plan.budget_ms,
          "go time budget out of range", piece);
    if (plan.budget_ms > 0 && plan.budget_ms <= FUZZ_GO_BUDGET_MS) return piece;
    const bool shallow = plan.budget_ms == 0 && plan.depth_limit <= FUZZ_GO_DEPTH;
    if (!depth_search_ends(shallow ? plan.depth_limit : FUZZ_GO_DEPTH))
        return "go movetime " + std::to_string(FUZZ_GO_BUDGET_MS) + "\n";
    return shallow ? piece : "go depth " + std::to_string(FUZZ_GO_DEPTH) + "\n";
}

struct History {
    int32_t game_moves[compact::GAME_MOVES_MAX];
    int32_t game_move_count;
    uint32_t position_history[compact::POSITION_HISTORY_MAX];
    int32_t position_history_count;
};

History history() {
    History h;
    std::memcpy(h.game_moves, compact::game_moves, sizeof h.game_moves);
    h.game_move_count = compact::game_move_count;
    std::memcpy(h.position_history, compact::position_history, sizeof h.position_history);
    h.position_history_count = compact::position_history_count;
    return h;
}

void check_go_output(const std::string& command, const std::string& out, const compact::Board& start) {
    const auto ctx = [&](const std::string& what) {
        return what + "\ncommand: " + command + "output:\n" + out + "position:\n" + fuzz::calvren_board_text(start);
    };
    FUZZ_CHECK(!out.empty() && out.back() == '\n', "go output does not end with a whole line", ctx(""));
    const std::vector<std::string> lines = fuzz::split_lines(out);
    const compact::Board saved = compact::board;
    compact::board = start;
    const std::vector<std::string> legal = fuzz::calvren_legal_texts();
    compact::board = saved;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (i + 1 == lines.size()) {
            const std::vector<std::string> w = fuzz::split_words(line);
            FUZZ_CHECK(w.size() == 2 && w[0] == "bestmove", "go does not end with one bestmove line", ctx(line));
            if (w[1] == "0000")
                FUZZ_CHECK(legal.empty(), "bestmove 0000 although there are legal moves", ctx(line));
            else
                FUZZ_CHECK(std::binary_search(legal.begin(), legal.end(), w[1]), "bestmove is not legal", ctx(line));
            continue;
        }
        FUZZ_CHECK(starts_with(line, "info depth ") && line.find(" pv") != std::string::npos, "unexpected line in go output",
              ctx(line));
        FUZZ_CHECK(line.find(" score cp ") != std::string::npos || line.find(" score mate ") != std::string::npos,
              "info line without a score", ctx(line));
        std::vector<std::string> pv = fuzz::split_words(line.substr(line.find(" pv") + 3));
        if (!pv.empty() && pv.back() == "(book)") pv.pop_back();
        const std::string why = fuzz::check_calvren_line(start, pv);
        FUZZ_CHECK(why.empty(), "principal variation is not a legal line", ctx(line + "\n" + why));
    }
}

// Runs one piece of input as the loop would; false once the loop would end.
bool run_piece(const std::string& piece_in) {
    const std::vector<std::string> words = calvren_words(piece_in);
    const std::string cmd = words.empty() ? "" : words[0];
    const std::string piece = cmd == "go" ? bounded_go(piece_in) : piece_in;

    const compact::Board before = compact::board;
    const History hist = history();
    std::vector<char> buf(piece.begin(), piece.end());
    buf.push_back('\0');
    output().begin();
    const bool go_on = compact::handle_command(buf.data());
    const std::string out = output().text();
    output().end();
    FUZZ_CHECK(go_on == (cmd != "quit"), "handle_command ends the loop wrongly", piece);

    fuzz::check_calvren_board("after " + piece);
    FUZZ_CHECK(compact::game_move_count >= -1 && compact::game_move_count <= compact::GAME_MOVES_MAX,
          "game move count out of range", piece);
    FUZZ_CHECK(compact::position_history_count >= 0 && compact::position_history_count <= compact::POSITION_HISTORY_MAX,
          "position history count out of range", piece);

    if (cmd == "go") {
        check_go_output(piece, out, before);
        FUZZ_CHECK(fuzz::same_board(before, compact::board), "go changed the board", piece);
        const History after = history();
        FUZZ_CHECK(std::memcmp(&hist, &after, sizeof hist) == 0, "go changed the game history", piece);
    } else if (cmd == "isready") {
        FUZZ_CHECK(out == "readyok\n", "isready not answered by readyok alone", out);
    } else if (cmd == "uci") {
        const std::vector<std::string> lines = fuzz::split_lines(out);
        FUZZ_CHECK(lines.size() == 4 && starts_with(lines[0], "id name ") && starts_with(lines[1], "id author ") &&
                  lines[2] == "option name OwnBook type check default true" && lines[3] == "uciok",
              "uci reply wrong", out);
    } else {
        FUZZ_CHECK(out.empty(), "a command other than go, isready and uci printed something", piece + "\n" + out);
    }
    return go_on;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    (void)output();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    // The program as it starts: option on, tree generator unseeded, then what the loop sets up.
    fuzz::restart_calvren_clock();
    compact::own_book = 1;
    compact::book_rng = 0;
    compact::set_fen(compact::START_FEN);
    compact::clear_game_history();

    size_t start = 0;
    while (start < input.size()) {
        const size_t nl = input.find('\n', start);
        const size_t end = nl == std::string::npos ? input.size() : nl + 1;
        // fgets stops at a newline or when its buffer is full; a NUL ends the C string early.
        for (size_t p = start; p < end; p += LINE_PIECE) {
            std::string piece = input.substr(p, std::min(LINE_PIECE, end - p));
            piece = piece.substr(0, piece.find('\0'));
            if (!run_piece(piece)) return 0;
        }
        start = end;
    }
    return 0;
}
