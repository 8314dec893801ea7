// Perft against independent counts for the whole fixture, and its small contracts.
#include <gtest/gtest.h>

#include "core_test_util.h"
#include "perft.h"

TEST(Perft, FixtureCountsAtDepthsOneToFour) {
    const auto& fixture = perft_fixture();
    ASSERT_GE(fixture.size(), 200u);
    Position pos;
    for (const FixtureLine& line : fixture) {
        ASSERT_EQ(4u, line.counts.size()) << line.fen;
        pos.set_fen(line.fen);
        const uint64_t key = pos.st->key;
        for (int depth = 1; depth <= 4; ++depth)
            ASSERT_EQ(line.counts[depth - 1], perft(pos, depth)) << line.fen << " depth " << depth;
        EXPECT_EQ(key, pos.st->key);
        EXPECT_EQ(0, pos.state_index);
        EXPECT_EQ(line.fen, pos.to_fen());
    }
}

TEST(Perft, SmallDepthsAndEndedGames) {
    Position pos;
    EXPECT_EQ(20u, perft(pos, 1));
    EXPECT_EQ(400u, perft(pos, 2));
    EXPECT_EQ(8902u, perft(pos, 3));
    EXPECT_EQ(20u, perft(pos, 0));
    EXPECT_EQ(20u, perft(pos, -3));
    for (const char* fen : {"7k/6Q1/6K1/8/8/8/8/8 b - - 0 1", "7k/5Q2/6K1/8/8/8/8/8 b - - 0 1"}) {
        pos.set_fen(fen);  // mate, then stalemate
        for (int depth : {-1, 0, 1, 2, 5}) EXPECT_EQ(0u, perft(pos, depth)) << fen;
    }
}
