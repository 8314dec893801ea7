// Static exchange evaluation: worked exchanges, x-rays, the side that starts, and bounds.
#include <gtest/gtest.h>

#include <cstring>

#include "compact_test_support.h"
#include "see.h"

using namespace compact;
using compact_test::sq;

TEST(CompactSee, Exchanges) {
    struct Case {
        const char* fen;
        const char* from;
        const char* to;
        int expected;
    };
    const Case cases[] = {
        {"4k3/8/2p5/3n4/4P3/8/8/4K3 w - - 0 1", "e4", "d5", 220},     // pawn takes defended knight
        {"4k3/8/2p5/3p4/8/8/3Q4/4K3 w - - 0 1", "d2", "d5", -800},    // queen takes defended pawn
        {"3r2k1/8/8/3p4/8/8/3R4/3RK3 w - - 0 1", "d2", "d5", 100},    // rear rook joins after d2 leaves
        {"3r2k1/8/8/3p4/8/8/3R4/4K3 w - - 0 1", "d2", "d5", -400},    // without it the rook is lost
        {"4k3/8/8/4p3/8/5N2/8/4K3 w - - 0 1", "f3", "d4", -320},      // onto a square a pawn guards
        {"4k3/8/8/4p3/8/5N2/8/4K3 b - - 0 1", "f3", "d4", 0},         // Black moves: White replies, nobody does
        {"4k3/8/8/3p4/4Q3/8/8/4K3 w - - 0 1", "e4", "d5", 100},       // undefended pawn
        {"4k3/3q4/8/3p4/8/8/3R4/3QK3 w - - 0 1", "d2", "d5", 100},    // queen behind the rook
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.fen) + " " + c.from + c.to);
        set_fen(c.fen);
        const Board before = board;
        EXPECT_EQ(see(sq(c.from), sq(c.to)), c.expected);
        EXPECT_EQ(std::memcmp(&board, &before, sizeof board), 0);
    }
}

TEST(CompactSee, KingRecapturesOntoADefendedSquareAtItsCost) {
    // Qxf7 with the king taking back, but a bishop guards f7: the king's capture loses it.
    set_fen("4k3/5p2/8/8/2B5/8/8/4KQ2 w - - 0 1");
    EXPECT_EQ(see(sq("f1"), sq("f7")), 100);
}

TEST(CompactSee, SquaresOffTheBoardAreRefused) {
    set_fen(START_FEN);
    const Board before = board;
    EXPECT_EQ(see(0x08, 0x14), 0);
    EXPECT_EQ(see(0x14, 0x88), 0);
    EXPECT_EQ(see(0xFFFFFF14u, 0x34), 0);  // only the low byte counts: 0x14 -> 0x34 is a pawn push
    EXPECT_EQ(std::memcmp(&board, &before, sizeof board), 0);
}

TEST(CompactSee, LongExchangesStopAtTwentyCaptures) {
    // Queens on every line into d4 from both sides: more captures than the exchange follows.
    set_fen("q2q2q1/1q1q1q2/2qqq3/qqqpQQQQ/2QQQ3/1Q1Q1Q2/Q2Q2Q1/k6K w - - 0 1");
    const Board before = board;
    const int value = see(sq("e4"), sq("d5"));
    EXPECT_GE(value, -900);
    EXPECT_LE(value, 100);
    EXPECT_EQ(std::memcmp(&board, &before, sizeof board), 0);
}
