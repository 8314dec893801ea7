// Sizing, emptying, slot/hit rules and fill measure of the transposition table.
#include <new>

#include <gtest/gtest.h>

#include "transposition_table.h"

namespace {

// An entry counts as empty only when key 0, score 0, MOVE_NONE, depth -1 and BOUND_EMPTY all hold;
// any other field value marks it as used.
bool all_empty(const TranspositionTable& tt) {
    for (uint64_t i = 0; i < tt.count; ++i) {
        const TTEntry& e = tt.entries[i];
        if (e.key != 0 || e.score != 0 || e.move != MOVE_NONE || e.depth != -1 || e.bound != BOUND_EMPTY)
            return false;
    }
    return true;
}

// Writes a recognisable used entry. SlotAndHitRules checks its score of 17.
void fill(TTEntry& e, uint64_t key) {
    e.key = key;
    e.score = 17;
    e.move = 0x070C;  // e2e4
    e.depth = 5;
    e.bound = BOUND_EXACT;
}

}  // namespace

TEST(TranspositionTable, ResizeRoundsDownToAPowerOfTwo) {
    struct Case { uint64_t n, count; };
    // The expected count is the largest power of two not above n, for example 65537 gives 65536,
    // 2^21-1 gives 2^20 and 3 gives 2. The mask is count - 1.
    const Case cases[] = {
        {1048576, 1u << 20}, {(1u << 21) - 1, 1u << 20}, {1, 1}, {3, 2}, {65537, 1u << 16},
        {0, 1},  // no caller asks for 0; it gives the smallest table
    };
    for (const Case& c : cases) {
        TranspositionTable tt;
        tt.resize(c.n);
        EXPECT_EQ(tt.count, c.count) << c.n;
        EXPECT_EQ(tt.mask, c.count - 1) << c.n;
        ASSERT_NE(tt.entries, nullptr);
        EXPECT_TRUE(all_empty(tt)) << c.n;
    }
}

TEST(TranspositionTable, ResizeToSameSizeKeepsStorageButEmptiesIt) {
    TranspositionTable tt;
    tt.resize(1u << 16);
    const TTEntry* storage = tt.entries.get();
    fill(tt.slot(12345), 12345);
    // 2^17-1 rounds down to the current 2^16, so the same storage is kept, but the entry written
    // at 251 must still be gone.
    tt.resize((1u << 17) - 1);
    EXPECT_EQ(tt.entries.get(), storage);
    EXPECT_EQ(tt.count, 1u << 16);
    EXPECT_TRUE(all_empty(tt));

    fill(tt.slot(777), 777);
    tt.resize(1u << 17);
    EXPECT_EQ(tt.count, 1u << 17);
    EXPECT_TRUE(all_empty(tt));
}

TEST(TranspositionTable, FailedAllocationLeavesTableUnchanged) {
    TranspositionTable tt;
    tt.resize(1024);
    fill(tt.slot(5), 5);
    const TTEntry* storage = tt.entries.get();
    // 2^63 entries cannot be allocated. The old storage, count, mask and the entry at key 5 must
    // all survive the throw.
    EXPECT_THROW(tt.resize(1ull << 63), std::bad_alloc);
    EXPECT_EQ(tt.entries.get(), storage);
    EXPECT_EQ(tt.count, 1024u);
    EXPECT_EQ(tt.mask, 1023u);
    EXPECT_NE(tt.probe(5), nullptr);
}

TEST(TranspositionTable, ClearEmptiesEveryEntryAndToleratesNoEntries) {
    // A default table has no storage. clear, hashfull and probe must all cope with a count of 0.
    TranspositionTable none;
    none.clear();
    EXPECT_EQ(none.entries, nullptr);
    EXPECT_EQ(none.count, 0u);
    EXPECT_EQ(none.hashfull(), 0);
    EXPECT_EQ(none.probe(0), nullptr);

    TranspositionTable tt;
    tt.resize(4096);
    for (uint64_t k = 0; k < 4096; k += 3) fill(tt.slot(k), k);
    tt.clear();
    EXPECT_TRUE(all_empty(tt));
}

TEST(TranspositionTable, SlotAndHitRules) {
    TranspositionTable tt;
    tt.resize(1u << 16);
    const uint64_t a = 0xABCD00000000BEEFull;
    const uint64_t b = 0x123400000000BEEFull;  // same low bits, other key
    // slot picks key & mask. With mask 0xFFFF both keys map to index 0xBEEF.
    EXPECT_EQ(&tt.slot(a), &tt.slot(b));
    EXPECT_EQ(&tt.slot(a), &tt.entries[0xBEEF]);

    // An empty entry's key is 0, so probe has to check the bound as well as the key.
    EXPECT_EQ(tt.probe(0), nullptr) << "key 0 must not hit an empty entry";
    fill(tt.slot(a), a);
    ASSERT_NE(tt.probe(a), nullptr);
    EXPECT_EQ(tt.probe(a)->score, 17);
    // b shares a's slot but not its key, so the probe misses.
    EXPECT_EQ(tt.probe(b), nullptr);

    // A matching key in an entry marked BOUND_EMPTY is still a miss.
    tt.slot(a).bound = BOUND_EMPTY;
    EXPECT_EQ(tt.probe(a), nullptr);
}

TEST(TranspositionTable, HashfullSamplesTheFirstThousandSlots) {
    TranspositionTable tt;
    tt.resize(1u << 20);
    EXPECT_EQ(tt.hashfull(), 0);
    fill(tt.slot(999), 999);
    // hashfull gives used entries per thousand among the first 1000 slots. Slot 999 is inside that
    // sample and slot 1000 is not.
    EXPECT_EQ(tt.hashfull(), 1);
    tt.clear();
    fill(tt.slot(1000), 1000);
    EXPECT_EQ(tt.hashfull(), 0);
    for (uint64_t k = 0; k < 1000; ++k) fill(tt.slot(k), k);
    EXPECT_EQ(tt.hashfull(), 1000);

    TranspositionTable small;
    small.resize(512);
    for (uint64_t k = 0; k < 512; k += 2) fill(small.slot(k), k);
    // With only 512 slots the sample is the whole table: 256 used of 512 gives 500. After
    // resize(2), 1 used of 2 also gives 500.
    EXPECT_EQ(small.hashfull(), 500);
    small.resize(2);
    fill(small.slot(1), 1);
    EXPECT_EQ(small.hashfull(), 500);
}
