// Static evaluation: worked examples and the thresholds that switch terms on and off.
#include <gtest/gtest.h>

#include "compact_test_support.h"
#include "evaluate.h"

using namespace compact;

namespace {
int eval_of(const char* fen) {
    set_fen(fen);
    return evaluate();
}
}  // namespace

TEST(CompactEvaluate, WorkedExamples) {
    struct Case {
        const char* fen;
        int expected;
    };
    const Case cases[] = {
        // Material and tables cancel; the tempo bonus goes to whichever side moves.
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 10},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b KQkq - 0 1", 10},
        // Queen d1 -5, kings cancel; mop-up 16 * (14 - 7) + 47 * 3 = 253; tempo 10.
        {"4k3/8/8/8/8/8/8/3QK3 w - - 0 1", 900 - 5 + 253 + 10},
        // The same with colours swapped: Black is ahead and to move.
        {"3qk3/8/8/8/8/8/8/4K3 b - - 0 1", 900 - 5 + 253 + 10},
        // e5 and d6 block each other: neither pawn is passed (19 + 2 + tempo).
        {"4k3/8/3p4/4P3/8/8/8/4K3 w - - 0 1", 31},
        // e5 is passed (+70); d4 is held by c2: 100 + 19 - 1 - 27 + 70 + 10.
        {"4k3/8/8/4P3/3p4/8/2P5/4K3 w - - 0 1", 171},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fen);
        EXPECT_EQ(eval_of(c.fen), c.expected);
    }
}

TEST(CompactEvaluate, EndgameKingTableFromThreePiecesDown) {
    // Moving the White king e1 -> d4 changes the score by the endgame table (41 + 30)
    // with three pieces on the board, by the middle-game table (-40 - 1) with four.
    const int three = eval_of("4k3/8/8/8/8/8/8/1NB1K1n1 w - - 0 1") - eval_of("4k3/8/8/8/3K4/8/8/1NB3n1 w - - 0 1");
    EXPECT_EQ(three, -71);
    const int four = eval_of("4kb2/8/8/8/8/8/8/1NB1K1n1 w - - 0 1") - eval_of("4kb2/8/8/8/3K4/8/8/1NB3n1 w - - 0 1");
    EXPECT_EQ(four, 41);
}

TEST(CompactEvaluate, RookTermsOnlyWithTenPiecesOrFewer) {
    // Rook a7 against a6: table 6 against -5, plus 40 for the seventh rank when the late terms
    // apply (the open file counts on both squares).
    const int few = eval_of("4k3/R7/8/8/8/8/8/4K3 w - - 0 1") - eval_of("4k3/8/R7/8/8/8/8/4K3 w - - 0 1");
    EXPECT_EQ(few, 11 + 40);
    const int many = eval_of("1nbqkbnr/R7/8/8/8/8/8/1NBQKBNR w - - 0 1") -
                     eval_of("1nbqkbnr/8/R7/8/8/8/8/1NBQKBNR w - - 0 1");
    EXPECT_EQ(many, 11);
    // Open file 20, half-open (enemy pawns only) 10, own pawn 0.
    const int open = eval_of("4k3/8/8/8/8/8/8/R3K3 w - - 0 1");
    const int half_open = eval_of("4k3/p7/8/8/8/8/8/R3K3 w - - 0 1");
    const int own = eval_of("4k3/8/8/8/8/8/P7/R3K3 w - - 0 1");
    // Both pawns read a 0 table entry and, passed on their second rank, earn no bonus.
    EXPECT_EQ(open - half_open, 100 + 10);
    EXPECT_EQ(own - open, 100 - 20);
}

TEST(CompactEvaluate, MopUpNeedsABareWeakerSide) {
    // Black king d4 against a8 (White king e1): the tables move alike in both pairs, the
    // mop-up only without the Black knight: 16 * (14 - 4) + 0 against 16 * (14 - 11) + 47 * 6.
    const int bare = eval_of("8/8/8/8/3k4/8/8/R3K3 w - - 0 1") - eval_of("k7/8/8/8/8/8/8/R3K3 w - - 0 1");
    const int knight = eval_of("8/8/8/8/3k4/8/4n3/R3K3 w - - 0 1") - eval_of("k7/8/8/8/8/8/4n3/R3K3 w - - 0 1");
    EXPECT_EQ(bare - knight, 160 - 330);
}

TEST(CompactEvaluate, BlackToMoveIsTheNegatedWhiteView) {
    const int white = eval_of("4k3/8/8/8/8/8/8/3QK3 w - - 0 1");
    const int black = eval_of("4k3/8/8/8/8/8/8/3QK3 b - - 0 1");
    EXPECT_EQ(white - 10, -(black - 10));
}
