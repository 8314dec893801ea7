// Rules of the principal-variation and root searches: draw tests, table probe and
// store, node counting, cutoff memory, pruning switches and the ply limit.
#include <climits>

#include "evaluate.h"
#include "search_fixture.h"

namespace {

constexpr int32_t INF = SCORE_INFINITE;

class PvsTest : public SearchTest {
protected:
    int32_t search(int32_t depth, int32_t alpha, int32_t beta, int32_t ply) {
        searcher->nodes = searcher->qnodes = 0;
        return searcher->search(*pos, depth, alpha, beta, ply);
    }
    TTEntry& root_slot() { return searcher->tt.slot(pos->st->key); }
    void put(int32_t score, int8_t depth, uint8_t bound, Move m = MOVE_NONE) {
        TTEntry& e = root_slot();
        e.key = pos->st->key;
        e.score = score;
        e.depth = depth;
        e.bound = bound;
        e.move = m;
    }
};

}  // namespace

TEST_F(PvsTest, RepetitionWithinTheReversibleStretchIsADraw) {
    at(START_FEN);
    play({"g1f3", "g8f6", "f3g1", "f6g8"});  // back to the start, four plies later
    EXPECT_EQ(search(3, -INF, INF, 1), 0);
    EXPECT_EQ(searcher->nodes, 1u);

    // A null move cuts the scan: the same position reached across null moves is searched.
    at(START_FEN);
    play({"g1f3"});
    pos->make_null_move();
    play({"f3g1"});
    pos->make_null_move();
    search(3, -INF, INF, 1);
    EXPECT_GT(searcher->nodes, 1u);
}

TEST_F(PvsTest, FiftyMoveRuleCountsPlies) {
    at("4k3/8/8/8/8/8/8/Q3K3 w - - 150 90");
    EXPECT_EQ(search(2, -INF, INF, 1), 0);
    at("4k3/8/8/8/8/8/8/Q3K3 w - - 149 90");
    EXPECT_GT(search(0, -INF, INF, 1), 500);
}

TEST_F(PvsTest, InsufficientMaterialIsADraw) {
    at("4k3/8/8/8/8/8/8/3NK3 w - - 0 1");
    EXPECT_EQ(search(3, -INF, INF, 1), 0);
}

TEST_F(PvsTest, MateAndStalemateAtANodeStoreNothing) {
    at("R5k1/5ppp/8/8/8/8/8/6K1 b - - 0 1");
    EXPECT_EQ(search(2, -INF, INF, 3), 3 - SCORE_MATE);
    EXPECT_EQ(searcher->tt.probe(pos->st->key), nullptr);
    at("k7/8/1Q6/8/8/8/8/7K b - - 0 1");
    EXPECT_EQ(search(2, -INF, INF, 3), 0);
    EXPECT_EQ(searcher->tt.probe(pos->st->key), nullptr);
}

TEST_F(PvsTest, MateScoresAreStoredRelativeToTheNode) {
    at("6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1");  // Ra8 mates
    EXPECT_EQ(search(2, -INF, INF, 3), SCORE_MATE - 4);
    const TTEntry* e = searcher->tt.probe(pos->st->key);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->score, SCORE_MATE - 1);
    EXPECT_EQ(move_to_uci(e->move), "a1a8");
    EXPECT_EQ(e->bound, BOUND_EXACT);
    // Read back at ply 1 in a null window: converted to the reading node.
    EXPECT_EQ(search(2, 0, 1, 1), SCORE_MATE - 2);
    EXPECT_EQ(searcher->nodes, 1u);

    // A stored losing mate is converted the other way.
    at(START_FEN);
    put(10 - SCORE_MATE, 10, BOUND_UPPER);
    EXPECT_EQ(search(3, -100, -99, 5), 15 - SCORE_MATE);
}

TEST_F(PvsTest, TableCutoffsOnlyInNullWindowsAndWithEnoughDepth) {
    struct Case { uint8_t bound; int8_t depth; int32_t alpha, beta; bool cut; };
    const Case cases[] = {
        {BOUND_EXACT, 10, 0, 1, true},     {BOUND_EXACT, 10, 0, 2, false},
        {BOUND_EXACT, 3, 0, 1, true},      {BOUND_EXACT, 2, 0, 1, false},
        {BOUND_LOWER, 10, 999, 1000, true}, {BOUND_LOWER, 10, 1999, 2000, false},
        {BOUND_UPPER, 10, 1500, 1501, true}, {BOUND_UPPER, 10, 1000, 1001, false},
    };
    for (const Case& c : cases) {
        at(START_FEN);
        searcher->clear();
        put(1234, c.depth, c.bound);
        const int32_t v = search(3, c.alpha, c.beta, 1);
        if (c.cut) {
            EXPECT_EQ(v, 1234) << int(c.bound) << " " << c.alpha;
            EXPECT_EQ(searcher->nodes, 1u);
        } else {
            EXPECT_GT(searcher->nodes, 1u) << int(c.bound) << " " << c.alpha << " " << int(c.depth);
        }
    }
}

TEST_F(PvsTest, InternalIterativeReductionShowsInTheStoredDepth) {
    struct Case { bool iir; bool tt_move; int8_t stored; };
    for (const Case& c : {Case{true, false, 3}, Case{false, false, 4}, Case{true, true, 4}}) {
        at(START_FEN);
        searcher->clear();
        searcher->prune_iir = c.iir;
        if (c.tt_move) put(0, 0, BOUND_UPPER, move("e2e4"));  // too shallow to cut, but a usable move
        search(4, -INF, INF, 1);
        const TTEntry* e = searcher->tt.probe(pos->st->key);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->depth, c.stored) << c.iir << c.tt_move;
    }
}

TEST_F(PvsTest, HorizonNodeCountsTwice) {
    at(START_FEN);
    search(0, -INF, INF, 1);
    EXPECT_EQ(searcher->nodes, 2u);
    EXPECT_EQ(searcher->qnodes, 1u);
}

TEST_F(PvsTest, PlyLimitReturnsTheFullEvaluation) {
    at("R5k1/5ppp/8/8/8/8/8/6K1 b - - 0 1");  // mated, yet evaluated at the last ply
    EXPECT_EQ(search(5, -INF, INF, MAX_PLY - 1), evaluate(*pos));
    EXPECT_EQ(searcher->nodes, 1u);
}

TEST_F(PvsTest, QuietCutoffUpdatesKillersHistoryAndCountermove) {
    all_switches(false);
    at(START_FEN);
    play({"e2e4"});
    const Move stale = 0x0C1C;  // e4a7: never generated here
    searcher->killers[1][0] = stale;
    // Every black move beats -999: the first one ordered (a7a6) refutes the node.
    search(2, -1000, -999, 1);
    const Move a6 = move("a7a6");
    EXPECT_EQ(searcher->killers[1][0], a6);
    EXPECT_EQ(searcher->killers[1][1], stale);
    EXPECT_EQ(searcher->history[BLACK][48][40], 4);
    EXPECT_EQ(searcher->countermoves[12][28], a6);

    // The same killer again does not push the second slot out.
    searcher->tt.clear();  // else the stored lower bound answers at once
    searcher->countermoves[12][28] = MOVE_NONE;
    search(2, -1000, -999, 1);
    EXPECT_EQ(searcher->killers[1][0], a6);
    EXPECT_EQ(searcher->killers[1][1], stale);
    EXPECT_EQ(searcher->history[BLACK][48][40], 8);
    EXPECT_EQ(searcher->countermoves[12][28], a6);
}

TEST_F(PvsTest, CaptureCutoffLeavesTheMemoryAlone) {
    all_switches(false);
    at(START_FEN);
    play({"e2e4", "d7d5"});
    search(2, -1000, -999, 1);  // exd5 is ordered first and refutes
    EXPECT_EQ(searcher->killers[1][0], MOVE_NONE);
    EXPECT_EQ(searcher->countermoves[51][35], MOVE_NONE);
    for (auto& from : searcher->history[WHITE])
        for (int32_t h : from) EXPECT_EQ(h, 0);
}

TEST_F(PvsTest, HistorySaturatesInsteadOfOverflowing) {
    all_switches(false);
    at(START_FEN);
    for (auto& from : searcher->history[WHITE])
        for (int32_t& h : from) h = INT_MAX - 1;
    search(2, -1000, -999, 1);  // a2a3 refutes: +4 would overflow
    EXPECT_EQ(searcher->history[WHITE][8][16], INT_MAX);
    for (auto& from : searcher->history[WHITE])
        for (int32_t h : from) EXPECT_GE(h, 0);
}

TEST_F(PvsTest, NullMoveNeedsAPiece) {
    // King and pawns only: switching null-move pruning changes nothing.
    auto nodes_with_null = [&](const char* fen, bool on) {
        at(fen);
        searcher->clear();
        searcher->prune_null = on;
        return run(6).nodes;
    };
    const char* pawns = "8/5k2/8/2p5/3p4/3P4/2P2K2/8 w - - 0 1";
    EXPECT_EQ(nodes_with_null(pawns, true), nodes_with_null(pawns, false));
    const char* pieces = "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10";
    EXPECT_NE(nodes_with_null(pieces, true), nodes_with_null(pieces, false));
}

TEST_F(PvsTest, StoppedSearchReturnsAtOnceAndRestoresThePosition) {
    at(START_FEN);
    stop = true;
    searcher->stop_flag = &stop;
    const uint64_t key = pos->st->key;
    EXPECT_EQ(search(6, -INF, INF, 1), 0);
    EXPECT_EQ(searcher->nodes, 1u);
    EXPECT_EQ(pos->st->key, key);
    EXPECT_EQ(pos->state_index, 0);
}

TEST_F(PvsTest, RootSearchAgainstAnAspirationWindow) {
    at(START_FEN);
    // Every move fails low: a score of at most alpha, no line, an upper bound stored.
    const int32_t low = searcher->search_root(*pos, 2, 5000, 5100);
    EXPECT_LE(low, 5000);
    EXPECT_EQ(searcher->pv_length[0], 0);
    ASSERT_NE(searcher->tt.probe(pos->st->key), nullptr);
    EXPECT_EQ(searcher->tt.probe(pos->st->key)->bound, BOUND_UPPER);

    // The first move fails high: the loop stops, a quiet move becomes the killer.
    searcher->clear();
    const int32_t high = searcher->search_root(*pos, 2, -5100, -5000);
    EXPECT_GE(high, -5000);
    const TTEntry* e = searcher->tt.probe(pos->st->key);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->bound, BOUND_LOWER);
    EXPECT_EQ(searcher->killers[0][0], e->move);
    EXPECT_EQ(searcher->history[WHITE][move_from(e->move)][move_to(e->move)], 4);
}

TEST_F(PvsTest, RootIgnoresDrawRulesAndTableScores) {
    // Rule-50 counter at 150 at the root: the capture of the rook is still found.
    at("4k3/8/8/8/8/8/r7/Q3K3 w - - 150 90");
    SearchResult r = run(3);
    EXPECT_EQ(move_to_uci(r.best_move), "a1a2");
    EXPECT_GT(r.score, 500);

    // A deep exact entry at the root is used for its move only.
    at(START_FEN);
    searcher->clear();
    put(4321, 100, BOUND_EXACT, move("b1c3"));
    r = run(1);
    EXPECT_NE(r.score, 4321);
    EXPECT_GT(r.nodes, 2u);
}

TEST_F(PvsTest, StoreAlwaysReplacesTheSlot) {
    at(START_FEN);
    const uint64_t key = pos->st->key;
    const uint64_t other = key ^ (1ull << 40);  // same slot, other position
    TTEntry& slot = root_slot();
    slot.key = other;
    slot.score = 77;
    slot.depth = 100;
    slot.bound = BOUND_EXACT;
    search(2, -INF, INF, 1);
    EXPECT_EQ(slot.key, key);
    EXPECT_EQ(slot.depth, 2);
    EXPECT_EQ(searcher->tt.probe(other), nullptr);
}

TEST_F(PvsTest, DeepestPlyStaysWithinTheDocumentedBound) {
    // Started near the ply limit, with checks and captures about, the search and its
    // quiescence plies never go past MAX_SEARCH_PLY.
    at("r1bqkb1r/pppp1ppp/2n2n2/4p2Q/2B1P3/8/PPPP1PPP/RNB1K1NR w KQkq - 4 4");
    searcher->seldepth = 0;
    search(8, -INF, INF, MAX_PLY - 8);
    EXPECT_LE(searcher->seldepth, MAX_SEARCH_PLY);
    EXPECT_GT(searcher->seldepth, MAX_PLY - 1);
    EXPECT_EQ(pos->state_index, 0);
}
