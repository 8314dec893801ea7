// calvren's FEN reader and everything its position goes through.
//
// Input: FEN text up to the first newline, then bytes that choose a walk of legal moves
// and a search depth. At every position of the walk:
//   - set_fen leaves no piece off the 8x8 board and only valid codes, side and rights;
//   - every generated move starts on a piece of the side to move and ends on the board,
//     not on one of its own pieces, with consistent flag and promotion fields;
//   - make/unmake of every generated move restores the board and its hash exactly; a
//     double push, and only a double push, leaves an en-passant square;
//   - the exchange value of a capture lies between gain - mover and gain, and the board
//     is the same afterwards; the evaluation is the same when repeated;
//   - perft 1 and 2 equal the legal move counts;
//   - where the text means the same sane position to brelvin (one king each, no pawn on
//     a back rank, the side not to move not in check, consistent rights and en-passant
//     square), both engines have the same legal moves, here and after each of them;
// and at the last position a search of depth 1-2 gives a legal best move and principal
// variation (or none exactly when there is no legal move) and leaves the board as it was.
// The search stops at a deadline after a fixed number of nodes (cap_calvren_search).
#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "brelvin_checks.h"
#include "calvren_checks.h"
#include "compact/evaluate.h"
#include "compact/game_history.h"
#include "compact/movegen.h"
#include "compact/perft.h"
#include "compact/search.h"
#include "compact/see.h"
#include "core/movegen.h"
#include "core/position.h"
#include "fuzz_support.h"

namespace {

using fuzz::fail;

constexpr int MAX_WALK = 10;

std::string here(const std::string& what) { return what + "\n" + fuzz::calvren_board_text(compact::board); }

void check_move_fields(const compact::Move& m) {
    const compact::Board& b = compact::board;
    const int sign = b.white_to_move ? 1 : -1;
    const std::string t = fuzz::calvren_text(m);
    FUZZ_CHECK(compact::on_board(m.from) && compact::on_board(m.to), "move leaves the board", here(t));
    FUZZ_CHECK(b.squares[m.from] * sign > 0, "move of a piece not of the side to move", here(t));
    FUZZ_CHECK(b.squares[m.to] * sign <= 0, "move onto an own piece", here(t));
    FUZZ_CHECK(m.flag <= compact::FLAG_PROMOTION, "bad move flag", here(t));
    if (m.flag == compact::FLAG_PROMOTION)
        FUZZ_CHECK(m.promo >= compact::KNIGHT && m.promo <= compact::QUEEN, "bad promotion piece", here(t));
    else
        FUZZ_CHECK(m.promo == 0, "promotion piece on a move that does not promote", here(t));
    if (m.flag != compact::FLAG_NORMAL && m.flag != compact::FLAG_CASTLING && m.flag != compact::FLAG_PROMOTION)
        FUZZ_CHECK(compact::kind_of(b.squares[m.from]) == compact::PAWN, "pawn flag on another piece", here(t));
}

void check_exchange(const compact::Move& m) {
    const compact::Board& b = compact::board;
    if (b.squares[m.to] == 0) return;
    const compact::Board before = b;
    const int32_t v = compact::see(m.from, m.to);
    FUZZ_CHECK(fuzz::same_board(before, compact::board), "see changed the board", here(fuzz::calvren_text(m)));
    const int32_t gain = compact::see_value[compact::kind_of(b.squares[m.to])];
    const int32_t mover = compact::see_value[compact::kind_of(b.squares[m.from])];
    FUZZ_CHECK(v <= gain && v >= gain - mover, "exchange value outside [gain - mover, gain]",
          here(fuzz::calvren_text(m) + " gives " + std::to_string(v)));
}

// The checks of one position. Returns the legal moves; at the root also the sorted
// legal move texts after each of them.
std::vector<compact::Move> check_node(bool root, std::vector<std::vector<std::string>>* replies) {
    fuzz::check_calvren_board("at a node of the walk");
    const compact::Board before = compact::board;
    const uint32_t hash = compact::position_hash();
    const int32_t value = compact::evaluate();
    FUZZ_CHECK(compact::evaluate() == value, "evaluation changes when repeated", here(""));
    FUZZ_CHECK(fuzz::same_board(before, compact::board), "evaluation changed the board", here(""));

    std::vector<compact::Move> legal;
    uint64_t perft2 = 0;
    for (const compact::Move& m : fuzz::calvren_generated()) {
        check_move_fields(m);
        check_exchange(m);
        compact::Undo undo;
        compact::make_move(&m, &undo);
        fuzz::check_calvren_board("after make_move");
        if (m.flag == compact::FLAG_DOUBLE_PUSH)
            FUZZ_CHECK(compact::board.ep_square == (m.from + m.to) / 2, "double push without its en-passant square",
                       here(fuzz::calvren_text(m)));
        else
            FUZZ_CHECK(compact::board.ep_square == -1, "en-passant square after a move that is no double push",
                       here(fuzz::calvren_text(m)));
        if (compact::mover_king_safe()) {
            legal.push_back(m);
            if (root) {
                replies->push_back(fuzz::calvren_legal_texts());
                perft2 += replies->back().size();
            }
        }
        compact::unmake_move(&undo);
        FUZZ_CHECK(fuzz::same_board(before, compact::board), "make/unmake did not restore the board",
                   fuzz::calvren_text(m) + "\nbefore:\n" + fuzz::calvren_board_text(before) + "\nafter:\n" +
                       fuzz::calvren_board_text(compact::board));
        FUZZ_CHECK(compact::position_hash() == hash, "make/unmake changed the hash", here(fuzz::calvren_text(m)));
    }
    if (root) {
        FUZZ_CHECK(compact::perft(1) == legal.size(), "perft 1 differs from the legal move count", here(""));
        FUZZ_CHECK(compact::perft(2) == perft2, "perft 2 differs from the legal moves after each legal move", here(""));
        FUZZ_CHECK(fuzz::same_board(before, compact::board), "perft changed the board", here(""));
    }
    return legal;
}

// calvren's board as brelvin reads the same text, when brelvin reads it and it is sane.
bool same_reading(const Position& pos) {
    const compact::Board& b = compact::board;
    for (int s = 0; s < 64; ++s) {
        const Piece p = pos.board[s];
        const int code = p == 0 ? 0 : (color_of(p) == WHITE ? type_of(p) : -type_of(p));
        if (b.squares[(s >> 3) * 16 + (s & 7)] != code) return false;
    }
    const int ep = pos.st->ep_square == NO_SQUARE ? -1
                                                  : static_cast<int>((pos.st->ep_square >> 3) * 16 + (pos.st->ep_square & 7));
    return b.white_to_move == (pos.side_to_move == WHITE ? 1 : 0) && static_cast<uint32_t>(b.castling) ==
           pos.st->castling_rights && b.ep_square == ep;
}

// calvren's legal move texts `a` against brelvin's in `pos`; false when not compared.
bool compare_legal(const std::vector<std::string>& a, const Position& pos, const std::string& path) {
    ScoredMove list[MAX_MOVES];
    if (generate_moves(pos, list) - list >= MAX_MOVES) return false;  // brelvin may have dropped moves
    const std::vector<std::string> b = fuzz::legal_move_texts(pos);
    if (a == b) return true;
    std::string d = "after" + path + "\ncalvren:";
    for (const auto& t : a) d += " " + t;
    d += "\nbrelvin:";
    for (const auto& t : b) d += " " + t;
    fail("calvren and brelvin disagree on the legal moves", d + "\n" + pos.to_fen());
}

Move find_text(const Position& pos, const std::string& text) {
    for (const Move m : fuzz::legal_moves(pos))
        if (move_to_uci(m) == text) return m;
    fail("a move text vanished", text);
}

// Both engines' legal moves here and, at the root, one move deeper; false when the
// moves here could not be compared (so the walk cannot go on in step).
bool differential(Position& pos, const std::string& path, const std::vector<compact::Move>& legal,
                  const std::vector<std::vector<std::string>>* replies) {
    // More than MAX_MOVES pseudo-legal moves: each engine drops some, differently.
    if (fuzz::calvren_generated().size() >= static_cast<size_t>(compact::MAX_MOVES)) return false;
    if (!compare_legal(fuzz::calvren_legal_texts(), pos, path)) return false;
    if (replies == nullptr) return true;
    for (size_t i = 0; i < legal.size(); ++i) {
        const std::string t = fuzz::calvren_text(legal[i]);
        const Move bm = find_text(pos, t);
        pos.make_move(bm);
        compare_legal((*replies)[i], pos, path + " " + t);
        pos.unmake_move(bm);
    }
    return true;
}

void check_search(int depth, const std::vector<compact::Move>& legal) {
    const compact::Board before = compact::board;
    compact::root_depth = depth;
    compact::nodes = compact::qnodes = compact::capnodes = 0;
    compact::maxply = 0;
    compact::clear_killers_and_null_marks();
    for (compact::PlyState& s : compact::ply_state) s.pv_len = 0;
    compact::pv_on = 1;
    compact::stop = 0;
    fuzz::cap_calvren_search();
    const int32_t score = compact::search_root(depth);
    const bool stopped = compact::stop != 0;
    compact::stop = 0;
    compact::deadline = 0;
    compact::pv_on = 0;
    FUZZ_CHECK(fuzz::same_board(before, compact::board), "search changed the board", here(""));
    const std::string best = fuzz::calvren_text(compact::root_best);
    if (legal.empty()) {
        FUZZ_CHECK(compact::is_empty_move(compact::root_best), "best move where there is no legal move", here(best));
        FUZZ_CHECK(score == compact::ROOT_ALPHA, "score of a position without moves", here(std::to_string(score)));
        return;
    }
    // Stopped inside the subtree of the first legal move, the root has not chosen yet.
    if (stopped && compact::is_empty_move(compact::root_best)) return;
    bool found = false;
    for (const compact::Move& m : legal) found = found || compact::same_move(m, compact::root_best);
    FUZZ_CHECK(found, "search's best move is not legal", here(best));
    if (stopped) return;  // lines of an interrupted search are not reported
    std::vector<std::string> pv;
    const int len = std::min(compact::ply_state[0].pv_len, depth);
    for (int k = 0; k < len; ++k) pv.push_back(fuzz::calvren_text(compact::ply_state[0].pv[k]));
    FUZZ_CHECK(!pv.empty() && pv[0] == best, "principal variation does not start with the best move", here(best));
    const std::string why = fuzz::check_calvren_line(compact::board, pv);
    FUZZ_CHECK(why.empty(), "principal variation is not a legal line", why);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::init_brelvin();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const size_t nl = text.find('\n');
    const std::string fen = text.substr(0, nl);
    fuzz::ByteReader bytes(data + (nl == std::string::npos ? size : nl + 1), nl == std::string::npos ? 0 : size - nl - 1);
    const uint8_t opts = bytes.byte();
    const int depth = opts % 3;
    const int walk = (opts >> 2) % (MAX_WALK + 1);

    fuzz::restart_calvren_clock();
    compact::clear_game_history();
    compact::set_fen(fen.c_str());

    // brelvin's reading of the same text, for the comparison.
    static Position* brelvin_pos = new Position;
    bool compare = false;
    try {
        brelvin_pos->set_fen(fen);
        compare = fuzz::sane_position(*brelvin_pos) && same_reading(*brelvin_pos);
    } catch (const std::invalid_argument&) {
    }

    std::vector<std::vector<std::string>> replies;
    std::vector<compact::Move> legal = check_node(true, &replies);
    std::string path;
    if (compare) compare = differential(*brelvin_pos, path, legal, &replies);
    for (int ply = 0; ply < walk && !legal.empty(); ++ply) {
        const compact::Move m = legal[bytes.byte() % legal.size()];
        const std::string t = fuzz::calvren_text(m);
        compact::Undo undo;
        compact::make_move(&m, &undo);
        legal = check_node(false, nullptr);
        if (compare) {
            brelvin_pos->make_move(find_text(*brelvin_pos, t));
            path += " " + t;
            compare = differential(*brelvin_pos, path, legal, nullptr);
        }
    }
    if (depth > 0) check_search(depth, legal);
    return 0;
}
