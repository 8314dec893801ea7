// Move text and the "position" command, run on a real engine object.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "engine.h"
#include "protocol_test_util.h"

namespace {

class PositionCommand : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ensure_tables(); }
    void SetUp() override { engine = std::make_unique<Engine>(); }

    void position(const std::string& rest) {
        std::istringstream words(rest);
        engine->set_position(words);
    }
    std::string fen() const { return engine->pos.to_fen(); }

    std::unique_ptr<Engine> engine;
};

TEST(MoveFromUci, EncodesKindFromTextAndBoard) {
    ensure_tables();
    Position pos;
    struct Case {
        const char* fen;
        const char* text;
        Move expected;
    };
    const Case cases[] = {
        {START_FEN, "e2e4", encode_move(12, 28)},
        {START_FEN, "e2e4junk", encode_promotion(12, 28, QUEEN)},  // any fifth character makes a promotion
        {"4k3/1P6/8/8/8/8/8/4K3 w - - 0 1", "b7b8q", encode_promotion(49, 57, QUEEN)},
        {"4k3/1P6/8/8/8/8/8/4K3 w - - 0 1", "b7b8Q", encode_promotion(49, 57, QUEEN)},
        {"4k3/1P6/8/8/8/8/8/4K3 w - - 0 1", "b7b8N", encode_promotion(49, 57, KNIGHT)},
        {"4k3/1P6/8/8/8/8/8/4K3 w - - 0 1", "b7b8b", encode_promotion(49, 57, BISHOP)},
        {"4k3/1P6/8/8/8/8/8/4K3 w - - 0 1", "b7b8r", encode_promotion(49, 57, ROOK)},
        {"4k3/1P6/8/8/8/8/8/4K3 w - - 0 1", "b7b8k", encode_promotion(49, 57, QUEEN)},
        {"4k3/1P6/8/8/8/8/8/4K3 w - - 0 1", "b7b8x", encode_promotion(49, 57, QUEEN)},
        {"4k3/1P6/8/8/8/8/8/4K3 w - - 0 1", "b7b8", encode_move(49, 57)},
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "e1g1", encode_move(4, 6, MOVE_CASTLING)},
        {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", "e8c8", encode_move(60, 58, MOVE_CASTLING)},
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "e1h1", encode_move(4, 7)},
        {"4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", "e5d6", encode_move(36, 43, MOVE_EN_PASSANT)},
        {"4k3/8/8/3pP3/8/8/8/4K3 w - - 0 1", "e5d6", encode_move(36, 43)},
        {START_FEN, "E2E4", MOVE_NONE},
        {START_FEN, "e2e", MOVE_NONE},
        {START_FEN, "", MOVE_NONE},
        {START_FEN, "i2e4", MOVE_NONE},
        {START_FEN, "e0e4", MOVE_NONE},
        {START_FEN, "e2e9", MOVE_NONE},
    };
    for (const Case& c : cases) {
        pos.set_fen(c.fen);
        EXPECT_EQ(move_from_uci(pos, c.text), c.expected) << c.fen << " / " << c.text;
    }
}

TEST(MoveFromUci, PromotionLetterTable) {
    EXPECT_EQ(uci_promotion_piece['b' - 'b'], BISHOP);
    EXPECT_EQ(uci_promotion_piece['n' - 'b'], KNIGHT);
    EXPECT_EQ(uci_promotion_piece['r' - 'b'], ROOK);
    for (char c = 'c'; c <= 'q'; ++c) {
        if (c != 'n') {
            EXPECT_EQ(uci_promotion_piece[c - 'b'], QUEEN) << c;
        }
    }
}

TEST_F(PositionCommand, MoveListsEndAtTheFirstBadMove) {
    struct Case {
        const char* command;
        const char* fen;
    };
    const Case cases[] = {
        {"startpos moves e2e4 e7e5", "rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq e6 0 2"},
        {"startpos moves e2e4 e2e4", "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1"},
        {"startpos e2e4", START_FEN},
        {"startpos startpos e2e4", "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1"},
        {"startpos moves e2e4 xx e7e5", "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1"},
        {"startpos moves E2E4", START_FEN},
        {"startpos moves e2e", START_FEN},
        {"startpos moves", START_FEN},
        {"startpos", START_FEN},
        // Promotions need their letter; q, Q and unknown letters give a queen.
        {"fen 4k3/1P6/8/8/8/8/8/4K3 w - - 0 1 moves b7b8", "4k3/1P6/8/8/8/8/8/4K3 w - - 0 1"},
        {"fen 4k3/1P6/8/8/8/8/8/4K3 w - - 0 1 moves b7b8Q", "1Q2k3/8/8/8/8/8/8/4K3 b - - 0 1"},
        {"fen 4k3/1P6/8/8/8/8/8/4K3 w - - 0 1 moves b7b8x", "1Q2k3/8/8/8/8/8/8/4K3 b - - 0 1"},
        {"fen 4k3/1P6/8/8/8/8/8/4K3 w - - 0 1 moves b7b8N", "1N2k3/8/8/8/8/8/8/4K3 b - - 0 1"},
        // Castling only as the king's two-square move, and only when legal.
        {"fen r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1 moves e1g1", "r3k2r/8/8/8/8/8/8/R4RK1 b kq - 1 1"},
        {"fen r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1 moves e1h1", "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1"},
        {"fen r3k2r/8/8/8/8/8/5r2/R3K2R w KQkq - 0 1 moves e1g1", "r3k2r/8/8/8/8/8/5r2/R3K2R w KQkq - 0 1"},
        // En passant as the pawn's diagonal move.
        {"fen 4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1 moves e5d6", "4k3/8/3P4/8/8/8/8/4K3 b - - 0 1"},
        // Pinned piece: pseudo-legal but illegal.
        {"fen 4k3/4r3/8/8/8/8/4N3/4K3 w - - 0 1 moves e2c3", "4k3/4r3/8/8/8/8/4N3/4K3 w - - 0 1"},
        // FEN given as six words, then moves from it.
        {"fen 4k3/8/8/8/8/8/8/4K2R w K - 3 40 moves h1h8", "4k2R/8/8/8/8/8/8/4K3 b - - 4 40"},
    };
    for (const Case& c : cases) {
        position(c.command);
        EXPECT_EQ(fen(), c.fen) << c.command;
    }
}

TEST_F(PositionCommand, GamePlyCountsTheMoves) {
    position("startpos moves e2e4 e7e5");
    EXPECT_EQ(engine->pos.game_ply, 2);
    EXPECT_EQ(engine->pos.side_to_move, WHITE);
}

TEST_F(PositionCommand, UnusableCommandsKeepThePosition) {
    const std::string before = "4k3/8/8/8/8/8/8/4K2R w K - 0 1";
    const char* commands[] = {
        "",
        "foo",
        "Startpos",
        "fen",                                       // empty FEN
        "fen moves e2e4",                            // empty FEN before the moves
        "fen 8/8/8/8",                               // no side field
        "fen 4k3/8/8/8/8/8/8/4K2X w - - 0 1",        // bad placement letter
        "fen 8/8/8/8/8/8/8/8 w - - 0 1",             // no kings at all
        "fen 8/8/8/8/8/8/8/4K3 w - - 0 1",           // Black has no king
        "fen 4k3/8/8/8/8/8/8/8 b - - 0 1",           // the side to move has no king
        "fen 4k3/8/8/8/8/8/8/3KK3 w - - 0 1",        // two White kings
        "fen 4k3/8/8/8/8/8/8/P3K3 w - - 0 1",        // pawn on the first rank
        "fen 3pk3/8/8/8/8/8/8/4K3 w - - 0 1",        // pawn on the eighth rank
        "fen 4k3/8/8/8/8/8/8/4K2r b - - 0 1",        // the side that just moved is in check
    };
    for (const char* command : commands) {
        position("fen " + before);
        position(command);
        EXPECT_EQ(fen(), before) << command;
        // The position stays searchable.
        EXPECT_NE(first_legal_move(engine->pos), MOVE_NONE) << command;
    }
}

TEST_F(PositionCommand, LongMoveListsKeepRoomForTheSearch) {
    // Knights shuffling back and forth: every move legal, the list far longer than the stack.
    std::string command = "startpos moves";
    const char* cycle[] = {"g1f3", "g8f6", "f3g1", "f6g8"};
    for (int i = 0; i < 5000; ++i) command += std::string(" ") + cycle[i % 4];
    position(command);
    EXPECT_EQ(engine->pos.remaining_states(), SEARCH_STATE_RESERVE);
    EXPECT_GT(engine->pos.remaining_states(), MAX_SEARCH_PLY + 1);
    EXPECT_EQ(engine->pos.game_ply, STATE_STACK_SIZE - 1 - SEARCH_STATE_RESERVE);
}

TEST(PlayablePosition, AcceptsOrdinaryPositions) {
    ensure_tables();
    Position pos;
    const char* fens[] = {
        START_FEN,
        "rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq e6 0 2",
        "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1",
        "4k3/8/8/8/8/8/8/4K2r w - - 0 1",   // White to move in check
        "7k/5Q2/6K1/8/8/8/8/8 b - - 0 1",   // stalemate
        "4k3/8/8/8/8/8/3P4/4K3 w - e3 0 1", // an en-passant square no capture can use
    };
    for (const char* fen : fens) {
        pos.set_fen(fen);
        EXPECT_TRUE(position_is_playable(pos)) << fen;
    }
    pos.set_fen("4k3/8/8/8/8/8/8/4K2r b - - 0 1");
    EXPECT_FALSE(position_is_playable(pos));
}

}  // namespace
