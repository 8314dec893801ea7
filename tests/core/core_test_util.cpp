/*
 * Shared helpers for the chess-core tests. They load the perft fixture once, list generated and
 * legal moves, and capture a Position's whole state for comparison. A test takes a snapshot before
 * make/unmake and compares it with expect_same afterwards. expect_matches_rebuild instead checks
 * the incrementally kept fields against a position rebuilt from its own FEN. Both comparisons need
 * the cached check squares filled on each side first, because the derived-field check asserts they
 * are set.
 */
#include "core_test_util.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>

#include "movegen.h"

const std::vector<FixtureLine>& perft_fixture() {
    // The lambda runs once, on the first call, and every later call returns the same vector. If
    // the file cannot be opened, the vector is simply empty.
    static const std::vector<FixtureLine> lines = [] {
        std::vector<FixtureLine> out;
        std::ifstream in(PERFT_FIXTURE);
        std::string line;
        while (std::getline(in, line)) {
            if (line.empty() || line[0] == '#') continue;
            std::istringstream fields(line);
            FixtureLine entry;
            std::string part;
            // The FEN is the text before the first ';', with trailing spaces dropped. Each later
            // ';' field is read by stoull, which throws on a field it cannot read. For example,
            // "fen ;20;400" gives counts {20, 400}.
            std::getline(fields, entry.fen, ';');
            while (entry.fen.size() && entry.fen.back() == ' ') entry.fen.pop_back();
            while (std::getline(fields, part, ';')) entry.counts.push_back(std::stoull(part));
            out.push_back(entry);
        }
        return out;
    }();
    return lines;
}

std::vector<Move> generated_moves(const Position& pos) {
    ScoredMove list[MAX_MOVES];
    // generate_moves fills the array and returns one past its last move; the list holds MAX_MOVES
    // entries.
    ScoredMove* end = generate_moves(pos, list);
    std::vector<Move> out;
    for (ScoredMove* m = list; m != end; ++m) out.push_back(m->move);
    return out;
}

std::vector<Move> legal_moves(const Position& pos) {
    std::vector<Move> out;
    for (Move m : generated_moves(pos))
        if (pos.is_legal(m)) out.push_back(m);
    return out;
}

Move find_move(const Position& pos, const std::string& uci) {
    // Returns the first generated move whose coordinate text matches. Legality is not checked.
    for (Move m : generated_moves(pos))
        if (move_to_uci(m) == uci) return m;
    return MOVE_NONE;
}

Snapshot snapshot(const Position& pos) {
    Snapshot s;
    s.fen = pos.to_fen();
    std::memcpy(s.board, pos.board, sizeof s.board);
    std::memcpy(s.pawn_file_bits, pos.pawn_file_bits, sizeof s.pawn_file_bits);
    std::memcpy(s.by_type, pos.by_type, sizeof s.by_type);
    std::memcpy(s.by_color, pos.by_color, sizeof s.by_color);
    s.game_ply = pos.game_ply;
    s.state_index = pos.state_index;
    pos.check_squares(PAWN);  // fills the cached check squares, so that they are compared too
    // The state is copied after check_squares has run, so check_squares_set is true, which
    // expect_same_derived_fields asserts.
    s.state = *pos.st;
    return s;
}

namespace {

// The fields that follow from the pieces and rights alone: keys, running sums, check and pin sets, check squares.
void expect_same_derived_fields(const PlyState& x, const PlyState& y) {
    EXPECT_EQ(x.key, y.key);
    EXPECT_EQ(x.pawn_key, y.pawn_key);
    EXPECT_EQ(x.mat, y.mat);
    EXPECT_EQ(x.pst_mg, y.pst_mg);
    EXPECT_EQ(x.pst_eg, y.pst_eg);
    EXPECT_EQ(x.ph_mat, y.ph_mat);
    EXPECT_EQ(x.checkers, y.checkers);
    for (int c = 0; c < 2; ++c) {
        EXPECT_EQ(x.blockers[c], y.blockers[c]) << "blockers " << c;
        EXPECT_EQ(x.pinners[c], y.pinners[c]) << "pinners " << c;
    }
    // If either side's cache was never filled, the helper stops here, because comparing stale
    // check squares would mean nothing.
    ASSERT_TRUE(x.check_squares_set && y.check_squares_set);
    for (int k = 0; k < 7; ++k) EXPECT_EQ(x.check_squares[k], y.check_squares[k]) << "check_squares " << k;
}

}  // namespace

void expect_same(const Snapshot& a, const Snapshot& b, const std::string& context) {
    SCOPED_TRACE(context);
    EXPECT_EQ(a.fen, b.fen);
    EXPECT_EQ(0, std::memcmp(a.board, b.board, sizeof a.board));
    EXPECT_EQ(0, std::memcmp(a.pawn_file_bits, b.pawn_file_bits, sizeof a.pawn_file_bits));
    for (int k = 0; k < 7; ++k) EXPECT_EQ(a.by_type[k], b.by_type[k]) << "by_type " << k;
    EXPECT_EQ(a.by_color[0], b.by_color[0]);
    EXPECT_EQ(a.by_color[1], b.by_color[1]);
    EXPECT_EQ(a.game_ply, b.game_ply);
    EXPECT_EQ(a.state_index, b.state_index);
    // Plain state fields are compared here; fields derivable from the pieces go through the shared
    // helper.
    const PlyState &x = a.state, &y = b.state;
    EXPECT_EQ(x.castling_rights, y.castling_rights);
    EXPECT_EQ(x.ep_square, y.ep_square);
    EXPECT_EQ(x.rule50, y.rule50);
    EXPECT_EQ(x.plies_from_null, y.plies_from_null);
    EXPECT_EQ(x.captured, y.captured);
    EXPECT_EQ(x.last_move, y.last_move);
    expect_same_derived_fields(x, y);
}

void expect_matches_rebuild(const Position& pos, const std::string& context) {
    SCOPED_TRACE(context);
    static Position fresh;  // reused: building a Position allocates its whole state stack
    // The rebuild from the FEN computes every derived field from scratch, so any drift in the
    // incremental updates shows as a mismatch.
    fresh.set_fen(pos.to_fen());
    // Both positions must fill their check-square caches before the comparison, or its assertion
    // fails.
    pos.check_squares(PAWN);
    fresh.check_squares(PAWN);
    expect_same_derived_fields(*pos.st, *fresh.st);
    EXPECT_EQ(0, std::memcmp(pos.pawn_file_bits, fresh.pawn_file_bits, sizeof pos.pawn_file_bits));
    for (int k = 0; k < 7; ++k) EXPECT_EQ(pos.by_type[k], fresh.by_type[k]);
}
