// Make and unmake: every incremental field after a make equals a rebuild from the
// pieces, and every unmake restores the position exactly; castling rights, en
// passant, promotions and the null move in detail.
#include <gtest/gtest.h>

#include <random>

#include "core_test_util.h"
#include "position.h"
#include "tables.h"
#include "zobrist.h"

namespace {

// Turns a name such as "e2" into file 4, rank 1; the name is not checked.
constexpr Square sq(const char* name) { return make_square(name[0] - 'a', name[1] - '1'); }

}  // namespace

// Each legal move is made, checked against a full rebuild, and unmade; state_index is 1 because
// one make pushes one state above the base.
TEST(MakeUnmake, EveryMoveOfEveryFixturePosition) {
    Position pos;
    for (const FixtureLine& line : perft_fixture()) {
        pos.set_fen(line.fen);
        const Snapshot before = snapshot(pos);
        for (Move m : legal_moves(pos)) {
            const std::string context = line.fen + " " + move_to_uci(m);
            pos.make_move(m);
            expect_matches_rebuild(pos, context);
            EXPECT_EQ(m, pos.st->last_move);
            EXPECT_EQ(1, pos.state_index);
            pos.unmake_move(m);
            expect_same(before, snapshot(pos), context);
            // Stops at the first failing move so one fault does not repeat for every later move.
            if (::testing::Test::HasFailure()) return;
        }
    }
}

TEST(MakeUnmake, LongRandomLinesWithNullMoves) {
    std::mt19937 rng(7);
    Position pos;
    for (int game = 0; game < 40; ++game) {
        // game * 5 modulo the fixture size spreads the 40 games, from a fixed seed, over the
        // fixture.
        pos.set_fen(perft_fixture()[game * 5 % perft_fixture().size()].fen);
        // history[k] is the position after k plies, so each unmake can be compared with the entry
        // before it.
        std::vector<Snapshot> history{snapshot(pos)};
        std::vector<Move> line;
        for (int ply = 0; ply < 120; ++ply) {
            std::vector<Move> moves = legal_moves(pos);
            Move m;
            // Null moves, about one ply in eight, are made only when not in check; with no legal
            // move either, the line ends.
            if (!pos.in_check() && rng() % 8 == 0) {
                m = MOVE_NULL;
                pos.make_null_move();
                EXPECT_EQ(0u, pos.st->plies_from_null);
                EXPECT_EQ(NO_SQUARE, static_cast<Square>(pos.st->ep_square));
            } else if (!moves.empty()) {
                m = moves[rng() % moves.size()];
                pos.make_move(m);
            } else {
                break;
            }
            line.push_back(m);
            expect_matches_rebuild(pos, "after " + move_to_uci(m));
            history.push_back(snapshot(pos));
        }
        // Moves are undone in reverse order; after the pop, history.back() is the position before
        // the undone move, and null moves use their own unmake.
        while (!line.empty()) {
            const Move m = line.back();
            line.pop_back();
            history.pop_back();
            if (m == MOVE_NULL) pos.unmake_null_move();
            else pos.unmake_move(m);
            expect_same(history.back(), snapshot(pos), "unmaking " + move_to_uci(m));
        }
        if (::testing::Test::HasFailure()) return;
    }
}

TEST(MakeUnmake, FirstMoveFromTheStart) {
    Position pos;
    EXPECT_EQ(6766, pos.st->ph_mat);
    EXPECT_EQ(0, pos.st->mat);
    // Mask 15 holds all four rights, and en-passant 64 is the empty value checked elsewhere as
    // NO_SQUARE.
    EXPECT_EQ(15u, pos.st->castling_rights);
    EXPECT_EQ(64u, pos.st->ep_square);
    EXPECT_EQ(0u, pos.st->checkers);
    for (int f = 0; f < 8; ++f) {
        // One bit per rank for each file: White's rank-2 pawns set bit 1 and Black's rank-7 pawns
        // bit 6; after e2e4 the e-file bit moves to bit 3, 0x08.
        EXPECT_EQ(0x02, pos.pawn_file_bits[WHITE][f]);
        EXPECT_EQ(0x40, pos.pawn_file_bits[BLACK][f]);
    }
    const uint64_t key = pos.st->key;
    pos.make_move(encode_move(sq("e2"), sq("e4")));
    EXPECT_EQ(20u, pos.st->ep_square);
    // A pawn move resets rule50, while plies_from_null and game_ply each count the ply.
    EXPECT_EQ(0u, pos.st->rule50);
    EXPECT_EQ(1u, pos.st->plies_from_null);
    EXPECT_EQ(1, pos.game_ply);
    EXPECT_EQ(0x08, pos.pawn_file_bits[WHITE][4]);
    EXPECT_EQ(6766, pos.st->ph_mat);
    EXPECT_EQ(0, pos.st->mat);
    // The key changes by the side entry, en-passant file 4 and the pawn leaving e2 for e4; no
    // castling entry, since the rights stay 15.
    EXPECT_EQ(key ^ zobrist_side ^ zobrist_ep[4] ^ zobrist_psq[make_piece(WHITE, PAWN)][sq("e2")] ^
                  zobrist_psq[make_piece(WHITE, PAWN)][sq("e4")],
              pos.st->key);
    pos.make_move(encode_move(sq("g8"), sq("f6")));
    // A knight move neither captures nor moves a pawn, so rule50 counts up to 1.
    EXPECT_EQ(1u, pos.st->rule50);
}

TEST(MakeUnmake, CastlingRightUpdates) {
    struct Case {
        const char* fen;
        const char* move;
        CastlingRights after;
    };
    const Case cases[] = {
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "h1h8", WHITE_OOO | BLACK_OOO},     // rook takes rook
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "e1d1", BLACK_OO | BLACK_OOO},      // king move
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "a1a5", WHITE_OO | BLACK_OO | BLACK_OOO},
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "e1g1", BLACK_OO | BLACK_OOO},
        {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", "e8c8", WHITE_OO | WHITE_OOO},
        {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", "a8a1", WHITE_OO | BLACK_OO},
        {"r3k2r/8/8/8/8/8/6P1/R3K2R w KQkq - 0 1", "g2g3", 15},                      // touches none
        {"r3k2r/1P6/8/8/8/8/8/R3K2R w KQkq - 0 1", "b7a8q", WHITE_OO | WHITE_OOO | BLACK_OO},
    };
    Position pos;
    for (const Case& c : cases) {
        pos.set_fen(c.fen);
        const uint64_t key_before = pos.st->key;
        const uint32_t rights_before = pos.st->castling_rights;
        const Move m = find_move(pos, c.move);
        ASSERT_NE(MOVE_NONE, m) << c.move;
        pos.make_move(m);
        EXPECT_EQ(c.after, pos.st->castling_rights) << c.fen << " " << c.move;
        expect_matches_rebuild(pos, c.move);
        // g2g3 is the only case that keeps the rights, so the expected key below is written for
        // that move alone.
        if (c.after == rights_before) {
            // No castling key enters when no right changes: only the side and the pawn move.
            const Piece p = make_piece(WHITE, PAWN);
            EXPECT_EQ(key_before ^ zobrist_side ^ zobrist_psq[p][sq("g2")] ^ zobrist_psq[p][sq("g3")], pos.st->key);
        }
    }
}

TEST(MakeUnmake, SpecialMovesAndTheirUndo) {
    Position pos;
    // Castling moves the rook, captures nothing and counts toward the fifty-move rule.
    pos.set_fen("r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 5 1");
    Move m = find_move(pos, "e1g1");
    ASSERT_EQ(0xC184, m);
    pos.make_move(m);
    EXPECT_EQ(make_piece(WHITE, ROOK), pos.board[sq("f1")]);
    EXPECT_EQ(0, pos.board[sq("h1")]);
    EXPECT_EQ(0u, pos.st->captured);
    // Castling is neither capture nor pawn move, so rule50 goes from 5 to 6.
    EXPECT_EQ(6u, pos.st->rule50);
    pos.unmake_move(m);
    EXPECT_EQ(make_piece(WHITE, ROOK), pos.board[sq("h1")]);

    // En passant records the pawn and puts it back behind the destination.
    pos.set_fen("4k3/8/8/3pP3/8/8/8/4K3 w - d6 7 1");
    m = find_move(pos, "e5d6");
    ASSERT_EQ(MOVE_EN_PASSANT, move_kind(m));
    pos.make_move(m);
    // The taken pawn stood on d5, behind the destination d6, and rule50 resets from 7.
    EXPECT_EQ(static_cast<uint32_t>(make_piece(BLACK, PAWN)), pos.st->captured);
    EXPECT_EQ(0, pos.board[sq("d5")]);
    EXPECT_EQ(0u, pos.st->rule50);
    pos.unmake_move(m);
    EXPECT_EQ(make_piece(BLACK, PAWN), pos.board[sq("d5")]);
    EXPECT_EQ(0, pos.board[sq("d6")]);

    // Capturing promotion: queen on a8, and the rook comes back on undo.
    pos.set_fen("r3k3/1P6/8/8/8/8/8/4K3 w q - 0 1");
    m = find_move(pos, "b7a8q");
    pos.make_move(m);
    EXPECT_EQ(make_piece(WHITE, QUEEN), pos.board[sq("a8")]);
    EXPECT_EQ(0u, pos.st->castling_rights);
    // Only the new queen is left besides the kings, so mat is its value, 1025.
    EXPECT_EQ(1025 - 0, pos.st->mat);
    pos.unmake_move(m);
    EXPECT_EQ(make_piece(WHITE, PAWN), pos.board[sq("b7")]);
    EXPECT_EQ(make_piece(BLACK, ROOK), pos.board[sq("a8")]);

    // The null move clears en passant, keeps the rights, and undoes completely.
    pos.set_fen("r3k2r/8/8/8/4P3/8/8/R3K2R b KQkq e3 3 1");
    const Snapshot before = snapshot(pos);
    pos.make_null_move();
    EXPECT_EQ(64u, pos.st->ep_square);
    EXPECT_EQ(15u, pos.st->castling_rights);
    // The null move resets plies_from_null yet counts for rule50, 3 to 4, and passes the move to
    // White.
    EXPECT_EQ(0u, pos.st->plies_from_null);
    EXPECT_EQ(4u, pos.st->rule50);
    EXPECT_EQ(MOVE_NULL, pos.st->last_move);
    EXPECT_EQ(WHITE, pos.side_to_move);
    expect_matches_rebuild(pos, "null move");
    pos.unmake_null_move();
    expect_same(before, snapshot(pos), "null move undone");
}

// blockers[c] holds the lone pieces, of either colour, between c's king and an enemy slider;
// pinners[c] holds c's sliders behind such a piece.
TEST(CheckInfo, BlockersPinnersAndCheckers) {
    Position pos;
    pos.set_fen("4r2k/8/8/8/8/8/4N3/4K3 w - - 0 1");
    EXPECT_EQ(square_bb(sq("e2")), pos.st->blockers[WHITE]);
    EXPECT_EQ(square_bb(sq("e8")), pos.st->pinners[BLACK]);
    pos.set_fen("4r2k/8/8/4r3/8/8/4N3/4K3 w - - 0 1");
    EXPECT_EQ(square_bb(sq("e2")), pos.st->blockers[WHITE]);
    EXPECT_EQ(square_bb(sq("e8")) | square_bb(sq("e5")), pos.st->pinners[BLACK]);
    pos.set_fen("7k/8/8/8/1b6/8/8/4K3 w - - 0 1");
    EXPECT_EQ(square_bb(sq("b4")), pos.st->checkers);
    pos.set_fen("7k/8/8/8/1b6/8/3P4/4K3 w - - 0 1");
    // The d2 pawn blocks the diagonal: no check, and b4 pins it.
    EXPECT_EQ(0u, pos.st->checkers);
    EXPECT_EQ(square_bb(sq("d2")), pos.st->blockers[WHITE]);
    EXPECT_EQ(square_bb(sq("b4")), pos.st->pinners[BLACK]);
    // An enemy blocker: the knight on e4 can uncover check on the Black king.
    pos.set_fen("4k3/8/8/8/4n3/8/8/4R1K1 w - - 0 1");
    EXPECT_EQ(square_bb(sq("e4")), pos.st->blockers[BLACK]);
    EXPECT_EQ(square_bb(sq("e1")), pos.st->pinners[WHITE]);
    // Two pieces between: no pin.
    pos.set_fen("4r2k/8/8/8/4P3/8/4N3/4K3 w - - 0 1");
    EXPECT_EQ(0u, pos.st->blockers[WHITE]);
    EXPECT_EQ(0u, pos.st->pinners[BLACK]);
}

#ifndef NDEBUG
TEST(StateStackDeathTest, MakingPastTheLastStateIsCaught) {
    // The threadsafe style runs each death test in a freshly started copy of the test binary.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Position pos;
    pos.set_fen("4k3/8/8/8/8/8/8/4K3 w - - 0 1");
    // The base state takes one slot, so STATE_STACK_SIZE - 1 null moves use up the rest.
    for (int i = 0; i < STATE_STACK_SIZE - 1; ++i) pos.make_null_move();
    EXPECT_EQ(0, pos.remaining_states());
    // With the stack full, any further make, null or regular, must abort in a debug build; the
    // empty pattern accepts any message.
    EXPECT_DEATH(pos.make_null_move(), "");
    EXPECT_DEATH(pos.make_move(encode_move(SQ_E1, sq("e2"))), "");
}
#endif
