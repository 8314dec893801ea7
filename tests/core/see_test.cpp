// Static exchange evaluation on worked exchanges.
#include <gtest/gtest.h>

#include "core_test_util.h"
#include "see.h"

TEST(StaticExchange, WorkedExchanges) {
    struct Case {
        const char* fen;
        const char* move;
        int32_t value;
    };
    const Case cases[] = {
        {"4k3/8/8/4p3/8/5N2/8/4K3 w - - 0 1", "f3e5", 82},          // undefended pawn
        {"4k3/8/3p4/4p3/8/5N2/8/4K3 w - - 0 1", "f3e5", -255},      // pawn defends
        {"4k3/8/2n5/4p3/8/3N1N2/8/4K3 w - - 0 1", "f3e5", 82},      // knight for knight, pawn up
        {"4k3/8/2p5/3n4/4P3/8/8/4K3 w - - 0 1", "e4d5", 337},       // stops early: the gain stands
        {"4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", "e5d6", 82},          // en passant
        {"4k3/8/8/8/8/8/4P3/4K3 w - - 0 1", "e2e4", 0},             // quiet move
        {"4k3/8/8/8/8/8/8/4K2R w K - 0 1", "e1g1", 0},              // castling
        {"4k3/P7/8/8/8/8/8/4K3 w - - 0 1", "a7a8q", 0},             // promotion onto an empty square
        {"4k3/4r3/8/4p3/8/8/4R3/4R1K1 w - - 0 1", "e2e5", 82},      // x-ray: the rear rook joins
        {"4k3/4r3/8/4p3/8/8/4R3/6K1 w - - 0 1", "e2e5", -395},      // without it the rook is lost
        {"4k3/8/8/4q3/8/8/8/4R1K1 w - - 0 1", "e1e5", 1025},        // undefended queen
        {"4k3/8/5p2/4q3/8/8/8/4R1K1 w - - 0 1", "e1e5", 1025},      // a losing recapture ends the count
        {"4k3/8/8/3bn3/8/8/8/3RK3 w - - 0 1", "d1d5", 365},         // the knight cannot retake on d5
        {"4k3/8/8/3b4/4K3/8/8/8 w - - 0 1", "e4d5", 365},           // the king takes like any piece
        {"3rk3/8/8/3b4/4K3/8/8/8 w - - 0 1", "e4d5", -19635},       // and counts 20000 when retaken
    };
    Position pos;
    for (const Case& c : cases) {
        pos.set_fen(c.fen);
        const Move m = find_move(pos, c.move);
        ASSERT_NE(MOVE_NONE, m) << c.fen << " " << c.move;
        EXPECT_EQ(c.value, static_exchange_eval(pos, m)) << c.fen << " " << c.move;
        EXPECT_EQ(c.fen, pos.to_fen());  // the position is untouched
    }
}

TEST(StaticExchange, LongExchangeStopsAtTheSwapListEnd) {
    // Artificial stacks of queens on one file: more than 30 captures are possible, and
    // the evaluation must stop at its 31st capture without reading past its list.
    Position pos;
    pos.set_fen("qqqqqqqq/qqqqqqqq/qqqqqqqq/qqqqqqqq/QQQQQQQQ/QQQQQQQQ/QQQQQQQQ/QQQQQQQQ w - - 0 1");
    const Move m = encode_move(make_square(3, 3), make_square(3, 4));  // d4xd5
    const int32_t v = static_exchange_eval(pos, m);
    EXPECT_GE(v, -1025);
    EXPECT_LE(v, 1025);
}
