// Draw scale factors: material caps, lone majors, rook pawns with the wrong
// bishop, recognised one-pawn draws and opposite-coloured bishops.
#include "draw_multiplier.h"
#include "eval_test_support.h"

namespace {

class DrawMultiplier : public EvalTest {
protected:
    std::pair<uint32_t, uint32_t> scale_of(const char* fen) {
        uint32_t scale[2] = {99, 99};
        draw_multiplier(at(fen), scale);
        return {scale[WHITE], scale[BLACK]};
    }
};

struct Case {
    const char* fen;
    uint32_t white, black;
    const char* why;
};

TEST_F(DrawMultiplier, WorkedExamples) {
    const Case cases[] = {
        {START_FEN, 16, 16, "nothing to scale"},
        {"4k3/8/8/8/8/8/8/3NK3 w - - 0 1", 0, 2, "lone minor; bare king meets the general rule"},
        {"4k3/8/8/8/8/8/8/2NNK3 w - - 0 1", 0, 2, "two knights against a bare king"},
        {"3qk3/8/8/8/8/8/8/3RK3 w - - 0 1", 2, 16, "rook against queen"},
        {"3qk3/8/8/8/8/8/8/3QK3 w - - 0 1", 0, 0, "lone queens"},
        {"3rk3/8/8/8/8/8/8/3RK3 w - - 0 1", 0, 0, "lone rooks"},
        {"4k3/8/8/8/8/8/8/2B1KB2 w - - 0 1", 16, 2, "bishop pair against a bare king"},
        {"3nk3/8/8/8/8/8/8/2B1KB2 w - - 0 1", 8, 0, "bishop pair against a lone knight"},
        {"3bk3/8/8/8/8/8/8/2B1KB2 w - - 0 1", 2, 0, "bishop pair against a lone bishop"},
        {"1k6/8/8/P7/P7/8/8/2B1K3 w - - 0 1", 0, 2, "a-pawns, dark bishop, king on b8"},
        {"1k6/8/8/P7/P7/8/8/3BK3 w - - 0 1", 16, 2, "the light bishop controls a8"},
        {"3k4/8/8/P7/P7/8/8/2B1K3 w - - 0 1", 16, 2, "defending king too far from a8"},
        {"k7/8/8/P7/8/8/8/2B1K2n w - - 0 1", 1, 0, "rook-pawn rule writes 0, rule A 1, cap 4"},
        {"4k3/p7/1b6/8/8/3B4/PPP5/4K3 w - - 0 1", 8, 4, "opposite bishops; Black keeps its cap"},
        {"4k3/p7/1b6/8/8/3B4/PPP4P/4K3 w - - 0 1", 16, 4, "four pawns against one: no halving"},
        {"7k/8/8/8/b2P4/8/8/4K3 w - - 0 1", 1, 0, "bishop sees d7 in front of the pawn"},
        {"8/8/2k5/8/b2P4/8/8/4K3 w - - 0 1", 8, 0, "its own king blocks the bishop's diagonal"},
        {"8/8/8/8/8/8/8/k6K w - - 0 1", 2, 2, "bare kings"},
    };
    for (const Case& c : cases) {
        const auto [w, b] = scale_of(c.fen);
        EXPECT_EQ(w, c.white) << c.why << ": " << c.fen;
        EXPECT_EQ(b, c.black) << c.why << ": " << c.fen;
    }
}

TEST_F(DrawMultiplier, TwoKnightsAgainstPawn) {
    // Black king off the pawn's file, so only the knights' cap is at work.
    EXPECT_EQ(scale_of("8/4p3/8/8/8/8/k7/2NNK3 w - - 0 1").first, 1u);
}

TEST_F(DrawMultiplier, OnePawnRecognisersSetBothSides) {
    const Case cases[] = {
        // Queen against a7-pawn with the defender on b8 and the queen's king far away.
        {"1K6/P7/8/8/8/5k2/8/7q b - - 0 1", 1, 1, "queen against rook pawn, draw"},
        {"1K6/P7/8/8/3k4/8/8/7q w - - 0 1", 1, 1, "... distance 4, pawn side to move"},
        {"1K6/P7/8/8/3k4/8/8/7q b - - 0 1", 16, 16, "... distance 4, queen side to move"},
        // Knight covering a7 in front of an a6-pawn.
        {"2n4k/8/P7/8/8/8/8/K7 w - - 0 1", 1, 0, "knight covers a7"},
        // Knight and rook pawn against the king in the corner.
        {"k7/P7/8/8/8/8/8/4K1N1 w - - 0 1", 1, 1, "knight and a7-pawn, king on a8"},
    };
    for (const Case& c : cases) {
        const auto [w, b] = scale_of(c.fen);
        EXPECT_EQ(w, c.white) << c.why << ": " << c.fen;
        EXPECT_EQ(b, c.black) << c.why << ": " << c.fen;
        // The colour twin swaps the two factors.
        const auto [tw, tb] = scale_of(mirror_fen(c.fen).c_str());
        EXPECT_EQ(tw, c.black) << c.why << " (twin)";
        EXPECT_EQ(tb, c.white) << c.why << " (twin)";
    }
}

TEST_F(DrawMultiplier, DetectKnownDrawsOnlyWritesOnes) {
    // Rule B: knight and pawn, the defender's king blockading before the seventh rank.
    Position& pos = at("8/8/4k3/8/4P3/8/8/3NK2r w - - 0 1");
    const PawnEntry entry = probe_pawn_cache(pos);
    uint32_t scale[2] = {16, 16};
    detect_known_draws(pos, entry, scale);
    EXPECT_EQ(scale[WHITE], 1u);
    EXPECT_EQ(scale[BLACK], 16u);
    // Past the sixth rank the blockade no longer counts.
    Position& late = at("4k3/4P3/8/8/8/8/8/3NK2r w - - 0 1");
    const PawnEntry late_entry = probe_pawn_cache(late);
    uint32_t untouched[2] = {7, 9};
    detect_known_draws(late, late_entry, untouched);
    EXPECT_EQ(untouched[WHITE], 7u);
    EXPECT_EQ(untouched[BLACK], 9u);
}

TEST_F(DrawMultiplier, MissingKings) {
    // A side without a king reads the zero distance row: the rook-pawn rule applies.
    EXPECT_EQ(scale_of("8/8/8/P7/P7/8/8/2B1K3 w - - 0 1").first, 0u);
    // One-pawn endings without one of the kings: no recogniser answers, nothing breaks.
    for (const char* fen : {"8/P7/8/8/8/8/8/7q w - - 0 1", "1k6/P7/8/8/8/8/8/7q w - - 0 1",
                            "8/8/8/8/8/8/p7/7R b - - 0 1", "7k/8/8/8/b2P4/8/8/8 w - - 0 1",
                            "8/8/8/8/b2P4/8/8/4K3 w - - 0 1", "8/8/P7/8/8/8/8/2n5 w - - 0 1",
                            "8/8/1P6/8/8/8/8/R6r w - - 0 1", "8/P7/8/8/8/8/8/6N1 w - - 0 1"}) {
        const auto [w, b] = scale_of(fen);
        EXPECT_LE(w, 16u) << fen;
        EXPECT_LE(b, 16u) << fen;
    }
}

}  // namespace
