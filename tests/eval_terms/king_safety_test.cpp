// King shelter (with pawn storm) and king attack, and the gate that needs an
// enemy queen plus one more piece.
#include "eval_terms_fixture.h"

namespace {

TEST_F(EvalTermsTest, ShelterAtSquare) {
    struct Case {
        const char* fen;
        Color c;
        Square sq;
        int expected;
    } cases[] = {
        {"6k1/8/8/8/8/8/5PPP/6K1 w - - 0 1", WHITE, SQ_G1, 11},   // all files 0: weak back rank 11
        {"6k1/8/8/8/8/6P1/5P1P/6K1 w - - 0 1", WHITE, SQ_G1, 22}, // g3: 2 * 11
        {"4k3/8/8/8/8/8/8/4K3 w - - 0 1", WHITE, SQ_E1, 144},
        {"4k3/8/8/8/8/8/5PPP/4K3 w - - 0 1", WHITE, SQ_E1, 108},
        {"6k1/8/8/8/6p1/8/5PPP/6K1 w - - 0 1", WHITE, SQ_G1, 41}, // storm g4: 30
        {"6k1/8/8/8/8/6p1/5PPP/6K1 w - - 0 1", WHITE, SQ_G1, 71}, // storm g3: 60
        {"6k1/8/8/8/8/8/8/6K1 w - - 0 1", WHITE, SQ_H1, 108},     // edge file: 2 * 36 + 36
        // A pawn behind the king does not shelter it.
        {"6k1/8/8/8/8/8/5PPP/6K1 w - - 0 1", WHITE, make_square(6, 2), 144},
        // Black: f7 g7 h7 in front of g8; a White pawn on g5 storms with 30.
        {"6k1/5ppp/8/6P1/8/8/8/6K1 w - - 0 1", BLACK, SQ_G8, 41},
    };
    for (const Case& c : cases) EXPECT_EQ(king_shelter_at(at(c.fen), c.c, c.sq), c.expected) << c.fen;
}

TEST_F(EvalTermsTest, ShelterTakesTheBetterCastlingSquare) {
    // King e1 (108) may still castle short to g1 (11): -((108 + 11) / 2).
    Position& pos = at("r2qk3/8/8/8/8/8/5PPP/4K2R w K - 0 1");
    EXPECT_EQ(king_shelter(pos, WHITE), ScorePair(-59, 0));
    // Without the right only the current square counts.
    EXPECT_EQ(king_shelter(at("r2qk3/8/8/8/8/8/5PPP/4K2R w - - 0 1"), WHITE), ScorePair(-108, 0));
    // A long right towards b1 (bare a-c files: 144) does not beat e1.
    EXPECT_EQ(king_shelter(at("r2qk3/8/8/8/8/8/5PPP/R3K3 w Q - 0 1"), WHITE), ScorePair(-108, 0));
}

TEST_F(EvalTermsTest, GateNeedsQueenAndOneMorePiece) {
    const char* lone_queen = "3qk3/8/8/8/8/8/8/4K3 w - - 0 1";
    EXPECT_EQ(king_shelter(at(lone_queen), WHITE), ScorePair(0, 0));
    EXPECT_EQ(king_attack(at(lone_queen), WHITE), ScorePair(0, 0));
    // Rook and bishop without a queen: also no term.
    EXPECT_EQ(king_shelter(at("r1b1k3/8/8/8/8/8/8/4K3 w - - 0 1"), WHITE), ScorePair(0, 0));
    // Queen and knight: shelter counts.
    EXPECT_EQ(king_shelter(at("1n1qk3/8/8/8/8/8/8/4K3 w - - 0 1"), WHITE), ScorePair(-144, 0));
}

TEST_F(EvalTermsTest, KingAttackWeightsByNumberOfAttackers) {
    struct Case {
        const char* fen;
        int expected;
    } cases[] = {
        {"n3k3/8/8/6q1/8/8/8/6K1 w - - 0 1", 0},       // queen alone: weight 0
        {"n3k2r/8/8/6q1/8/8/8/6K1 w - - 0 1", -60},    // queen + rook: 6 * 128 * 20 / 256
        {"n3k2r/8/8/2b3q1/8/8/8/6K1 w - - 0 1", -105}, // + bishop on f2: 7 * 192 * 20 / 256
        {"n3k2r/8/8/2b3q1/8/6P1/8/6K1 w - - 0 1", -30},// g3 shields the zone from the queen: 3 * 128 * 20 / 256
    };
    for (const Case& c : cases) EXPECT_EQ(king_attack(at(c.fen), WHITE), ScorePair(c.expected, 0)) << c.fen;
}

TEST_F(EvalTermsTest, KingSafetyAddsShelterAndAttack) {
    Position& pos = at("n3k2r/8/8/6q1/8/8/5PPP/6K1 w - - 0 1");
    const ScorePair shelter = king_shelter(pos, WHITE);
    const ScorePair attack = king_attack(pos, WHITE);
    EXPECT_EQ(shelter, ScorePair(-11, 0));
    EXPECT_EQ(attack, ScorePair(-60, 0));  // queen down the g-file stops at g2, which is in the zone
    EXPECT_EQ(king_safety(pos, WHITE), ScorePair(-71, 0));
}

}  // namespace
