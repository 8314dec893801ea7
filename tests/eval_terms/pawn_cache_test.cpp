// Pawn cache: hits, clearing, sharing between positions with the same pawns, and
// recomputation after a switch change.
#include "eval_terms_fixture.h"

namespace {

// Compares every field with the value a cleared slot holds. singlefile is -1 there, not 0, so a
// zero-filled slot would not count as empty.
bool is_empty(const PawnEntry& e) {
    return e.key == 0 && !e.valid && e.classic == ScorePair() && e.pawnstruct2 == ScorePair() &&
           e.passedfiles[0] == 0 && e.passedfiles[1] == 0 && e.backrank[0] == 0 && e.backrank[1] == 0 &&
           e.singlefile[0] == -1 && e.singlefile[1] == -1;
}

TEST_F(EvalTermsTest, ProbeFillsOnceThenHits) {
    Position& pos = at("r3k3/pp6/8/3P4/8/8/5PPP/4K2R w - - 0 1");
    const uint64_t key = pos.st->pawn_key;
    // The test picks the slot from the low 16 bits of the pawn key, and the first EXPECT confirms
    // that the probe uses the same slot.
    PawnEntry& slot = pawn_cache[key & 0xFFFF];
    // Relies on the fixture starting each test with a cleared cache.
    ASSERT_TRUE(is_empty(slot));

    PawnEntry& first = probe_pawn_cache(pos);
    EXPECT_EQ(&first, &slot);
    EXPECT_TRUE(first.valid);
    EXPECT_EQ(first.key, key);

    // A hit hands back the stored entry untouched: a marker survives the probe.
    first.backrank[BLACK] = 7;
    PawnEntry& again = probe_pawn_cache(pos);
    EXPECT_EQ(&again, &first);
    EXPECT_EQ(again.backrank[BLACK], 7);
}

TEST_F(EvalTermsTest, PositionsWithTheSamePawnsShareAnEntry) {
    PawnEntry& a = probe_pawn_cache(at("4k3/pp6/8/8/8/8/PP6/4K3 w - - 0 1"));
    a.backrank[WHITE] = 9;
    // Only the pieces and the side to move differ from the first position, so the pawn key is the
    // same and the probe lands on the same entry.
    PawnEntry& b = probe_pawn_cache(at("r2qk3/pp6/2n5/8/8/5N2/PP6/R3K3 b - - 0 1"));
    EXPECT_EQ(&a, &b);
    EXPECT_EQ(b.backrank[WHITE], 9);
}

TEST_F(EvalTermsTest, ClearEmptiesEveryEntry) {
    Position& pos = at("4k3/pp6/8/8/8/8/PP6/4K3 w - - 0 1");
    PawnEntry& e = probe_pawn_cache(pos);
    ASSERT_TRUE(e.valid);
    clear_pawn_cache();
    // e refers into the table itself, so the clear shows up through the same reference.
    EXPECT_TRUE(is_empty(e));
}

TEST_F(EvalTermsTest, ClassicPairFollowsSwitchesOnlyAfterClear) {
    set_all_switches(false);
    Position& pos = at("7k/8/8/3P4/8/8/8/7K w - - 0 1");  // lone d5: isolated -20
    EXPECT_EQ(probe_pawn_cache(pos).classic, ScorePair(0, 0));

    eval_flags.isolated_pawns = true;
    EXPECT_EQ(probe_pawn_cache(pos).classic, ScorePair(0, 0)) << "a hit keeps the stale pair";

    // Only a clear makes the probe recompute the pair under the new switches.
    clear_pawn_cache();
    EXPECT_EQ(probe_pawn_cache(pos).classic, ScorePair(-20, -20));

    eval_flags.doubled_pawns = true;
    eval_flags.backward_pawns = true;
    clear_pawn_cache();
    // White: a-file doubled -15, isolated a2 -2, a3 -4, d3 -10, d3 backward -15: -46.
    // Black: e5 isolated -16 and backward (d3 hits e4) -15: -31.
    Position& p2 = at("7k/8/8/4p3/8/P2P4/P7/7K w - - 0 1");
    // The pair is White's -46 minus Black's -31, which gives -15.
    EXPECT_EQ(probe_pawn_cache(p2).classic, ScorePair(-15, -15));
}

TEST_F(EvalTermsTest, PawnlessPositionGetsANormalEntry) {
    Position& pos = at("4k3/8/8/8/8/8/8/R3K3 w - - 0 1");
    // A cleared slot also has key 0, so here valid is the only thing that separates a filled entry
    // from an empty one.
    ASSERT_EQ(pos.st->pawn_key, 0u);
    const PawnEntry& e = probe_pawn_cache(pos);
    EXPECT_TRUE(e.valid);
    EXPECT_EQ(e.key, 0u);
    EXPECT_EQ(e.pawnstruct2, ScorePair(0, 0));
    EXPECT_EQ(e.singlefile[WHITE], -1);
    EXPECT_EQ(e.singlefile[BLACK], -1);
    EXPECT_EQ(e.passedfiles[WHITE] | e.passedfiles[BLACK], 0);
}

}  // namespace
