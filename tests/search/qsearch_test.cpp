// Quiescence search: stand pat, delta test, fail-hard bounds, in-check rules,
// exchange filter and the quiet checks near the horizon.
#include "search_fixture.h"

namespace {

class QsearchTest : public SearchTest {
protected:
    // One quiescence call with a given static value; counters reset first.
    int32_t qs(int32_t alpha, int32_t beta, int32_t qdepth, int32_t hint, int32_t ply = 3) {
        searcher->nodes = searcher->qnodes = 0;
        searcher->seldepth = 0;
        return searcher->qsearch(*pos, alpha, beta, ply, qdepth, hint, true);
    }
};

// A position without captures or checks for White.
const char* const QUIET_FEN = "4k3/pppp4/8/8/8/8/PPPP4/4K3 w - - 0 1";
// White's rook on h1 has quiet checks (Rh8, Re1) and no captures.
const char* const QUIET_CHECK_FEN = "4k3/8/8/8/8/8/8/K6R w - - 0 1";

}  // namespace

TEST_F(QsearchTest, StandPatAndDeltaRules) {
    at(QUIET_FEN);
    EXPECT_EQ(qs(-50, 100, 6, 500), 100) << "fail high returns beta, not the static value";
    EXPECT_EQ(qs(2000, 3000, 6, 899), 2000);
    EXPECT_EQ(searcher->nodes, 1u);
    EXPECT_EQ(qs(-100, 100, 0, 40), 40);
    EXPECT_EQ(qs(-100, 100, 0, -400), -100);
    EXPECT_EQ(searcher->nodes, 1u);
    EXPECT_EQ(searcher->qnodes, 1u);
    EXPECT_EQ(searcher->seldepth, 3);
}

TEST_F(QsearchTest, DeltaTestBoundaryStillSearchesCaptures) {
    // White can take a pawn; with S + 1100 == alpha the captures are still searched.
    at("4k3/8/8/3p4/4P3/8/8/4K3 w - - 0 1");
    qs(2000, 3000, 6, 900);
    EXPECT_GT(searcher->nodes, 1u);
    qs(2000, 3000, 6, 899);
    EXPECT_EQ(searcher->nodes, 1u);
}

TEST_F(QsearchTest, InsufficientMaterialStandsPatInsteadOfScoringZero) {
    at("4k3/8/8/8/8/8/8/3NK3 w - - 0 1");
    EXPECT_EQ(qs(-100, 1000, 6, 300), 300);
    EXPECT_EQ(qs(500, 1000, 6, 300), 500);
}

TEST_F(QsearchTest, InCheckRules) {
    // Black to move, mated by the rook on a8.
    at("R5k1/5ppp/8/8/8/8/8/6K1 b - - 0 1");
    EXPECT_EQ(qs(-100, 100, 0, 0, 4), 4 - SCORE_MATE);
    EXPECT_EQ(qs(-100, 100, 6, 0, 4), 4 - SCORE_MATE);
    // In check with an escape: at qdepth 0 the static value comes back even outside the window.
    at("R5k1/5pp1/8/8/8/8/8/6K1 b - - 0 1");
    EXPECT_EQ(qs(-100, 100, 0, 777), 777);
    EXPECT_EQ(qs(-100, 100, 0, -777), -777);
    // With depth left every evasion is searched (king steps to h7).
    qs(-100000, 100000, 2, 0);
    EXPECT_GT(searcher->nodes, 1u);
}

TEST_F(QsearchTest, LosingCapturesAreSkippedEvenTradesAreSearched) {
    // Qxd5 loses the queen to e6xd5: never searched.
    at("4k3/8/4p3/3p4/8/8/8/3QK3 w - - 0 1");
    qs(-100000, 100000, 3, 0);
    EXPECT_EQ(searcher->nodes, 1u);
    // Nxd5 against a knight that a pawn defends is an even trade (0): searched.
    at("4k3/8/4p3/3n4/8/2N5/8/4K3 w - - 0 1");
    qs(-100000, 100000, 3, 0);
    EXPECT_GT(searcher->nodes, 1u);
}

TEST_F(QsearchTest, QuietChecksOnlyInTheTwoPliesNearestTheHorizon) {
    at(QUIET_CHECK_FEN);
    for (int32_t qdepth : {6, 5}) {
        qs(-100000, 100000, qdepth, 0);
        EXPECT_GT(searcher->nodes, 1u) << qdepth;
    }
    for (int32_t qdepth : {4, 1}) {
        qs(-100000, 100000, qdepth, 0);
        EXPECT_EQ(searcher->nodes, 1u) << qdepth;
    }
}

TEST_F(QsearchTest, QuietPromotionsOnlyWhenTheyCheckNearTheHorizon) {
    // a8=Q and a8=R check the king on c8; nothing else White can do checks or captures.
    at("2k5/P7/8/8/8/8/8/4K3 w - - 0 1");
    qs(-100000, 100000, 5, 0);
    EXPECT_GT(searcher->nodes, 1u);
    qs(-100000, 100000, 4, 0);
    EXPECT_EQ(searcher->nodes, 1u);
    // A promotion that gives no check is never searched outside check.
    at("8/P6k/8/8/8/8/8/4K3 w - - 0 1");
    qs(-100000, 100000, 6, 0);
    EXPECT_EQ(searcher->nodes, 1u);
}

TEST_F(QsearchTest, ResultStaysInsideTheWindowAndPositionIsRestored) {
    at("r1bqkb1r/pppp1ppp/2n2n2/4p2Q/2B1P3/8/PPPP1PPP/RNB1K1NR w KQkq - 4 4");
    const uint64_t key = pos->st->key;
    const int32_t index = pos->state_index;
    for (int32_t a : {-300, -20, 0, 150}) {
        const int32_t v = qs(a, a + 40, 6, 10);
        EXPECT_GE(v, a);
        EXPECT_LE(v, a + 40);
    }
    EXPECT_EQ(pos->st->key, key);
    EXPECT_EQ(pos->state_index, index);
}
