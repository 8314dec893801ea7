// Second passed-pawn evaluation (with its exchange on the stop square) and the
// rook-queen term.
#include "eval_terms_fixture.h"

namespace {

struct PasserCase {
    const char* name;
    const char* fen;
    Color c;
    ScorePair expected;
};

const PasserCase kPasserCases[] = {
    // Pawn b6: Black king 3 from b8, the pawn 2: unstoppable.
    {"unstoppable", "8/8/1P6/4k3/8/1K6/8/8 w - - 0 1", WHITE, {46, 598}},
    // Black to move catches it; b7 is free and safe: base 180.
    {"caught_with_enemy_to_move", "8/8/1P6/4k3/8/1K6/8/8 b - - 0 1", WHITE, {46, 152}},
    // Queen c7 hits b7, nothing defends it: base 120.
    {"stop_square_lost", "8/2q5/1P6/4k3/8/1K6/8/8 w - - 0 1", WHITE, {46, 116}},
    // Rook a7 defends b7: queen takes, rook retakes, the step is safe.
    {"stop_square_defended", "8/R1q5/1P6/4k3/8/1K6/8/8 w - - 0 1", WHITE, {46, 152}},
    // Own knight on b8 blocks the run; b7 is free: base 180.
    {"own_piece_ahead_not_unstoppable", "1N6/8/1P6/4k3/8/1K6/8/8 w - - 0 1", WHITE, {46, 152}},
    // King c7 escorts b6 to b8.
    {"king_escort", "k7/2K5/1P6/8/8/8/8/8 w - - 0 1", WHITE, {46, 582}},
    // On the a-file a king in front on the same file is no escort (and blocks the stop square).
    {"rook_file_king_in_front", "2k5/K7/P7/8/8/8/8/8 w - - 0 1", WHITE, {46, 116}},
    {"rook_file_king_beside", "2k5/1K6/P7/8/8/8/8/8 w - - 0 1", WHITE, {46, 594}},
    // Second rank: w = 0, so only the flat parts remain.
    {"second_rank", "8/8/8/8/8/8/P7/K5k1 w - - 0 1", WHITE, {10, 20}},
    // Black d2, stop d1 held by the White king: base 120.
    {"black_stop_occupied", "8/8/8/8/8/3k4/3p4/3K4 w - - 0 1", BLACK, {70, 130}},
    {"no_passer", "4k3/3p4/8/4P3/8/8/8/4K3 w - - 0 1", WHITE, {0, 0}},
};

void PrintTo(const PasserCase& c, std::ostream* os) { *os << c.fen; }

class PasserTable : public EvalTermsTest, public ::testing::WithParamInterface<PasserCase> {};

TEST_P(PasserTable, Pair) {
    const PasserCase& c = GetParam();
    EXPECT_EQ(passers2(at(c.fen), c.c), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Examples, PasserTable, ::testing::ValuesIn(kPasserCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EvalTermsTest, Passers2ScoresTheLeadingPawnOfAFile) {
    // Doubled passers b5 and b6: only b6 is scored.
    EXPECT_EQ(passers2(at("8/8/1P6/1P2k3/8/1K6/8/8 w - - 0 1"), WHITE), ScorePair(46, 598));
}

TEST_F(EvalTermsTest, StepExchangeCountsEveryCapture) {
    // White pawn e5 steps to e6. Knight d8 takes (82), bishop c4 retakes (337):
    // safe. A Black queen on h3 adds a third capture (the bishop, 365) and
    // White has nothing left: unsafe.
    const char* defended = "3n3k/8/8/4P3/2B5/8/8/K7 w - - 0 1";
    const char* outnumbered = "3n3k/8/8/4P3/2B5/7q/8/K7 w - - 0 1";
    // r = 4, w = 77: mg = 10 + (60 * 77 + 128) / 256 = 28.
    // base 180 / 120; kings a1 (dist 5 to e6) and h8 (dist 3): delta = base - 25 + 60.
    EXPECT_EQ(passers2(at(defended), WHITE), ScorePair(28, 20 + (215 * 77 + 128) / 256));
    EXPECT_EQ(passers2(at(outnumbered), WHITE), ScorePair(28, 20 + (155 * 77 + 128) / 256));
}

TEST_F(EvalTermsTest, RookQueen) {
    struct Case {
        const char* fen;
        Color c;
        ScorePair expected;
    } cases[] = {
        // Open f-file beside the king's g-file, own queen: (10 + 10, 10).
        {"6k1/8/8/8/8/8/K7/Q4R2 w - - 0 1", WHITE, {20, 10}},
        {"6k1/8/8/8/8/8/K7/5R2 w - - 0 1", WHITE, {10, 10}},
        // On the king's own file with a queen: 10 + 20.
        {"6k1/8/8/8/8/8/K7/Q5R1 w - - 0 1", WHITE, {30, 10}},
        // Rook d7, king g8 on its first rank: seventh rank (20, 40) + open file (10, 10).
        {"6k1/3R4/8/8/8/8/8/K7 w - - 0 1", WHITE, {30, 50}},
        // King off its first rank and no Black pawn on rank 7: no seventh-rank bonus.
        {"8/3R4/6k1/8/8/8/8/K7 w - - 0 1", WHITE, {10, 10}},
        // Own pawn on the file.
        {"6k1/8/8/8/8/8/3P4/K2R4 w - - 0 1", WHITE, {-10, -10}},
        // Only an enemy pawn on the file, no queen: nothing.
        {"4k3/8/8/3p4/8/8/8/K2R4 w - - 0 1", WHITE, {0, 0}},
        // Queen b7 with a Black pawn still on a7.
        {"8/pQ6/8/4k3/8/8/8/K7 w - - 0 1", WHITE, {10, 20}},
        {"8/1Q6/8/4k3/8/8/8/K7 w - - 0 1", WHITE, {0, 0}},
        // Black rook on d2 with the White king on g1.
        {"k7/8/8/8/8/8/3r4/6K1 w - - 0 1", BLACK, {30, 50}},
    };
    for (const Case& c : cases) EXPECT_EQ(rook_queen(at(c.fen), c.c), c.expected) << c.fen;
}

}  // namespace
