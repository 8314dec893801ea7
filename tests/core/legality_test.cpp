// Legality, pseudo-legality of stored moves, and the check test: worked positions,
// plus exhaustive comparisons with the generator and with making the move.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "core_test_util.h"
#include "movegen.h"
#include "tables.h"

namespace {

constexpr Square sq(const char* name) { return make_square(name[0] - 'a', name[1] - '1'); }

}  // namespace

TEST(Legality, WorkedPositions) {
    struct Case {
        const char* fen;
        const char* move;
        bool legal;
    };
    const Case cases[] = {
        {"8/8/8/KPp4r/8/8/8/7k w - c6 0 1", "b5c6", false},  // en passant opens the rank
        {"8/8/7r/KPp5/8/8/8/7k w - c6 0 1", "b5c6", true},
        {"8/8/8/8/8/8/8/r3K2k w - - 0 1", "e1f1", false},   // the rank attack goes through the king's square
        {"8/8/8/8/8/8/8/r3K2k w - - 0 1", "e1e2", true},
        {"7k/8/8/b7/8/8/3B4/4K3 w - - 0 1", "d2c3", true},   // pinned bishop along the pin line
        {"7k/8/8/b7/8/8/3B4/4K3 w - - 0 1", "d2b4", true},
        {"7k/8/8/b7/8/8/3B4/4K3 w - - 0 1", "d2a5", true},
        {"7k/8/8/b7/8/8/3B4/4K3 w - - 0 1", "d2e3", false},
        {"4k3/8/8/8/4r3/8/4R3/4K3 w - - 0 1", "e2e4", true},
        {"4k3/8/8/8/4r3/8/4R3/4K3 w - - 0 1", "e2d2", false},
        {"4k3/8/8/8/8/8/8/4K2R w K - 0 1", "e1g1", true},
        {"8/8/8/8/8/8/8/4K1k1 w - - 0 1", "e1f1", false},   // next to the other king
    };
    Position pos;
    for (const Case& c : cases) {
        pos.set_fen(c.fen);
        const Move m = find_move(pos, c.move);
        ASSERT_NE(MOVE_NONE, m) << c.fen << " " << c.move;
        EXPECT_EQ(c.legal, pos.is_legal(m)) << c.fen << " " << c.move;
    }
    // Without a king nothing can be exposed.
    pos.set_fen("8/8/8/1Pp4r/8/8/8/7k w - c6 0 1");
    EXPECT_TRUE(pos.is_legal(find_move(pos, "b5c6")));
}

TEST(PseudoLegal, WorkedMoves) {
    struct Case {
        const char* fen;
        Move move;
        bool accepted;
    };
    const Case cases[] = {
        {"4k3/4P3/8/8/8/8/8/4K3 w - - 0 1", encode_move(sq("e7"), sq("e8")), false},  // promotion kind missing
        {"4k3/4P3/8/8/8/8/8/4K3 w - - 0 1", encode_promotion(sq("e7"), sq("e8"), QUEEN), false},  // push onto an occupied square
        {"3k4/4P3/8/8/8/8/8/4K3 w - - 0 1", encode_promotion(sq("e7"), sq("e8"), KNIGHT), true},
        {"3k4/8/4P3/8/8/8/8/4K3 w - - 0 1", encode_promotion(sq("e6"), sq("e7"), QUEEN), false},
        {"3k4/8/4P3/8/8/8/8/4K3 w - - 0 1", encode_move(sq("e6"), sq("e7")), true},
        {"4k3/8/8/8/8/4P3/8/4K3 w - - 0 1", encode_move(sq("e3"), sq("e5")), false},  // double push from rank 3
        {"4k3/8/8/8/8/8/4P3/4K3 w - - 0 1", encode_move(sq("e2"), sq("e4")), true},
        {"4k3/8/8/8/8/4n3/4P3/4K3 w - - 0 1", encode_move(sq("e2"), sq("e4")), false},  // passed square blocked
        {"4k3/8/8/8/8/8/8/1N2K3 w - - 0 1", encode_move(sq("b1"), sq("c3")), true},
        {"4k3/8/8/8/8/8/8/1N2K3 w - - 0 1", encode_move(sq("b1"), sq("b3")), false},
        {"4k3/8/8/8/8/8/8/1N2K3 b - - 0 1", encode_move(sq("b1"), sq("c3")), false},  // not our piece
        {"4k3/8/8/8/8/8/8/R3K3 w Q - 0 1", encode_move(sq("a1"), sq("a8")), true},
        {"r3k3/8/8/8/8/8/8/R3K3 w Q - 0 1", encode_move(sq("a1"), sq("e1")), false},  // own piece on target
        {"4k3/8/8/8/8/8/8/R3K3 w Q - 0 1", encode_move(SQ_E1, SQ_C1, MOVE_CASTLING), true},
        {"4k3/8/8/8/8/3r4/8/R3K3 w Q - 0 1", encode_move(SQ_E1, SQ_C1, MOVE_CASTLING), false},  // d1 attacked
        {"4k3/8/8/8/8/4r3/8/R3K3 w Q - 0 1", encode_move(SQ_E1, SQ_C1, MOVE_CASTLING), false},  // in check
        {"4k3/8/8/8/8/8/8/R3K3 w - - 0 1", encode_move(SQ_E1, SQ_C1, MOVE_CASTLING), false},    // no right
        {"4k3/8/8/8/8/8/8/4K2R w K - 0 1", encode_move(SQ_E1, SQ_C1, MOVE_CASTLING), false},
        {"4k3/8/8/2pP4/8/8/8/4K3 w - c6 0 1", encode_move(sq("d5"), sq("c6"), MOVE_EN_PASSANT), true},
        {"4k3/8/8/2pP4/8/8/8/4K3 w - - 0 1", encode_move(sq("d5"), sq("c6"), MOVE_EN_PASSANT), false},
        {"4k3/8/8/3P4/8/8/8/4K3 w - c6 0 1", encode_move(sq("d5"), sq("c6"), MOVE_EN_PASSANT), false},  // no pawn behind
        {"4k3/8/8/2pK4/8/8/8/8 w - c6 0 1", encode_move(sq("d5"), sq("c6"), MOVE_EN_PASSANT), false},  // only pawns
        {"4k3/8/8/8/8/8/8/4K3 w - - 0 1", MOVE_NONE, false},
        {"4k3/8/8/8/8/8/8/1K6 w - - 0 1", MOVE_NULL, false},
    };
    Position pos;
    for (const Case& c : cases) {
        pos.set_fen(c.fen);
        EXPECT_EQ(c.accepted, pos.is_pseudo_legal(c.move)) << c.fen << " " << move_to_uci(c.move);
    }
}

// Outside check, the generator's moves are exactly the moves is_pseudo_legal accepts
// (promotion bits of other kinds aside); in check, every generated move is accepted.
TEST(PseudoLegal, AgreesWithTheGenerator) {
    Position pos;
    int positions = 0;
    for (const FixtureLine& line : perft_fixture()) {
        if (++positions % 2) continue;  // half the fixture is plenty for 65536 codes each
        pos.set_fen(line.fen);
        const std::vector<Move> gen = generated_moves(pos);
        const std::set<Move> generated(gen.begin(), gen.end());
        for (Move m : gen) ASSERT_TRUE(pos.is_pseudo_legal(m)) << line.fen << " " << move_to_uci(m);
        if (pos.in_check()) continue;
        for (uint32_t code = 0; code < 65536; ++code) {
            const Move m = static_cast<Move>(code);
            if (move_kind(m) != MOVE_PROMOTION && (m & 0x3000)) continue;
            ASSERT_EQ(generated.count(m) == 1, pos.is_pseudo_legal(m)) << line.fen << " " << move_to_uci(m) << " kind "
                                                                        << (m >> 14);
        }
    }
}

TEST(GivesCheck, WorkedMoves) {
    struct Case {
        const char* fen;
        const char* move;
        bool check;
    };
    const Case cases[] = {
        {"8/4P3/8/4k3/8/8/8/K7 w - - 0 1", "e7e8q", true},         // through the vacated e7
        {"8/4P3/8/4k3/8/8/8/K7 w - - 0 1", "e7e8n", false},
        {"8/7k/8/8/8/8/2N5/1B5K w - - 0 1", "c2e3", true},        // discovered by the bishop
        {"5k2/8/8/8/8/8/8/4K2R w K - 0 1", "e1g1", true},          // the castled rook checks
        {"8/8/8/r1pP3k/8/8/8/4K3 w - c6 0 1", "d5c6", false},
        {"8/8/8/R1pP3k/8/8/8/4K3 w - c6 0 1", "d5c6", true},       // both pawns leave the rank
        {"4k3/8/8/8/8/8/3N4/4K3 w - - 0 1", "d2f3", false},
        {"4k3/8/8/8/8/8/3N4/4K3 w - - 0 1", "d2c4", false},
        {"4k3/8/8/8/4N3/8/8/4K3 w - - 0 1", "e4d6", true},
        {"4k3/8/8/8/8/8/4K3/4R3 w - - 0 1", "e2d2", true},         // the king uncovers the rook
        {"4k3/8/8/8/8/8/4K3/4R3 w - - 0 1", "e2e3", false},        // and stays on the line here
        {"3k4/8/8/8/8/8/8/3QK3 w - - 0 1", "d1d7", true},
    };
    Position pos;
    for (const Case& c : cases) {
        pos.set_fen(c.fen);
        const Move m = find_move(pos, c.move);
        ASSERT_NE(MOVE_NONE, m) << c.fen << " " << c.move;
        EXPECT_EQ(c.check, pos.move_gives_check(m)) << c.fen << " " << c.move;
    }
    pos.set_fen("8/8/8/8/8/8/8/3QK3 w - - 0 1");  // no Black king
    for (Move m : generated_moves(pos)) EXPECT_FALSE(pos.move_gives_check(m));
}

// move_gives_check answers what making the move shows, for every legal move of the fixture.
TEST(GivesCheck, AgreesWithMakingTheMove) {
    Position pos;
    for (const FixtureLine& line : perft_fixture()) {
        pos.set_fen(line.fen);
        for (Move m : legal_moves(pos)) {
            const bool predicted = pos.move_gives_check(m);
            pos.make_move(m);
            const bool actual = pos.in_check();
            pos.unmake_move(m);
            ASSERT_EQ(actual, predicted) << line.fen << " " << move_to_uci(m);
        }
    }
}
