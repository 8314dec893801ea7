// Perft against independent counts for the whole fixture, and its small contracts.
#include <gtest/gtest.h>

#include "core_test_util.h"
#include "movegen.h"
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

// The leaf count from the generator's sets equals the number of generated moves that
// is_legal accepts: over the fixture and two plies below it (pins, checks, double
// checks and en passant on the way), and positions made for pins along every kind of
// line, en passant that opens a rank, and pinned promoting pawns.
TEST(Perft, LeafCountAgreesWithTheFilteredList) {
    Position pos;
    int positions = 0;
    const auto compare = [&](const std::string& context) {
        ++positions;
        ASSERT_EQ(legal_moves(pos).size(), static_cast<size_t>(count_legal_moves(pos))) << context;
    };
    const char* made[] = {
        "8/8/8/KPp4r/8/8/8/7k w - c6 0 1",               // en passant would open the rank
        "4k3/8/8/8/4r3/8/4R3/4K3 w - - 0 1",             // rook pinned on the file
        "7k/8/8/b7/8/8/3B4/4K3 w - - 0 1",               // bishop pinned on the diagonal
        "4k3/8/8/b7/8/2N5/3P4/4K3 w - - 0 1",            // pawn pinned, knight free
        "4k3/8/8/8/8/8/r2PK3/8 w - - 0 1",               // pawn pinned on the rank
        "q3k3/1P6/8/8/8/8/8/7K w - - 0 1",               // promotions of a piece on the king's diagonal
        "1r2k3/2P5/3K4/8/8/8/8/8 w - - 0 1",             // pinned promoting pawn may take its pinner
        "4k3/8/8/8/8/5n2/4r3/4K3 w - - 0 1",             // double check
        "8/8/1k6/2b5/2pP4/8/5K2/8 b - d3 0 1",           // en passant out of check
    };
    for (const char* fen : made) {
        pos.set_fen(fen);
        compare(fen);
    }
    for (const FixtureLine& line : perft_fixture()) {
        pos.set_fen(line.fen);
        compare(line.fen);
        for (Move m : legal_moves(pos)) {
            pos.make_move(m);
            compare(line.fen + " " + move_to_uci(m));
            for (Move r : legal_moves(pos)) {
                pos.make_move(r);
                compare(line.fen + " " + move_to_uci(m) + " " + move_to_uci(r));
                pos.unmake_move(r);
            }
            pos.unmake_move(m);
            if (::testing::Test::HasFatalFailure()) return;
        }
    }
    EXPECT_GT(positions, 100000);
}
