// FEN reading, move text and the position hash.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "compact_test_support.h"

using namespace compact;
using compact_test::sq;

// The board uses 16 cells per rank with the file in the low nibble, so rank r and file f sit at r
// * 16 + f. White pieces are positive codes and Black pieces are the same codes negated.
TEST(CompactFen, StartPositionLayout) {
    set_fen(START_FEN);
    // Back-rank codes from a1 to h1 are rook 4, knight 2, bishop 3, queen 5 and king 6.
    const int8_t back[8] = {4, 2, 3, 5, 6, 3, 2, 4};
    for (int f = 0; f < 8; ++f) {
        EXPECT_EQ(board.squares[0x00 + f], back[f]);
        EXPECT_EQ(board.squares[0x10 + f], 1);
        EXPECT_EQ(board.squares[0x60 + f], -1);
        EXPECT_EQ(board.squares[0x70 + f], -back[f]);
        for (int r = 2; r <= 5; ++r) EXPECT_EQ(board.squares[r * 16 + f], 0);
    }
    EXPECT_EQ(board.white_to_move, 1);
    EXPECT_EQ(board.castling, 15);
    EXPECT_EQ(board.ep_square, -1);
}

// A FEN with only a placement reads as Black to move, castling 0 and no en-passant square, so
// every field after the placement is optional.
TEST(CompactFen, FieldsAfterThePlacement) {
    struct Case {
        const char* fen;
        int white_to_move, castling, ep_square;
    };
    // These cases fix the castling bits as K = 1, Q = 2, k = 4 and q = 8. En-passant squares use
    // the same rank * 16 + file index, so e3 is 2 * 16 + 4 = 0x24 and d6 is 5 * 16 + 3 = 0x53.
    const Case cases[] = {
        {"4k3/8/8/8/8/8/8/4K3", 0, 0, -1},              // placement alone
        {"4k3/8/8/8/8/8/8/4K3 w", 1, 0, -1},
        {"4k3/8/8/8/8/8/8/4K3 b KQkq - 0 1", 0, 15, -1},
        {"4k3/8/8/8/8/8/8/4K3 W KQkq - 0 1", 0, 15, -1},  // only a lower-case w is White
        {"4k3/8/8/8/8/8/8/4K3 x KQkq - 0 1", 0, 15, -1},
        {"4k3/8/8/8/8/8/8/4K3 w Kq - 0 1", 1, 1 | 8, -1},
        {"4k3/8/8/8/8/8/8/4K3 w Qk", 1, 2 | 4, -1},
        {"4k3/8/8/8/8/8/8/4K3 w - e3 0 1", 1, 0, 0x24},
        {"4k3/8/8/8/8/8/8/4K3 b - d6", 0, 0, 0x53},
        {"4k3/8/8/8/8/8/8/4K3   w   KQ   -", 1, 3, -1},    // runs of blanks
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fen);
        set_fen(c.fen);
        EXPECT_EQ(board.white_to_move, c.white_to_move);
        EXPECT_EQ(board.castling, c.castling);
        EXPECT_EQ(board.ep_square, c.ep_square);
    }
}

// Every unrecognised character, the digit 0 included, fills one file with 0. Here x takes a1 and 0
// takes c1, which is why the P lands on d1.
TEST(CompactFen, UnknownLettersStoreEmptyCells) {
    set_fen("4k3/8/8/8/8/8/8/xK0P4 w - - 0 1");
    EXPECT_EQ(board.squares[sq("a1")], 0);
    EXPECT_EQ(board.squares[sq("b1")], KING);
    EXPECT_EQ(board.squares[sq("c1")], 0);
    EXPECT_EQ(board.squares[sq("d1")], PAWN);
}

// Placement that runs past the board must leave the 8x8 board intact and write nothing
// outside the 128 cells (the sanitizer build checks the latter).
TEST(CompactFen, PlacementPastTheBoardIsDropped) {
    // The first case has ranks past the eighth, the next two have overlong ranks, and the last has
    // far more slashes than ranks. No in-range White rank holds a queen, so any White queen found
    // on the board came from overflow.
    const char* cases[] = {
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNB1KBNR/QQQQQQQQ/QQQQQQQQ/KKKKKKKK w - - 0 1",
        "rnbqkbnr8888888888KQ/pppppppp/8/8/8/8/PPPPPPPP/RNB1KBNR w - - 0 1",
        "rnbqkbnrQQQQQQQQQQQQQQQQQQQQQQQQ/pppppppp/8/8/8/8/PPPPPPPP/RNB1KBNR w - - 0 1",
        "////////////////////////////////////////////////////////////////////////QQQQ w",
    };
    for (const char* fen : cases) {
        SCOPED_TRACE(fen);
        set_fen(fen);
        for (int s = 0; s < 128; ++s)
            if (on_board(s)) {
                EXPECT_NE(board.squares[s], QUEEN) << s;
            }
    }
    // The eighth-rank overflow must not shift the later ranks: the Black king stays on e8, and the
    // stray K does not become the White king.
    set_fen(cases[1]);
    EXPECT_EQ(board.squares[sq("e8")], -KING);
    EXPECT_EQ(find_king(KING), sq("e1"));
}

TEST(CompactFen, VeryLongTextIsReadSafely) {
    // Each '8' skips a rank's width without a slash, so 5000 of them run far past the board, yet
    // the fields after the placement must still be read.
    std::string fen(5000, '8');
    fen += " w KQkq e3";
    set_fen(fen.c_str());
    for (int s = 0; s < 128; ++s)
        if (on_board(s)) {
            EXPECT_EQ(board.squares[s], 0);
        }
    EXPECT_EQ(board.white_to_move, 1);
    EXPECT_EQ(board.ep_square, 0x24);
}

TEST(CompactMoveText, Formats) {
    struct Case {
        Move move;
        const char* text;
    };
    // Fields are from, to, promotion code and flag. A promotion letter is added only with
    // FLAG_PROMOTION, where codes 2 to 5 give n, b, r and q.
    const Case cases[] = {
        {{0, 0, 0, 0}, "0000"},
        {{0x64, 0x74, 5, FLAG_PROMOTION}, "e7e8q"},
        {{0x64, 0x74, 2, FLAG_PROMOTION}, "e7e8n"},
        {{0x64, 0x74, 3, FLAG_PROMOTION}, "e7e8b"},
        {{0x64, 0x74, 4, FLAG_PROMOTION}, "e7e8r"},
        {{0x64, 0x74, 5, FLAG_NORMAL}, "e7e8"},  // promo without the promotion flag
        {{0x14, 0x34, 0, FLAG_DOUBLE_PUSH}, "e2e4"},
        {{0x04, 0x06, 0, FLAG_CASTLING}, "e1g1"},
        {{0x77, 0x00, 0, FLAG_NORMAL}, "h8a1"},
    };
    for (const Case& c : cases) {
        char out[8];
        // Filling the buffer with 'x' makes EXPECT_STREQ fail unless move_to_uci writes its own
        // terminator.
        std::memset(out, 'x', sizeof out);
        move_to_uci(&c.move, out);
        EXPECT_STREQ(out, c.text);
    }
}

// Only the first pair differs in the en-passant square alone and must hash equal. The later
// positions each change one thing: the side to move, a castling right or a pawn square.
TEST(CompactHash, CoversSideAndCastlingButNotEnPassant) {
    set_fen("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1");
    const uint32_t with_ep = position_hash();
    set_fen("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1");
    const uint32_t without_ep = position_hash();
    EXPECT_EQ(with_ep, without_ep);
    set_fen("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR w KQkq - 0 1");
    EXPECT_NE(position_hash(), without_ep);
    set_fen("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQk - 0 1");
    EXPECT_NE(position_hash(), without_ep);
    set_fen("rnbqkbnr/pppppppp/8/8/3P4/8/PPP1PPPP/RNBQKBNR b KQkq - 0 1");
    EXPECT_NE(position_hash(), without_ep);
}

TEST(CompactHash, KnownValueOfAnEmptyBoard) {
    // FNV-1a over 64 zero bytes, then side (0) and castling (0).
    uint32_t h = 2166136261u;
    // XOR with a zero byte leaves h unchanged, so each of the 66 bytes is just a multiply by the
    // 32-bit FNV prime.
    for (int i = 0; i < 66; ++i) h *= 16777619u;
    set_fen("8/8/8/8/8/8/8/8 b - - 0 1");
    EXPECT_EQ(position_hash(), h);
}
