// Phase weight, the blend of a score pair, and the fast evaluation.

#include "eval_test_support.h"
#include "evaluate.h"

namespace {

TEST(PhaseBlend, WeightAndTruncation) {
    struct Case {
        int32_t ph_mat, mg, eg, expected;
    };
    const Case cases[] = {
        {6766, 100, -40, 100},   // start material: pure middle game
        {9000, 100, -40, 100},   // extra queens still weigh 1
        {2700, 100, -40, -40},   // at the boundary: pure end game
        {0, 100, -40, -40},
        {2701, 4066, 0, 1},      // t = 1/4066
        {4733, 101, 0, 50},      // 101 * 0.5 = 50.5 truncates toward zero
        {4733, -101, 0, -50},    // ... also below zero
        {4733, 0, -101, -50},
        {4733, 7, 7, 7},         // equal parts survive the round trip
        // -220 * t + -220 * (1 - t) is exactly -220 with each product rounded; a fused
        // multiply-add keeps the first product unrounded and lands just above -220.
        {2707, -220, -220, -220},
    };
    for (const Case& c : cases) {
        // Read through volatile so that the compiler cannot fold the blend at build time:
        // the arithmetic under test is the one the engine runs.
        volatile int32_t ph_mat = c.ph_mat, mg = c.mg, eg = c.eg;
        EXPECT_EQ(blend(mg, eg, phase_weight(ph_mat)), c.expected)
            << "ph_mat " << c.ph_mat << " mg " << c.mg << " eg " << c.eg;
        EXPECT_EQ(blend(ScorePair{mg, eg}, phase_weight(ph_mat)), c.expected);
    }
    EXPECT_DOUBLE_EQ(phase_weight(2701), 1.0 / 4066.0);
    EXPECT_DOUBLE_EQ(phase_weight(6766), 1.0);
}

TEST(ScorePairs, AddAndSubtractComponentwise) {
    const ScorePair a{10, -3}, b{4, 5};
    EXPECT_EQ(a + b, (ScorePair{14, 2}));
    EXPECT_EQ(a - b, (ScorePair{6, -8}));
}

TEST(EvalSwitches, InitialValuesInOptionOrder) {
    const EvalFlags f{};
    const bool expected[EVAL_FLAG_COUNT] = {false, false, false, false, false, false,
                                            false, false, false, true,  false, false,
                                            false, false, true,  true,  true,  true};
    for (int i = 0; i < EVAL_FLAG_COUNT; ++i) EXPECT_EQ(f.*EVAL_FLAG_FIELDS[i], expected[i]) << i;
    EXPECT_TRUE(f.king_safety && f.pawnstruct2 && f.passers2 && f.rookqueen && f.drawmul);
}

class FastEval : public EvalTest {};

TEST_F(FastEval, StartPositionIsZeroForEitherSide) {
    Position& pos = at(START_FEN);
    EXPECT_EQ(pos.st->ph_mat, 6766);
    EXPECT_EQ(evaluate_fast(WHITE, *pos.st), 0);
    EXPECT_EQ(evaluate_fast(BLACK, *pos.st), 0);
}

TEST_F(FastEval, BlendsStateSumsAndAddsMaterial) {
    PlyState st{};
    st.mat = 82;
    st.pst_mg = 30;
    st.pst_eg = -11;
    struct Case {
        int32_t ph_mat, white;
    };
    const Case cases[] = {
        {2700, 82 - 11},                                    // end-game table only
        {6766, 82 + 30},                                    // middle-game table only
        {20000, 82 + 30},
        {4733, 82 + 9},  // trunc(30 * 0.5 - 11 * 0.5) = trunc(9.5)
    };
    for (const Case& c : cases) {
        st.ph_mat = c.ph_mat;
        EXPECT_EQ(evaluate_fast(WHITE, st), c.white) << c.ph_mat;
        EXPECT_EQ(evaluate_fast(BLACK, st), -c.white) << c.ph_mat;
    }
}

TEST_F(FastEval, MatchesStateOfARealPosition) {
    // A White knight up, Black to move: the state carries the sums.
    Position& pos = at("4k3/8/8/8/8/8/8/4KN2 b - - 0 1");
    const PlyState& st = *pos.st;
    EXPECT_EQ(st.mat, 337);
    EXPECT_EQ(st.ph_mat, 337);
    const int32_t white = st.pst_eg + st.mat;  // ph_mat <= 2700: end game only
    EXPECT_EQ(evaluate_fast(pos.side_to_move, st), -white);
}

}  // namespace
