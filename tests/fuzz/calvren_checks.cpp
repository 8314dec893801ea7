/*
 * Lists, prints, checks and replays moves on calvren's single global position, `compact::board`.
 * Generation fills the shared `compact::move_list`, which is copied out at once. A move counts as
 * legal when, after `make_move`, the mover's king is safe; the move is then unmade.
 * `check_calvren_line` puts a start board into the global, plays the line on it, and then puts the
 * saved board back.
 */
#include "calvren_checks.h"

#include <algorithm>
#include <cstring>

#include "compact/movegen.h"
#include "fuzz_support.h"

namespace fuzz {

std::vector<compact::Move> calvren_generated() {
    const int n = compact::generate_moves();
    FUZZ_CHECK(n >= 0 && n <= compact::MAX_MOVES, "calvren move count out of range", std::to_string(n));
    // The moves are copied so that a later `generate_moves`, which writes the shared list, cannot
    // change the returned vector.
    return std::vector<compact::Move>(compact::move_list, compact::move_list + n);
}

std::vector<compact::Move> calvren_legal() {
    std::vector<compact::Move> out;
    for (const compact::Move& m : calvren_generated()) {
        compact::Undo undo;
        compact::make_move(&m, &undo);
        const bool ok = compact::mover_king_safe();
        // Unmaking before the move is recorded gives each candidate the same starting position.
        compact::unmake_move(&undo);
        if (ok) out.push_back(m);
    }
    return out;
}

std::string calvren_text(const compact::Move& m) {
    // The buffer starts zeroed, so the string ends at the first NUL.
    char text[8] = {};
    compact::move_to_uci(&m, text);
    return text;
}

std::vector<std::string> calvren_legal_texts() {
    std::vector<std::string> out;
    for (const compact::Move& m : calvren_legal()) out.push_back(calvren_text(m));
    std::sort(out.begin(), out.end());
    return out;
}

std::string calvren_board_text(const compact::Board& b) {
    std::string s;
    for (int rank = 7; rank >= 0; --rank) {
        for (int file = 0; file < 8; ++file) {
            // Cells are laid out 16 per rank, and only the low eight of each rank are on the
            // board; for example, e4 is 3 * 16 + 4 = 52. Code 2 prints 'N' and code -6 prints 'k'.
            const int p = b.squares[rank * 16 + file];
            s += p == 0 ? '.' : (p > 0 ? " PNBRQK"[p] : " pnbrqk"[-p]);
        }
        s += '\n';
    }
    s += "side " + std::to_string(b.white_to_move) + " castling " + std::to_string(b.castling) + " ep " +
         std::to_string(b.ep_square);
    return s;
}

void check_calvren_board(std::string_view context) {
    const compact::Board& b = compact::board;
    // 128 cells are eight ranks of 16.
    for (int s = 0; s < 128; ++s) {
        if (!compact::on_board(s))
            FUZZ_CHECK(b.squares[s] == 0, "an off-board cell holds a piece", std::string(context) + " cell " + std::to_string(s));
        else
            FUZZ_CHECK(b.squares[s] >= -6 && b.squares[s] <= 6, "bad piece code", std::string(context));
    }
    FUZZ_CHECK(b.white_to_move == 0 || b.white_to_move == 1, "side to move is not 0 or 1", context);
    FUZZ_CHECK(b.castling >= 0 && b.castling <= 15, "castling rights out of range", context);
}

bool same_board(const compact::Board& a, const compact::Board& b) {
    return std::memcmp(a.squares, b.squares, sizeof a.squares) == 0 && a.white_to_move == b.white_to_move &&
           a.castling == b.castling && a.ep_square == b.ep_square;
}

std::string check_calvren_line(const compact::Board& start, const std::vector<std::string>& moves) {
    const compact::Board saved = compact::board;
    compact::board = start;
    std::string why;
    for (size_t i = 0; i < moves.size() && why.empty(); ++i) {
        bool found = false;
        // The legal moves are worked out again for each entry, because earlier moves stay made and
        // change the position.
        for (const compact::Move& m : calvren_legal()) {
            if (calvren_text(m) != moves[i]) continue;
            compact::Undo undo;
            compact::make_move(&m, &undo);
            found = true;
            break;
        }
        if (!found) why = "move " + std::to_string(i + 1) + " (" + moves[i] + ") is not legal in\n" + calvren_board_text(compact::board);
    }
    // The caller's board comes back whether the line failed or not.
    compact::board = saved;
    return why;
}

}  // namespace fuzz
