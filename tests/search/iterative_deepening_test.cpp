// Iterative deepening: mates, terminal roots, the single-move answer, depth limits,
// MultiPV, stop handling, the Searcher's stop poll and clear, and determinism.
#include <algorithm>
#include <set>
#include <thread>

#include "pawn_cache.h"
#include "search_fixture.h"

namespace {

// Adds nothing to SearchTest. Each test calls at() to set the position, and run() or
// iterative_deepening() to search, collecting reports in the fixture.
class DeepeningTest : public SearchTest {};

// A busy, symmetric middlegame with many legal moves, used wherever a search must reach several
// depths with distinct lines.
const char* const MIDDLEGAME_FEN = "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10";

}  // namespace

TEST_F(DeepeningTest, FindsMatesWithExactScores) {
    struct Case { const char* fen; const char* best; int32_t score; int32_t depth; };
    const Case cases[] = {
        {"6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1", "a1a8", SCORE_MATE - 1, 1},
        {"r1bqkb1r/pppp1ppp/2n2n2/4p2Q/2B1P3/8/PPPP1PPP/RNB1K1NR w KQkq - 4 4", "h5f7", SCORE_MATE - 1, 1},
        {"8/8/8/8/8/6k1/4r3/6K1 b - - 0 1", "e2e1", SCORE_MATE - 1, 1},
        {"r2qkb1r/pp2nppp/3p4/2pNN1B1/2BnP3/3P4/PPP2PPP/R2bK2R w KQkq - 1 1", "d5f6", SCORE_MATE - 3, 1},
    };
    for (const Case& c : cases) {
        at(c.fen);
        // Clearing between cases keeps one mate's table entries and move memory from shortening
        // the next search, which would change the depth or the line.
        searcher->clear();
        const SearchResult r = run(10);
        EXPECT_EQ(move_to_uci(r.best_move), c.best) << c.fen;
        EXPECT_EQ(r.score, c.score) << c.fen;
        // A mate score ends the deepening after the depth that found it (quiescence
        // checks and the check extension find these at depth 1).
        EXPECT_EQ(r.depth, c.depth) << c.fen;
        // The last report must match the returned depth, so the search reports the mating
        // iteration and does not go on to a further one.
        ASSERT_FALSE(reports.empty());
        EXPECT_EQ(reports.back().depth, c.depth);
    }
}

// One position is mated and one is stalemated. Either way the result is all zeros and empties and
// the reporter is never called: there is no move to give.
TEST_F(DeepeningTest, CheckmatedOrStalematedRootGivesTheEmptyResult) {
    for (const char* fen : {"R5k1/5ppp/8/8/8/8/8/6K1 b - - 0 1", "k7/8/1Q6/8/8/8/8/7K b - - 0 1"}) {
        at(fen);
        const SearchResult r = run(5);
        EXPECT_EQ(r.best_move, MOVE_NONE) << fen;
        EXPECT_EQ(r.nodes, 0u);
        EXPECT_EQ(r.depth, 0);
        EXPECT_EQ(r.time_ms, 0.0);
        EXPECT_TRUE(r.pv.empty());
        EXPECT_TRUE(r.lines.empty());
        EXPECT_TRUE(reports.empty());
    }
}

// Black's only legal move is h7h6. The answer comes straight back: a single node, no quiescence,
// and one report at depth 0 with score 0 and nps 0.
TEST_F(DeepeningTest, SingleLegalMoveIsAnsweredWithoutSearching) {
    at("k7/7p/1Q6/7P/8/8/8/K7 b - - 0 1");  // only h7h6
    const SearchResult r = run(8);
    EXPECT_EQ(move_to_uci(r.best_move), "h7h6");
    EXPECT_EQ(r.ponder_move, MOVE_NONE);
    EXPECT_EQ(r.score, 0);
    EXPECT_EQ(r.depth, 0);
    EXPECT_EQ(r.nodes, 1u);
    EXPECT_EQ(r.qnodes, 0u);
    ASSERT_EQ(r.lines.size(), 1u);
    EXPECT_EQ(pv_text(r.lines[0].pv), std::vector<std::string>{"h7h6"});
    ASSERT_EQ(reports.size(), 1u);
    const SearchInfo& info = reports[0];
    EXPECT_EQ(info.depth, 0);
    EXPECT_EQ(info.seldepth, 0);
    EXPECT_EQ(info.score, 0);
    EXPECT_EQ(info.multipv, 1);
    EXPECT_EQ(info.nodes, 1u);
    EXPECT_EQ(info.nps, 0u);
    EXPECT_EQ(pv_text(info.pv), std::vector<std::string>{"h7h6"});
}

// Depth 0, a negative depth and anything above 64 all run to 64 iterations. A depth from 1 to 64
// stops exactly there. Each iteration sends one report, numbered from 1.
TEST_F(DeepeningTest, DepthLimits) {
    // Bare kings: every child is a draw, so even 64 iterations are quick.
    struct Case { int32_t limit, reached; };
    for (const Case& c : {Case{5, 5}, Case{1, 1}, Case{0, 64}, Case{-3, 64}, Case{100, 64}, Case{64, 64}}) {
        at("8/8/8/4k3/8/8/8/4K3 w - - 0 1");
        const SearchResult r = run(c.limit);
        EXPECT_EQ(r.depth, c.reached) << c.limit;
        ASSERT_EQ(reports.size(), static_cast<size_t>(c.reached)) << c.limit;
        for (size_t i = 0; i < reports.size(); ++i) EXPECT_EQ(reports[i].depth, static_cast<int32_t>(i) + 1);
    }
}

// The node count never falls between reports, and seldepth is at least the nominal depth. hashfull
// stays in 0..1000. The final result repeats the last report's line and score.
TEST_F(DeepeningTest, ReportsCarryCountersAndTheBestLine) {
    at(MIDDLEGAME_FEN);
    const SearchResult r = run(6);
    ASSERT_EQ(reports.size(), 6u);
    uint64_t prev_nodes = 0;
    for (const SearchInfo& info : reports) {
        EXPECT_GE(info.seldepth, info.depth);
        EXPECT_GE(info.nodes, prev_nodes);
        EXPECT_EQ(info.multipv, 1);
        EXPECT_FALSE(info.pv.empty());
        EXPECT_GE(info.hashfull, 0);
        EXPECT_LE(info.hashfull, 1000);
        prev_nodes = info.nodes;
    }
    EXPECT_EQ(reports.back().pv, r.pv);
    EXPECT_EQ(reports.back().score, r.score);
    EXPECT_EQ(r.best_move, r.pv[0]);
    // The ponder move is the second move of the line, or MOVE_NONE when the line has one move.
    EXPECT_EQ(r.ponder_move, r.pv.size() >= 2 ? r.pv[1] : MOVE_NONE);
    EXPECT_LE(r.qnodes, r.nodes);
    EXPECT_GE(r.nodes, reports.back().nodes);
}

TEST_F(DeepeningTest, MultiPvWithFewerLegalMovesThanLines) {
    at("k7/6pp/1Q6/6PP/8/8/8/K7 b - - 0 1");  // g7g6 and h7h6 only
    searcher->multi_pv = 3;
    const SearchResult r = run(4);
    ASSERT_EQ(r.lines.size(), 2u);
    EXPECT_GE(r.lines[0].score, r.lines[1].score);
    EXPECT_NE(r.lines[0].pv[0], r.lines[1].pv[0]);
    EXPECT_EQ(r.best_move, r.lines[0].pv[0]);
    ASSERT_EQ(reports.size(), 8u);
    for (size_t i = 0; i < reports.size(); ++i) {
        EXPECT_EQ(reports[i].multipv, static_cast<int32_t>(i % 2) + 1);
        EXPECT_EQ(reports[i].depth, static_cast<int32_t>(i / 2) + 1);
    }
    // Moves excluded while searching the later lines must all be released by the end.
    EXPECT_EQ(searcher->excluded_count, 0);
}

TEST_F(DeepeningTest, MultiPvLinesAreDistinctAndSorted) {
    at(MIDDLEGAME_FEN);
    searcher->multi_pv = 4;
    const SearchResult r = run(5);
    ASSERT_EQ(r.lines.size(), 4u);
    std::set<Move> firsts;
    for (size_t i = 0; i < r.lines.size(); ++i) {
        firsts.insert(r.lines[i].pv[0]);
        if (i > 0) {
            EXPECT_GE(r.lines[i - 1].score, r.lines[i].score);
        }
    }
    EXPECT_EQ(firsts.size(), 4u);
    // Four lines over five depths give 20 reports. The last four belong to depth 5, and they match
    // the final lines in order.
    ASSERT_EQ(reports.size(), 20u);
    for (size_t i = 16; i < 20; ++i) {
        EXPECT_EQ(reports[i].score, r.lines[i - 16].score);
        EXPECT_EQ(reports[i].pv, r.lines[i - 16].pv);
    }
    // Only the first line writes the root's entry.
    const TTEntry* e = searcher->tt.probe(pos->st->key);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->move, r.best_move);
}

// A flag already raised stops the search before depth 1, so no move and no report come back.
TEST_F(DeepeningTest, StopFlagSetBeforeTheSearch) {
    at(MIDDLEGAME_FEN);
    stop = true;
    const SearchResult r = run(6);
    EXPECT_EQ(r.best_move, MOVE_NONE);
    EXPECT_TRUE(reports.empty());
    EXPECT_TRUE(searcher->stopped);
    // Latched: the flag is no longer consulted.
    stop = false;
    EXPECT_TRUE(searcher->should_stop());
}

// The reporter runs between depths, so raising the flag in the depth-4 report lets depth 5 start
// and then be thrown away. The result keeps depth 4's line. The position ends with its starting
// key and state index, so every move made was unmade.
TEST_F(DeepeningTest, StopDuringADepthKeepsThePreviousDepth) {
    at(MIDDLEGAME_FEN);
    const uint64_t key = pos->st->key;
    SearchLimits limits;
    std::vector<SearchInfo> seen;
    // The reporter raises the flag after depth 4: depth 5 starts and is abandoned.
    const SearchResult r = searcher->iterative_deepening(*pos, limits, &stop, [&](const SearchInfo& info) {
        seen.push_back(info);
        if (info.depth == 4) stop = true;
    });
    EXPECT_EQ(r.depth, 4);
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(r.pv, seen.back().pv);
    EXPECT_EQ(pos->st->key, key);
    EXPECT_EQ(pos->state_index, 0);
}

// With no stop flag, only the clock can stop the search. The clock is read only when nodes reaches
// next_time_check, so 1023 passes although the limit has expired.
TEST_F(DeepeningTest, ShouldStopPollsTheClockEvery1024Nodes) {
    Searcher& s = *searcher;
    s.stopped = false;
    s.stop_flag = nullptr;
    s.start_ms = now_ms() - 10000;  // the limit has long passed
    s.time_limit_ms = 1;
    s.next_time_check = 1024;
    s.nodes = 1023;
    EXPECT_FALSE(s.should_stop());
    s.nodes = 1024;
    EXPECT_TRUE(s.should_stop());
    EXPECT_TRUE(s.stopped);
    // After a read, the next check moves 1024 nodes on.
    EXPECT_EQ(s.next_time_check, 2048u);

    // A time limit of zero or below means no clock, even with a huge node count and the check due.
    for (int32_t limit : {0, -5}) {
        s.stopped = false;
        s.time_limit_ms = limit;
        s.nodes = 1u << 30;
        s.next_time_check = 0;
        EXPECT_FALSE(s.should_stop()) << limit;
    }
}

// The only checks are a real move and a depth short of the cap, since how deep 50 ms reaches
// depends on the machine.
TEST_F(DeepeningTest, TimeLimitEndsTheSearch) {
    at(START_FEN);
    SearchLimits limits;
    limits.time_ms = 50;
    const SearchResult r = searcher->iterative_deepening(*pos, limits, &stop, InfoCallback{});
    EXPECT_NE(r.best_move, MOVE_NONE);
    EXPECT_LT(r.depth, MAX_DEPTH);
}

// Search tables and the pawn cache are emptied. Settings (multi_pv, the pruning switches) and the
// table size stay as they were.
TEST_F(DeepeningTest, ClearForgetsTablesButKeepsSettings) {
    at(MIDDLEGAME_FEN);
    searcher->multi_pv = 2;
    searcher->prune_lmr = false;
    run(5);
    const uint64_t size = searcher->tt.count;
    ASSERT_GT(searcher->tt.hashfull(), 0);
    probe_pawn_cache(*pos);
    searcher->clear();
    EXPECT_EQ(searcher->tt.hashfull(), 0);
    // Every slot must be BOUND_EMPTY, not just a zero hashfull, since hashfull may sample only
    // part of the table.
    for (uint64_t i = 0; i < searcher->tt.count; ++i) ASSERT_EQ(searcher->tt.entries[i].bound, BOUND_EMPTY);
    for (const PawnEntry& e : pawn_cache) ASSERT_FALSE(e.valid);
    for (auto& row : searcher->killers) EXPECT_TRUE(row[0] == MOVE_NONE && row[1] == MOVE_NONE);
    for (auto& side : searcher->history)
        for (auto& from : side)
            for (int32_t h : from) ASSERT_EQ(h, 0);
    for (auto& from : searcher->countermoves)
        for (Move m : from) ASSERT_EQ(m, MOVE_NONE);
    EXPECT_EQ(searcher->multi_pv, 2);
    EXPECT_FALSE(searcher->prune_lmr);
    EXPECT_TRUE(searcher->prune_null);
    EXPECT_EQ(searcher->tt.count, size);
}

// Each run starts from a cleared searcher. Equal node counts then show that nothing outside the
// cleared state, such as timing, steers the search, with one line and with MultiPV.
TEST_F(DeepeningTest, SameSearchTwiceGivesTheSameTree) {
    for (int32_t lines : {1, 3}) {
        SearchResult first, second;
        for (SearchResult* out : {&first, &second}) {
            at(MIDDLEGAME_FEN);
            // clear() runs before multi_pv is set, because clear keeps the setting.
            searcher->clear();
            searcher->multi_pv = lines;
            *out = run(7);
        }
        EXPECT_EQ(first.nodes, second.nodes) << lines;
        EXPECT_EQ(first.qnodes, second.qnodes);
        EXPECT_EQ(first.best_move, second.best_move);
        EXPECT_EQ(first.score, second.score);
        ASSERT_EQ(first.lines.size(), second.lines.size());
        for (size_t i = 0; i < first.lines.size(); ++i) {
            EXPECT_EQ(first.lines[i].score, second.lines[i].score);
            EXPECT_EQ(first.lines[i].pv, second.lines[i].pv);
        }
    }
}

// Three depths halve twice: 1001 becomes 500, then 250, and 7 becomes 3, then 1. Integer halving
// rounds toward zero.
TEST_F(DeepeningTest, HistoryIsHalvedBeforeEachDepthFromTheSecond) {
    at(MIDDLEGAME_FEN);
    // Entries for from/to pairs no move here has: only the halving changes them.
    searcher->history[WHITE][0][63] = 1001;
    searcher->history[BLACK][63][0] = 7;
    run(3);
    EXPECT_EQ(searcher->history[WHITE][0][63], 250);
    EXPECT_EQ(searcher->history[BLACK][63][0], 1);
    run(1);  // a single depth halves nothing
    EXPECT_EQ(searcher->history[WHITE][0][63], 250);
}

// The worker's search can only end through the flag. The main thread spins until three depths have
// been reported, so the result is guaranteed to hold at least depth 3. The position must still be
// back at its root state after the stop.
TEST_F(DeepeningTest, StopFromAnotherThreadEndsAnUnlimitedSearch) {
    at(MIDDLEGAME_FEN);
    std::atomic<int> depths_reported{0};
    SearchResult r;
    std::thread worker([&] {
        SearchLimits unlimited;  // depth 0, no time limit: only the flag can end it
        r = searcher->iterative_deepening(*pos, unlimited, &stop,
                                          [&](const SearchInfo&) { depths_reported.fetch_add(1); });
    });
    while (depths_reported.load() < 3) std::this_thread::yield();
    stop.exchange(true);
    worker.join();
    EXPECT_NE(r.best_move, MOVE_NONE);
    EXPECT_GE(r.depth, 3);
    EXPECT_LT(r.depth, MAX_DEPTH);
    EXPECT_EQ(pos->state_index, 0);
}
