// The switchable total: which switch turns on which term, how pairs are blended,
// and the trapped-piece and bishop-pair terms it owns.
#include "eval_terms_fixture.h"

#include "passed_pawn_bonus.h"

namespace {

// Turns on exactly the given switches.
void only(std::initializer_list<bool EvalFlags::*> on) {
    set_all_switches(false);
    for (bool EvalFlags::*f : on) eval_flags.*f = true;
    clear_pawn_cache();
}

TEST_F(EvalTermsTest, NothingSwitchedOnGivesZero) {
    set_all_switches(false);
    EXPECT_EQ(eval_extras(at("r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP3PPP/R2QKB1R w KQ - 0 8")), 0);
    // The two switches that belong to the full evaluation do not reach this total.
    only({&EvalFlags::no_development, &EvalFlags::drawmul});
    EXPECT_EQ(eval_extras(at("8/8/1P6/4k3/8/1K6/8/8 w - - 0 1")), 0);
}

TEST_F(EvalTermsTest, SingleSwitchesSelectTheirTerm) {
    // Knight e5 on an outpost, in the centre, with 8 squares; d4 passed; t = 0.
    const char* fen = "4k3/8/8/4N3/3P4/8/8/4K3 w - - 0 1";
    struct Case {
        bool EvalFlags::*flag;
        int expected;
    } cases[] = {
        {&EvalFlags::outposts, 30},
        {&EvalFlags::minor_center, 8},
        {&EvalFlags::mobility, 16},
        {&EvalFlags::king_passer, 6},  // own king 3 away: 15 / 4; enemy king 4 away: 15 / 4
        {&EvalFlags::bishop_pair, 0},
        {&EvalFlags::trapped, 0},
    };
    for (const Case& c : cases) {
        only({c.flag});
        EXPECT_EQ(eval_extras(at(fen)), c.expected);
    }
}

TEST_F(EvalTermsTest, PawnPairChoiceAndBlend) {
    // Lone isolated d5 pawn (-20 in both pairs) with three queens: t = 375 / 4066,
    // where the double-precision blend of (-20, -20) truncates to -19.
    const char* fen = "4k1qq/8/8/3P4/8/8/8/Q3K3 w - - 0 1";
    only({&EvalFlags::isolated_pawns});
    EXPECT_EQ(eval_extras(at(fen)), -19);
    only({&EvalFlags::pawnstruct2});
    EXPECT_EQ(eval_extras(at(fen)), -19);

    // With both on, pawnstruct2 wins: e2/e3 give (-40, -60) there and -15 doubled in classic.
    const char* doubled = "4k3/8/8/8/8/4P3/4P3/4K3 w - - 0 1";  // t = 0
    only({&EvalFlags::doubled_pawns});
    EXPECT_EQ(eval_extras(at(doubled)), -15);
    only({&EvalFlags::doubled_pawns, &EvalFlags::pawnstruct2});
    EXPECT_EQ(eval_extras(at(doubled)), -60);
}

TEST_F(EvalTermsTest, RookQueenTakesPrecedenceOverRookPlacement) {
    const char* fen = "6k1/3R4/8/8/8/8/8/K7 w - - 0 1";  // rook_queen (30, 50), rook_placement 40, t = 0
    only({&EvalFlags::rook_placement});
    EXPECT_EQ(eval_extras(at(fen)), 40);
    only({&EvalFlags::rookqueen});
    EXPECT_EQ(eval_extras(at(fen)), 50);
    only({&EvalFlags::rookqueen, &EvalFlags::rook_placement});
    EXPECT_EQ(eval_extras(at(fen)), 50);
}

TEST_F(EvalTermsTest, Passers2ReplacesThePlainPassedBonus) {
    Position& pos = at("8/8/1P6/4k3/8/1K6/8/8 w - - 0 1");
    ASSERT_EQ(passed_pawn_bonus_white(pos), 170);
    only({&EvalFlags::passers2});
    EXPECT_EQ(eval_extras(pos), 598 - 170);
}

TEST_F(EvalTermsTest, KingSafetySwitchesCombineBeforeBlending) {
    // White: shelter (-11, 0), attack (-60, 0); Black's gate is shut (no White queen).
    // ph_mat 3158: t = 458 / 4066.
    const char* fen = "n3k2r/8/8/6q1/8/8/5PPP/RRB3K1 w - - 0 1";
    only({&EvalFlags::king_safety});
    EXPECT_EQ(eval_extras(at(fen)), -7);  // trunc(-71 t)
    only({&EvalFlags::king_attack});
    EXPECT_EQ(eval_extras(at(fen)), -6);  // trunc(-60 t)
    only({&EvalFlags::king_shelter});
    EXPECT_EQ(eval_extras(at(fen)), -1);  // trunc(-11 t)
    only({&EvalFlags::king_attack, &EvalFlags::king_shelter});
    EXPECT_EQ(eval_extras(at(fen)), -7);
}

TEST_F(EvalTermsTest, BishopPair) {
    only({&EvalFlags::bishop_pair});
    EXPECT_EQ(eval_extras(at("2b1k3/8/8/8/8/8/8/2B1KB2 w - - 0 1")), 30);
    EXPECT_EQ(eval_extras(at("2b1kb2/8/8/8/8/8/8/2B1KB2 w - - 0 1")), 0);
}

TEST_F(EvalTermsTest, TrappedPieces) {
    struct Case {
        const char* fen;
        int white, black, total;
    } cases[] = {
        // Full material (t = 1): White bishop a7 shut in by b6.
        {"rnbqkbnr/B1pppppp/1p6/8/8/8/PPPPPPPP/RN1QKBNR w KQkq - 0 1", 100, 0, -100},
        // Without the other pieces t = 0: the term vanishes.
        {"4k3/B7/1p6/8/8/8/8/4K3 w - - 0 1", 100, 0, 0},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 0, 0, 0},
        // King g1 with rook h1.
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQNBKR w kq - 0 1", 50, 0, -50},
        // Black bishops on a2 (b3) and h2 (g3): both wings.
        {"rn1qk1nr/pppppppp/8/8/8/1P4P1/b1PPPP1b/RNBQKBNR w KQkq - 0 1", 0, 200, 200},
        // Black bishop c8 behind d7 with a piece on d6 (t = 3701 / 4066).
        {"rnbqk1r1/ppppppp1/3n4/8/8/8/PPPPPPPP/RNBQKBNR w KQ - 0 1", 0, 50, 45},
        // Black rooks shut in by the king on f8 count once (t = 3841 / 4066).
        {"rnbq1krr/ppp1pppp/3p4/8/8/2N5/PPPPPPPP/R1BQKBNR w KQ - 0 1", 0, 50, 47},
        // White bishop c1 behind d2 with a piece on d3.
        {"rnbqkbnr/pppppppp/8/8/8/3N4/PPPPPPPP/R1BQKBNR w KQkq - 0 1", 50, 0, -50},
    };
    for (const Case& c : cases) {
        Position& pos = at(c.fen);
        EXPECT_EQ(trapped_pieces(pos, WHITE), c.white) << c.fen;
        EXPECT_EQ(trapped_pieces(pos, BLACK), c.black) << c.fen;
        only({&EvalFlags::trapped});
        EXPECT_EQ(eval_extras(pos), c.total) << c.fen;
    }
}

}  // namespace
