// Outposts, rook placement, centralised minors, king proximity to passers, mobility.
#include "eval_terms_fixture.h"

namespace {

TEST_F(EvalTermsTest, Outposts) {
    struct Case {
        const char* fen;
        int white, black;
    } cases[] = {
        // Knight e5 on d4's guard; enemy pawns only on its own file do not matter.
        {"4k3/4p3/8/4N3/3P4/8/8/4K3 w - - 0 1", 30, 0},
        {"4k3/4pp2/8/4N3/3P4/8/8/4K3 w - - 0 1", 0, 0},   // f7 can chase it
        {"4k3/8/8/4B3/3P4/8/8/4K3 w - - 0 1", 20, 0},     // bishop
        {"4k3/8/8/4N3/8/8/8/4K3 w - - 0 1", 0, 0},        // not defended by a pawn
        {"4k3/4N3/3P4/8/8/8/8/4K3 w - - 0 1", 0, 0},      // seventh rank is too far
        {"4k3/8/8/8/8/4N3/3P4/4K3 w - - 0 1", 0, 0},      // third rank is short of it for White
        {"4k3/8/8/3p4/4n3/8/8/4K3 w - - 0 1", 0, 30},     // Black knight e4, guarded by d5
        {"4k3/8/8/3p4/4n3/5P2/8/4K3 w - - 0 1", 0, 0},    // f3 can chase it
    };
    for (const Case& c : cases) {
        Position& pos = at(c.fen);
        EXPECT_EQ(outposts_white(pos), c.white) << c.fen;
        EXPECT_EQ(outposts_black(pos), c.black) << c.fen;
    }
}

TEST_F(EvalTermsTest, RookPlacement) {
    EXPECT_EQ(rook_placement(at("4k3/3R4/8/8/8/8/8/4K3 w - - 0 1"), WHITE), 40);  // open file + seventh
    EXPECT_EQ(rook_placement(at("4k3/8/8/8/3P4/8/8/3RK3 w - - 0 1"), WHITE), 0);  // own pawn on file
    EXPECT_EQ(rook_placement(at("4k3/8/8/3p4/8/8/8/3RK3 w - - 0 1"), WHITE), 10); // half-open
    EXPECT_EQ(rook_placement(at("4k3/8/8/8/8/8/3r4/4K3 w - - 0 1"), BLACK), 40);  // Black's seventh is rank 2
}

TEST_F(EvalTermsTest, MinorCenter) {
    EXPECT_EQ(minor_center(at("4k3/8/8/8/3N4/8/8/4K3 w - - 0 1"), WHITE), 8);
    EXPECT_EQ(minor_center(at("4k3/8/8/8/8/2N5/8/4K3 w - - 0 1"), WHITE), 0);
    EXPECT_EQ(minor_center(at("4k3/8/8/8/2N5/8/8/4K3 w - - 0 1"), WHITE), 4);
    EXPECT_EQ(minor_center(at("4k3/8/3b4/4n3/8/8/8/4K3 w - - 0 1"), BLACK), 12);  // e5 8 + d6 4
}

TEST_F(EvalTermsTest, KingPasserScalesWithPhase) {
    struct Case {
        const char* fen;
        int expected;
    } cases[] = {
        {"4k3/8/8/4P3/4K3/8/8/8 w - - 0 1", 11},       // (4 - 1) * 15 / 4; enemy king 3 away
        {"8/8/8/4k3/4p3/8/8/4K3 b - - 0 1", -11},      // Black's mirror image
        {"k7/8/8/4P3/4K3/8/8/8 w - - 0 1", 14},        // + (4 - 3) * 15 / 4 for a king 4 away
        {"4k1rq/8/8/4P3/4K3/8/8/QR6 w - - 0 1", 8},    // ph_mat 3004: scale 11
        {"4k1rq/8/8/4P3/4K3/8/8/QRQ5 w - - 0 1", 0},   // ph_mat 4029: t > 0.3
        {"4k3/8/3p4/4P3/4K3/8/8/8 w - - 0 1", 0},      // not passed
    };
    for (const Case& c : cases) EXPECT_EQ(king_passer(at(c.fen)), c.expected) << c.fen;
}

TEST_F(EvalTermsTest, KingPasserScaleBoundaries) {
    // White king e4 next to a passed e5 pawn gives 3 * scale / 4; rooks change
    // nothing but ph_mat. Queens: 1025, rooks: 477, knights: 337, bishops: 365.
    struct Case {
        const char* fen;
        int ph_mat;
        int expected;
    } cases[] = {
        {"4k3/8/8/4P3/4K3/8/8/QRR5 w - - 0 1", 1979, 11},  // scale 15
        {"4k3/8/8/4P3/4K3/8/8/QQRNB3 w - - 0 1", 3229, 6}, // t = 529/4066: scale 8
    };
    for (const Case& c : cases) {
        Position& pos = at(c.fen);
        ASSERT_EQ(pos.st->ph_mat, c.ph_mat);
        EXPECT_EQ(king_passer(pos), c.expected) << c.fen;
    }
}

TEST_F(EvalTermsTest, Mobility) {
    EXPECT_EQ(mobility(at("4k3/8/8/8/8/8/8/N3K3 w - - 0 1"), WHITE), ScorePair(-8, -8));   // 2 squares
    EXPECT_EQ(mobility(at("1k6/8/8/8/3Q4/8/7K/8 w - - 0 1"), WHITE), ScorePair(14, 28));   // 27 squares
    // Own pieces block and are not counted; enemy pieces count as squares.
    // Rook a1: a2 own pawn; b1..d1 then e1 own king: 3 squares, n = -4.
    EXPECT_EQ(mobility(at("4k3/8/8/8/8/8/P7/R3K3 w - - 0 1"), WHITE), ScorePair(-8, -16));
    // Rook a1 with a Black knight on a2: a2 and b1..d1 = 4 squares, n = -3.
    EXPECT_EQ(mobility(at("4k3/8/8/8/8/8/n7/R3K3 w - - 0 1"), WHITE), ScorePair(-6, -12));
    // Bishop c1 blocked by b2 and d2 pawns: 0 squares, n = -6; Black's side untouched.
    EXPECT_EQ(mobility(at("4k3/8/8/8/8/8/1P1P4/2B1K3 w - - 0 1"), WHITE), ScorePair(-30, -30));
    EXPECT_EQ(mobility(at("4k3/8/8/8/8/8/1P1P4/2B1K3 w - - 0 1"), BLACK), ScorePair(0, 0));
}

}  // namespace
