// Generation order, make/unmake, the attack test and perft, the latter also against
// counts from an independent engine.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "compact_test_support.h"
#include "perft.h"

using namespace compact;
using compact_test::find_move;
using compact_test::generated_texts;
using compact_test::sq;
using compact_test::uci;

// Moves follow the board from a1 upward, so the b1 and g1 knights come before the second-rank
// pawns. Knight targets keep a fixed direction order (c3 before a3, but h3 before f3), and each
// pawn's single push precedes its double push.
TEST(CompactGeneration, StartPositionOrder) {
    set_fen(START_FEN);
    const std::vector<std::string> expected = {
        "b1c3", "b1a3", "g1h3", "g1f3", "a2a3", "a2a4", "b2b3", "b2b4", "c2c3", "c2c4",
        "d2d3", "d2d4", "e2e3", "e2e4", "f2f3", "f2f4", "g2g3", "g2g4", "h2h3", "h2h4"};
    EXPECT_EQ(generated_texts(), expected);
}

// The push promotes before either capture, and captures go a8 then c8. Each target lists queen,
// rook, bishop and knight in that order.
TEST(CompactGeneration, PromotionsQueenFirstThenCapturesLeftToRight) {
    set_fen("r1n1k3/1P6/8/8/8/8/8/4K3 w - - 0 1");
    std::vector<std::string> pawn;
    for (const std::string& m : generated_texts())
        if (m.rfind("b7", 0) == 0) pawn.push_back(m);
    const std::vector<std::string> expected = {"b7b8q", "b7b8r", "b7b8b", "b7b8n", "b7a8q", "b7a8r",
                                               "b7a8b", "b7a8n", "b7c8q", "b7c8r", "b7c8b", "b7c8n"};
    EXPECT_EQ(pawn, expected);
}

TEST(CompactGeneration, BlackPieceOrderAndCastlingLast) {
    // A king's steps follow the king directions; castling comes after them, short before long.
    set_fen("r3k2r/8/8/8/8/8/8/4K3 b kq - 0 1");
    std::vector<std::string> king;
    for (const std::string& m : generated_texts())
        if (m.rfind("e8", 0) == 0) king.push_back(m);
    EXPECT_EQ(king, (std::vector<std::string>{"e8e7", "e8f8", "e8d8", "e8d7", "e8f7", "e8g8", "e8c8"}));
}

// The bishop takes the h1 rook, so White's short right must leave with the rook and only
// WHITE_LONG remains. The bishop on h1 attacks neither c1 nor d1, so long castling stays
// available.
TEST(CompactGeneration, CapturedCornerRookTakesTheRightWithIt) {
    set_fen("4k3/8/8/8/8/8/6b1/R3K2R b KQ - 0 1");
    Undo undo;
    const Move capture = find_move("g2h1");
    ASSERT_EQ(uci(capture), "g2h1");
    make_move(&capture, &undo);
    EXPECT_EQ(board.castling, WHITE_LONG);
    board.squares[sq("h1")] = ROOK;  // a rook back on h1 does not bring the right back
    const std::vector<std::string> moves = generated_texts();
    EXPECT_EQ(std::count(moves.begin(), moves.end(), "e1g1"), 0);
    EXPECT_EQ(std::count(moves.begin(), moves.end(), "e1c1"), 1);
}

// Castling needs the right, a rook on its corner, empty cells between, the king not in check and
// the passed square (f1 or d1) not attacked. b1 only needs to be empty.
TEST(CompactGeneration, CastlingNeedsSafeSquaresAndARook) {
    struct Case {
        const char* fen;
        bool short_castle, long_castle;
    };
    const Case cases[] = {
        {"4k3/8/8/8/8/8/8/R3K2R w KQ - 0 1", true, true},
        {"4k3/8/8/8/8/8/8/R3K2R w - - 0 1", false, false},
        {"4k3/8/8/8/8/8/8/R3K2r w KQ - 0 1", false, false},  // in check from h1
        {"4k3/8/8/8/8/5r2/8/R3K2R w KQ - 0 1", false, true},  // f1 attacked
        {"4k3/8/8/8/8/3r4/8/R3K2R w KQ - 0 1", true, false},  // d1 attacked
        {"4k3/8/8/8/8/1r6/8/R3K2R w KQ - 0 1", true, true},   // b1 may be attacked
        {"4k3/8/8/8/8/8/8/RN2K1NR w KQ - 0 1", false, false},
        {"4k3/8/8/8/8/8/8/4K2N w K - 0 1", false, false},     // no rook on h1
        {"4k3/8/8/8/4r3/8/8/R3K2R w KQ - 0 1", false, false}, // in check
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fen);
        set_fen(c.fen);
        const std::vector<std::string> moves = generated_texts();
        // Requiring exactly one e1g1 also catches a castling move generated twice.
        EXPECT_EQ(std::count(moves.begin(), moves.end(), "e1g1") == 1, c.short_castle);
        EXPECT_EQ(std::count(moves.begin(), moves.end(), "e1c1") == 1, c.long_castle);
    }
}

TEST(CompactMakeMove, EnPassantSquareFollowsDoublePushesOnly) {
    set_fen("4k3/8/8/8/8/8/4P3/4K3 w - - 0 1");
    Undo undo;
    const Move push = find_move("e2e4");
    // find_move returns the generated move itself, so its flag shows how generation classified the
    // push.
    EXPECT_EQ(push.flag, FLAG_DOUBLE_PUSH);
    make_move(&push, &undo);
    EXPECT_EQ(board.ep_square, sq("e3"));  // set although no pawn can take
    Undo reply;
    const Move king = find_move("e8d8");
    make_move(&king, &reply);
    EXPECT_EQ(board.ep_square, -1);
    // unmake_move must restore the en-passant square from the Undo record, not leave it cleared.
    unmake_move(&reply);
    EXPECT_EQ(board.ep_square, sq("e3"));
}

TEST(CompactMakeMove, EnPassantAndPromotionCaptureAreUndone) {
    // d6 is the en-passant square behind Black's d5 pawn. The f7 pawn can promote by pushing to f8
    // or by taking the g8 knight.
    set_fen("4k1n1/5P2/8/3pP3/8/8/8/4K3 w - d6 0 1");
    Board before = board;
    const char* texts[] = {"e5d6", "f7g8n", "f7f8q", "f7g8q"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        const Move m = find_move(text);
        // An absent text gives the empty move, whose text is 0000, so the assertion stops before
        // make_move receives it.
        ASSERT_EQ(uci(m), text);
        Undo undo;
        make_move(&m, &undo);
        if (std::strcmp(text, "e5d6") == 0) {
            EXPECT_EQ(board.squares[sq("d5")], 0);
            EXPECT_EQ(board.squares[sq("d6")], PAWN);
        }
        if (std::strcmp(text, "f7g8n") == 0) {
            EXPECT_EQ(board.squares[sq("g8")], KNIGHT);
        }
        unmake_move(&undo);
        // memcmp compares every byte of Board, so every square and state field must return
        // exactly.
        EXPECT_EQ(std::memcmp(&board, &before, sizeof board), 0);
    }
}

TEST(CompactMakeMove, CastlingMovesTheRookBothWays) {
    // Black holds kq and White holds nothing, so after the long castle every castling bit is
    // clear.
    set_fen("r3k2r/8/8/8/8/8/8/R3K2R b kq - 0 1");
    const Board before = board;
    Undo undo;
    Move m = find_move("e8c8");
    make_move(&m, &undo);
    EXPECT_EQ(board.squares[sq("d8")], -ROOK);
    EXPECT_EQ(board.squares[sq("a8")], 0);
    EXPECT_EQ(board.castling, 0);
    unmake_move(&undo);
    EXPECT_EQ(std::memcmp(&board, &before, sizeof board), 0);
    m = find_move("e8g8");
    make_move(&m, &undo);
    EXPECT_EQ(board.squares[sq("f8")], -ROOK);
    EXPECT_EQ(board.squares[sq("h8")], 0);
    unmake_move(&undo);
    EXPECT_EQ(std::memcmp(&board, &before, sizeof board), 0);
}

// The call returns 1 when a piece of the given colour attacks the square and 0 otherwise. Pawns
// attack diagonally forward for their own side, and sliders stop at the first occupied cell.
TEST(CompactAttack, Table) {
    struct Case {
        const char* fen;
        const char* square;
        int by_white;
        int expected;
    };
    const Case cases[] = {
        {"4k3/8/8/8/8/8/8/4K3 w - - 0 1", "e2", 1, 1},  // king
        {"4k3/8/8/8/8/8/8/4K3 w - - 0 1", "e3", 1, 0},
        {"4k3/8/8/8/8/8/3P4/4K3 w - - 0 1", "e3", 1, 1},  // White pawn takes upward
        {"4k3/8/8/8/8/8/3P4/4K3 w - - 0 1", "c1", 1, 0},
        {"4k3/3p4/8/8/8/8/8/4K3 w - - 0 1", "e6", 0, 1},  // Black pawn takes downward
        {"4k3/3p4/8/8/8/8/8/4K3 w - - 0 1", "e8", 0, 0},
        {"4k3/8/8/8/8/8/8/N3K3 w - - 0 1", "b3", 1, 1},
        {"4k3/8/8/8/8/8/8/B3K3 w - - 0 1", "h8", 1, 1},
        {"4k3/8/8/8/3p4/8/8/B3K3 w - - 0 1", "h8", 1, 0},  // blocked diagonal
        {"4k3/8/8/8/8/8/8/Q3K3 w - - 0 1", "a8", 1, 1},
        {"4k3/8/8/8/8/8/8/R3K3 w - - 0 1", "h8", 1, 0},
        {"4k3/8/8/8/8/8/8/r3K3 w - - 0 1", "a8", 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.fen) + " " + c.square);
        set_fen(c.fen);
        EXPECT_EQ(is_square_attacked(sq(c.square), c.by_white), c.expected);
    }
}

// A side without a king gets -1 from find_king, and testing that square must stay within the 128
// cells.
TEST(CompactAttack, MissingKingIsNotFoundAndItsSquareIsSafeToTest) {
    set_fen("n7/8/8/8/8/8/7R/4K3 b - - 0 1");
    EXPECT_EQ(find_king(-KING), -1);
    EXPECT_EQ(find_king(KING), sq("e1"));
    // Around -1 only cells that pass the 0x88 test are read, such as a1, a2, a3 and the first rank.
    EXPECT_EQ(is_square_attacked(-1, 1), 0);
    // Offset 33 is two ranks and one file, so -1 + 33 = 32 = 0x20, which is a3.
    board.squares[sq("a3")] = KNIGHT;  // -1 + 33: a knight's step from -1
    EXPECT_EQ(is_square_attacked(-1, 1), 1);
    board.squares[sq("a3")] = 0;
    EXPECT_GT(perft(3), 0u);  // a kingless side still moves
}

TEST(CompactPerft, StartPosition) {
    set_fen(START_FEN);
    // Depth 0 counts the position itself as one leaf.
    const uint64_t expected[] = {1, 20, 400, 8902, 197281};
    for (int d = 0; d < 5; ++d) EXPECT_EQ(perft(d), expected[d]) << "depth " << d;
}

TEST(CompactPerft, DepthsOutsideTheRangeCountNothing) {
    set_fen(START_FEN);
    EXPECT_EQ(perft(-1), 0u);
    EXPECT_EQ(perft(-1000000), 0u);
    EXPECT_EQ(perft(PERFT_MAX_DEPTH + 1), 0u);
}

// Each data line holds depth, expected count and the FEN. The rest of the line after skipping
// blanks is taken as the FEN, so its inner spaces survive.
TEST(CompactPerft, MatchesTheIndependentFixture) {
    std::ifstream in(COMPACT_PERFT_FIXTURE);
    ASSERT_TRUE(in) << COMPACT_PERFT_FIXTURE;
    std::string line;
    int cases = 0;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        int depth = 0;
        uint64_t count = 0;
        fields >> depth >> count;
        std::string fen;
        std::getline(fields >> std::ws, fen);
        SCOPED_TRACE(fen);
        set_fen(fen.c_str());
        const Board before = board;
        EXPECT_EQ(perft(depth), count);
        // perft must leave the board byte for byte as it found it.
        EXPECT_EQ(std::memcmp(&board, &before, sizeof board), 0);
        ++cases;
    }
    // Requiring at least 20 cases keeps an empty or shortened fixture from passing.
    EXPECT_GE(cases, 20);
}

TEST(CompactGeneration, ListIsBoundedForArtificialPositions) {
    // Far more than 256 pseudo-legal moves: the list keeps the first 256.
    set_fen("QQQQQQQk/Q6Q/Q6Q/Q6Q/Q6Q/Q6Q/QQ5Q/KQQQQQQQ w - - 0 1");
    // Both the returned count and move_count must stop at MAX_MOVES however many moves exist.
    EXPECT_EQ(generate_moves(), MAX_MOVES);
    EXPECT_EQ(move_count, MAX_MOVES);
    const Board before = board;
    EXPECT_EQ(perft(1), 256u);  // the king on h8 is the only capture target; all moves are legal
    EXPECT_EQ(std::memcmp(&board, &before, sizeof board), 0);
}

TEST(CompactGeneration, EnPassantNeverTargetsAnOccupiedCell) {
    // Artificial text: the en-passant square holds a White knight.
    set_fen("4k3/8/3N4/3pP3/8/8/8/4K3 w - d6 0 1");
    const std::vector<std::string> moves = generated_texts();
    // A pawn capture onto d6 would land on White's own knight, so e5d6 must not be generated.
    // perft then checks that make and unmake restore this position.
    EXPECT_EQ(std::count(moves.begin(), moves.end(), "e5d6"), 0);
    const Board before = board;
    EXPECT_GT(perft(2), 0u);
    EXPECT_EQ(std::memcmp(&board, &before, sizeof board), 0);
}
