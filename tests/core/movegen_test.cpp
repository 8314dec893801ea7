// Move generation: the fixed output order, check evasions, castling conditions,
// en passant from odd FENs, and the capacity of the move list.
#include <gtest/gtest.h>

#include <algorithm>

#include "core_test_util.h"
#include "movegen.h"

namespace {

std::vector<std::string> texts(const std::vector<Move>& moves) {
    std::vector<std::string> out;
    for (Move m : moves) out.push_back(move_to_uci(m));
    return out;
}

bool is_capture(const Position& pos, Move m) {
    const MoveKind kind = move_kind(m);
    return (pos.board[move_to(m)] != 0 && kind != MOVE_CASTLING) || kind == MOVE_EN_PASSANT;
}

std::vector<Move> collect(ScoredMove* (*generator)(const Position&, ScoredMove*), const Position& pos) {
    ScoredMove list[MAX_MOVES];
    const ScoredMove* end = generator(pos, list);
    std::vector<Move> out;
    for (const ScoredMove* sm = list; sm != end; ++sm) out.push_back(sm->move);
    return out;
}

bool contains(const std::vector<std::string>& list, const std::string& text) {
    return std::find(list.begin(), list.end(), text) != list.end();
}

}  // namespace

TEST(MoveGen, StartPositionOrder) {
    Position pos;
    const std::vector<std::string> expected = {"a2a3", "b2b3", "c2c3", "d2d3", "e2e3", "f2f3", "g2g3",
                                               "h2h3", "a2a4", "b2b4", "c2c4", "d2d4", "e2e4", "f2f4",
                                               "g2g4", "h2h4", "b1a3", "b1c3", "g1f3", "g1h3"};
    EXPECT_EQ(expected, texts(generated_moves(pos)));
}

TEST(MoveGen, GroupOrderAndPromotionOrder) {
    Position pos;
    pos.set_fen("n1n4k/1P6/8/8/8/8/8/K7 w - - 0 1");
    const std::vector<std::string> expected = {"b7b8q", "b7b8r", "b7b8b", "b7b8n", "b7c8q", "b7c8r",
                                               "b7c8b", "b7c8n", "b7a8q", "b7a8r", "b7a8b", "b7a8n",
                                               "a1b1", "a1a2", "a1b2"};
    EXPECT_EQ(expected, texts(generated_moves(pos)));

    // Every group in turn: pushes, double pushes, promotions, captures (+9 then +7),
    // en passant, knights, bishops, rooks, queens, castling, king.
    pos.set_fen("r3k2r/1P6/8/3pP3/8/2p5/1P6/R3K2R w KQkq d6 0 1");
    const std::vector<std::string> got = texts(generated_moves(pos));
    const std::vector<std::string> head = {"b2b3", "e5e6", "b2b4", "b7b8q", "b7b8r", "b7b8b", "b7b8n",
                                           "b7a8q", "b7a8r", "b7a8b", "b7a8n", "b2c3", "e5d6"};
    ASSERT_GE(got.size(), head.size());
    EXPECT_EQ(head, std::vector<std::string>(got.begin(), got.begin() + head.size()));
    const auto at = [&](const char* t) { return std::find(got.begin(), got.end(), t) - got.begin(); };
    EXPECT_LT(at("h1h8"), at("e1g1"));
    EXPECT_LT(at("e1g1"), at("e1c1"));
    EXPECT_LT(at("e1c1"), at("e1d1"));
    EXPECT_EQ(static_cast<long>(got.size()) - 1, at("e1f2"));
}

TEST(MoveGen, NeverNoneOrNull) {
    Position pos;
    for (const FixtureLine& line : perft_fixture()) {
        pos.set_fen(line.fen);
        for (Move m : generated_moves(pos)) {
            ASSERT_NE(MOVE_NONE, m) << line.fen;
            ASSERT_NE(MOVE_NULL, m) << line.fen;
        }
    }
}

TEST(MoveGen, CheckEvasions) {
    Position pos;
    // Single check by a rook: the knight may only block or capture.
    pos.set_fen("4r2k/8/5N2/8/8/8/8/4K3 w - - 0 1");
    std::vector<std::string> got = texts(generated_moves(pos));
    std::vector<std::string> knight;
    for (const std::string& t : got)
        if (t.rfind("f6", 0) == 0) knight.push_back(t);
    EXPECT_EQ((std::vector<std::string>{"f6e4", "f6e8"}), knight);

    // Double check: king moves only, attacked squares included (legality filters them).
    pos.set_fen("4r2k/8/8/8/8/3n4/8/R3K3 w - - 0 1");
    ASSERT_TRUE(more_than_one(pos.st->checkers));
    got = texts(generated_moves(pos));
    for (const std::string& t : got) EXPECT_EQ("e1", t.substr(0, 2));
    EXPECT_TRUE(contains(got, "e1e2"));

    // A double push that gives check can be taken en passant.
    pos.set_fen("8/8/8/3pP3/4K3/8/8/7k w - d6 0 1");
    ASSERT_NE(0u, pos.st->checkers);
    got = texts(generated_moves(pos));
    EXPECT_TRUE(contains(got, "e5d6"));
    EXPECT_TRUE(pos.is_legal(find_move(pos, "e5d6")));
}

TEST(MoveGen, CastlingConditions) {
    struct Case {
        const char* fen;
        bool short_castle, long_castle;
    };
    const Case cases[] = {
        {"4k3/8/8/8/8/8/8/R3K2R w KQ - 0 1", true, true},
        {"4k3/8/8/8/8/8/8/RN2K2R w KQ - 0 1", true, false},    // b1 occupied
        {"4k3/8/8/8/8/8/8/R3K2R w K - 0 1", true, false},      // no right
        {"4k3/8/8/8/8/5r2/8/R3K2R w KQ - 0 1", false, true},   // f1 attacked
        {"4k3/8/8/8/8/3r4/8/R3K2R w KQ - 0 1", true, false},   // d1 attacked
        {"4k3/8/8/8/8/1r6/8/R3K2R w KQ - 0 1", true, true},    // only b1 attacked
        {"4k3/8/8/8/8/4r3/8/R3K2R w KQ - 0 1", false, false},  // in check
        {"4k3/8/8/8/8/8/8/R3K2N w KQ - 0 1", false, true},     // rook replaced
        {"4k3/8/8/8/8/8/8/R2K3R w KQ - 0 1", false, false},    // king not at home
        {"4k3/8/8/8/8/8/8/n3K2R w KQ - 0 1", true, false},     // enemy piece on a1
        {"r3k2r/8/8/8/8/8/8/4K3 b kq - 0 1", true, true},
        {"r3k2r/8/8/8/1B6/8/8/4K3 b kq - 0 1", false, true},   // f8 attacked
    };
    Position pos;
    for (const Case& c : cases) {
        pos.set_fen(c.fen);
        const std::vector<std::string> got = texts(generated_moves(pos));
        const bool white = pos.side_to_move == WHITE;
        EXPECT_EQ(c.short_castle, contains(got, white ? "e1g1" : "e8g8")) << c.fen;
        EXPECT_EQ(c.long_castle, contains(got, white ? "e1c1" : "e8c8")) << c.fen;
    }
}

TEST(MoveGen, OddEnPassantSquaresFromFen) {
    // A FEN can name an en-passant square with no pawn behind it, or an occupied one;
    // no capture may come out of either.
    Position pos;
    for (const char* fen : {"4k3/8/8/3P4/8/8/8/4K3 w - c6 0 1", "4k3/8/2n5/2pP4/8/8/8/4K3 w - c6 0 1",
                            "4k3/8/8/8/8/3p4/8/4K3 b - e2 0 1", "4k3/8/8/8/8/8/8/3PK3 w - e2 0 1"}) {
        pos.set_fen(fen);
        for (Move m : generated_moves(pos)) EXPECT_NE(MOVE_EN_PASSANT, move_kind(m)) << fen;
    }
    // The real thing still works.
    pos.set_fen("4k3/8/8/2pP4/8/8/8/4K3 w - c6 0 1");
    EXPECT_EQ(MOVE_EN_PASSANT, move_kind(find_move(pos, "d5c6")));
}

TEST(MoveGen, ListCapacity) {
    // Known reachable maximum: 218 legal moves, all generated.
    Position pos;
    pos.set_fen("R6R/3Q4/1Q4Q1/4Q3/2Q4Q/Q4Q2/pp1Q4/kBNN1KB1 w - - 0 1");
    EXPECT_EQ(218u, legal_moves(pos).size());

    // An artificial position with far more pseudo-legal moves than a list holds: the
    // generator stops at the list's end and writes nothing past it.
    pos.set_fen("1QQQQQQ1/1Q5Q/1Q3Q1Q/Q6Q/Q3Q2Q/3Q3Q/QQ5Q/2QQQ1Q1 w - - 0 1");
    struct Guarded {
        ScoredMove list[MAX_MOVES];
        ScoredMove guard[8];
    } buffer;
    for (ScoredMove& g : buffer.guard) g = ScoredMove{0x1234, 77};
    ScoredMove* end = generate_moves(pos, buffer.list);
    EXPECT_EQ(buffer.list + MAX_MOVES, end);
    for (const ScoredMove& g : buffer.guard) {
        EXPECT_EQ(0x1234, g.move);
        EXPECT_EQ(77, g.score);
    }
    // The slider generator honours an explicit end inside a list.
    ScoredMove small[4];
    EXPECT_EQ(small + 4, (generate_slider_moves<WHITE, QUEEN>(pos, small, ~pos.by_color[WHITE], small + 4)));
}

TEST(MoveGen, PawnsOnTheEdgeRanksAndMissingKings) {
    Position pos;
    // Pawns on the first and last ranks and no king for the side to move: nothing
    // goes wrong, and such pawns only move forward a single step.
    pos.set_fen("P7/8/8/8/8/8/8/1P5k w - - 0 1");
    EXPECT_EQ((std::vector<std::string>{"b1b2"}), texts(generated_moves(pos)));
    pos.set_fen("7K/8/8/8/8/8/8/p7 b - - 0 1");
    EXPECT_TRUE(generated_moves(pos).empty());
    pos.set_fen("p6K/8/8/8/8/8/8/8 b - - 0 1");
    EXPECT_EQ((std::vector<std::string>{"a8a7"}), texts(generated_moves(pos)));
}

// Outside check, the capture generator gives exactly the captures of the full list in its
// order, and the quiet-check candidates, filtered by the check test, exactly its quiet
// checking moves in order; over the fixture, one ply below each fixture position, and
// positions made for discovered checks, castling and promotion checks.
TEST(MoveGen, CapturesAndQuietChecksSplitTheFullList) {
    Position pos;
    int quiet_checks = 0;
    const auto compare = [&](const std::string& context) {
        if (pos.in_check()) return;
        ASSERT_TRUE(moves_fit_in_list(pos)) << context;
        std::vector<Move> captures, checks;
        for (Move m : generated_moves(pos)) {
            if (is_capture(pos, m)) captures.push_back(m);
            else if (pos.move_gives_check(m)) checks.push_back(m);
        }
        ASSERT_EQ(texts(captures), texts(collect(generate_captures, pos))) << context;
        std::vector<Move> candidates_checking;
        for (Move m : collect(generate_quiet_check_candidates, pos)) {
            ASSERT_FALSE(is_capture(pos, m)) << context << " " << move_to_uci(m);
            if (pos.move_gives_check(m)) candidates_checking.push_back(m);
        }
        ASSERT_EQ(texts(checks), texts(candidates_checking)) << context;
        quiet_checks += static_cast<int>(checks.size());
    };
    const char* made[] = {
        "7k/8/8/8/8/8/1P6/B3K3 w - - 0 1",        // pawn pushes uncover the bishop
        "4k3/8/8/8/8/8/4K3/4R3 w - - 0 1",        // king steps uncover the rook
        "8/7k/8/8/8/8/2N5/1B5K w - - 0 1",        // knight jumps uncover the bishop
        "5k2/8/8/8/8/8/8/4K2R w K - 0 1",         // the castled rook checks
        "8/4P3/8/4k3/8/8/8/K7 w - - 0 1",         // promotions check through the vacated square
        "r3k2r/1P6/8/3pP3/8/2p5/1P6/R3K2R w KQkq d6 0 1",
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
            pos.unmake_move(m);
            if (::testing::Test::HasFatalFailure()) return;
        }
    }
    EXPECT_GT(quiet_checks, 1000);

    // A list that could overflow is reported as such.
    pos.set_fen("1QQQQQQ1/1Q5Q/1Q3Q1Q/Q6Q/Q3Q2Q/3Q3Q/QQ5Q/2QQQ1Q1 w - - 0 1");
    EXPECT_FALSE(moves_fit_in_list(pos));
}
