// "setoption": name and value parsing, lookup by lower-cased name, and each effect.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "engine.h"
#include "eval_types.h"
#include "pawn_cache.h"
#include "protocol_test_util.h"
#include "pst.h"

namespace {

// eval_flags, the piece-square selection and the pawn cache are process-wide, so each test gets a
// fresh Engine and TearDown puts the shared state back before the next test runs.
class Options : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ensure_tables(); }
    void SetUp() override {
        // Copied before the test changes anything, so TearDown can restore the exact flags.
        saved_flags = eval_flags;
        engine = std::make_unique<Engine>();
    }
    void TearDown() override {
        eval_flags = saved_flags;
        select_pst_tables(true);
        clear_pawn_cache();
    }
    // Passes the words after "setoption" to set_option as a stream, as the command loop would.
    void setoption(const std::string& rest) {
        std::istringstream words(rest);
        engine->set_option(words);
    }
    // Puts one entry into the table so a later test can see whether it was emptied.
    void mark_table() {
        TTEntry& e = engine->searcher.tt.slot(0x1234);
        e.key = 0x1234;
        e.bound = BOUND_EXACT;
        e.depth = 3;
    }
    // True only while the entry written by mark_table is still in the table.
    bool table_marked() const { return engine->searcher.tt.probe(0x1234) != nullptr; }

    EvalFlags saved_flags;
    std::unique_ptr<Engine> engine;
};

// Entry counts are powers of two clamped to the range 2^16 to 2^26. For example, 64 MB gives 2^20
// entries; 6 MB still gives 2^16, but 7 MB already gives 2^17. Zero, negative and oversized
// requests land on the bounds.
TEST(HashSize, MegabytesToEntries) {
    const struct {
        int32_t mb;
        uint64_t entries;
    } cases[] = {
        {1, 1ull << 16},   {6, 1ull << 16},   {7, 1ull << 17},       {64, 1ull << 20},
        {128, 1ull << 21}, {1024, 1ull << 24}, {4096, 1ull << 26},   {100000, 1ull << 26},
        {0, 1ull << 16},   {-5, 1ull << 16},   {INT32_MAX, 1ull << 26},
    };
    for (const auto& c : cases) EXPECT_EQ(hash_entries_for_mb(c.mb), c.entries) << c.mb;
}

// Any Hash option empties the table, even when the size it asks for matches the current size.
TEST_F(Options, HashResizesAndAlwaysEmpties) {
    mark_table();
    setoption("name Hash value 64");
    EXPECT_EQ(engine->searcher.tt.count, 1ull << 20);
    EXPECT_FALSE(table_marked());

    setoption("name HASH value 1");
    EXPECT_EQ(engine->searcher.tt.count, 1ull << 16);
    // Parsing stops after the leading number, so "32 64" acts as 32 (2^19 entries) and "7MB" acts
    // as 7.
    setoption("name hash value 32 64");  // only the leading number counts
    EXPECT_EQ(engine->searcher.tt.count, 1ull << 19);
    setoption("name Hash value 7MB");
    EXPECT_EQ(engine->searcher.tt.count, 1ull << 17);
}

// Every command here leaves the 2^20-entry table from the fixture and its marked entry in place. A
// number too large for int32 is rejected rather than clamped to 2^26.
TEST_F(Options, BadNumbersChangeNothing) {
    mark_table();
    const char* commands[] = {
        "name Hash value abc", "name Hash value", "name Hash", "name Hash value 99999999999",
        "name Hash value -", "Hash value 8",  // without "name" the name is empty
        "name Hash Value 8",                  // capital V: name "Hash Value 8"
    };
    for (const char* c : commands) {
        setoption(c);
        EXPECT_EQ(engine->searcher.tt.count, 1ull << 20) << c;
        EXPECT_TRUE(table_marked()) << c;
    }
    setoption("name Move Overhead value x");
    EXPECT_EQ(engine->move_overhead_ms, 30);
    setoption("name MultiPV value");
    EXPECT_EQ(engine->searcher.multi_pv, 1);
}

// Rows run in order on one engine, so each row's expected values carry over what earlier rows set.
// Move Overhead is floored at 0, MultiPV is clamped to 1..218, and names match regardless of case
// and extra spaces.
TEST_F(Options, NumberOptionsClamp) {
    const struct {
        const char* command;
        int32_t overhead;
        int32_t multipv;
    } cases[] = {
        {"name Move Overhead value -10", 0, 1},
        {"name Move Overhead value 10000", 10000, 1},
        {"name move   OVERHEAD value 12", 12, 1},
        {"name MultiPV value 0", 12, 1},
        {"name MultiPV value 500", 12, 218},
        {"name multipv value 3", 12, 3},
        {"name MoveOverhead value 50", 12, 3},  // no such option
    };
    for (const auto& c : cases) {
        setoption(c.command);
        EXPECT_EQ(engine->move_overhead_ms, c.overhead) << c.command;
        EXPECT_EQ(engine->searcher.multi_pv, c.multipv) << c.command;
    }
}

// own_book starts opposite to the expected value, so every row proves the option actually wrote
// it. Only the exact single words "true" and "True" give true.
TEST_F(Options, BooleansAreTrueOnlyForTrueOrTrueCapitalised) {
    const struct {
        const char* value;
        bool expected;
    } cases[] = {{" value true", true}, {" value True", true}, {" value TRUE", false},
                 {" value 1", false},   {"", false},           {" value", false},
                 {" value true false", false}};
    for (const auto& c : cases) {
        engine->own_book = !c.expected;
        setoption(std::string("name OwnBook") + c.value);
        EXPECT_EQ(engine->own_book, c.expected) << c.value;
    }
}

// Each switch is flipped off and then on through a pointer to member. The unknown name PruneX at
// the end must leave all of them on.
TEST_F(Options, PruningSwitches) {
    Searcher& s = engine->searcher;
    const struct {
        const char* name;
        bool Searcher::* field;
    } switches[] = {
        {"PruneRFP", &Searcher::prune_rfp},         {"PruneRazor", &Searcher::prune_razor},
        {"PruneNull", &Searcher::prune_null},       {"PruneFutility", &Searcher::prune_futility},
        {"PruneLMR", &Searcher::prune_lmr},         {"PruneLMP", &Searcher::prune_lmp},
        {"PruneIIR", &Searcher::prune_iir},         {"PruneOnFullEval", &Searcher::prune_on_full_eval},
    };
    for (const auto& sw : switches) {
        setoption(std::string("name ") + sw.name + " value false");
        EXPECT_FALSE(s.*(sw.field)) << sw.name;
        setoption(std::string("name ") + sw.name + " value true");
        EXPECT_TRUE(s.*(sw.field)) << sw.name;
    }
    setoption("name PruneX value false");
    for (const auto& sw : switches) EXPECT_TRUE(s.*(sw.field)) << sw.name;
}

TEST_F(Options, EvaluationSwitchesAndGroups) {
    const EvalFlags start = eval_flags;
    setoption("name EvalMobility value true");
    EXPECT_TRUE(eval_flags.mobility);
    setoption("name evalkingsafety value false");
    EXPECT_FALSE(eval_flags.king_safety);

    // EvalFruit touches exactly its four switches.
    EvalFlags before = eval_flags;
    setoption("name EvalFruit value false");
    before.pawnstruct2 = before.passers2 = before.rookqueen = before.drawmul = false;
    EXPECT_EQ(eval_flags, before);

    setoption("name EvalAllExtras value true");
    for (const auto field : EVAL_FLAG_FIELDS) EXPECT_TRUE(eval_flags.*field);
    setoption("name EvalAllExtras value false");
    for (const auto field : EVAL_FLAG_FIELDS) EXPECT_FALSE(eval_flags.*field);

    // Each named switch, in option order.
    const char* names[EVAL_FLAG_COUNT] = {
        "EvalDoubledPawns", "EvalIsolatedPawns", "EvalBackwardPawns", "EvalOutposts",
        "EvalRookPlacement", "EvalBishopPair", "EvalKingPasser", "EvalMinorCenter",
        "EvalMobility", "EvalKingSafety", "EvalKingAttack", "EvalKingShelter",
        "EvalNoDevelopment", "EvalTrapped", "EvalPawnStruct2", "EvalPassers2",
        "EvalRookQueen", "EvalDrawMul"};
    // EvalAllExtras false has just cleared every flag, so after the i-th name exactly flags 0
    // through i should be on.
    for (int i = 0; i < EVAL_FLAG_COUNT; ++i) {
        setoption(std::string("name ") + names[i] + " value true");
        for (int j = 0; j < EVAL_FLAG_COUNT; ++j) EXPECT_EQ(eval_flags.*EVAL_FLAG_FIELDS[j], j <= i) << names[i];
    }
    (void)start;
}

// A name that matches no evaluation switch changes no flag but still empties the cache slot, while
// Hash leaves the slot filled.
TEST_F(Options, UnknownEvalNameOnlyClearsThePawnCache) {
    const EvalFlags before = eval_flags;
    probe_pawn_cache(engine->pos);
    // A position's cache slot is its pawn key masked to the cache size.
    const uint64_t slot = engine->pos.st->pawn_key & PAWN_CACHE_MASK;
    ASSERT_TRUE(pawn_cache[slot].valid);
    setoption("name Evaluation value true");
    EXPECT_EQ(eval_flags, before);
    EXPECT_FALSE(pawn_cache[slot].valid);

    probe_pawn_cache(engine->pos);
    setoption("name Hash value 16");  // not an evaluation option: the cache stays
    EXPECT_TRUE(pawn_cache[slot].valid);
}

// The option name ignores case but the value does not: exact "learned" leaves pst_is_pesto at 0,
// while "Learned" and "anything" set it to 1.
TEST_F(Options, PieceSquareSetSelection) {
    setoption("name PstTables value learned");
    EXPECT_EQ(pst_is_pesto, 0u);
    setoption("name PstTables value Learned");
    EXPECT_EQ(pst_is_pesto, 1u);
    setoption("name psttables value learned");
    setoption("name PstTables value anything");
    EXPECT_EQ(pst_is_pesto, 1u);
}

}  // namespace
