// The compact engine's one position: a 0x88 board with side to move, castling rights
// and en-passant square, plus the move and undo records every other file uses.
#pragma once
#include <cstdint>

namespace compact {

// A value is a board square exactly when its low byte passes this test, so stepping
// off any edge (also below rank 1, into negative values) is caught.
constexpr bool on_board(int square) { return (square & 0x88) == 0; }

constexpr int NO_SQUARE = -1;

enum PieceKind : int { PAWN = 1, KNIGHT = 2, BISHOP = 3, ROOK = 4, QUEEN = 5, KING = 6 };

enum MoveFlag : uint8_t { FLAG_NORMAL = 0, FLAG_DOUBLE_PUSH = 1, FLAG_EN_PASSANT = 2, FLAG_CASTLING = 3,
                          FLAG_PROMOTION = 4 };

enum CastlingRight : int { WHITE_SHORT = 1, WHITE_LONG = 2, BLACK_SHORT = 4, BLACK_LONG = 8 };

struct Board {
    int8_t squares[128];  // piece code per cell; cells with bit 3 set are off the board
    int32_t white_to_move;
    int32_t castling;
    int32_t ep_square;
};

struct Move {
    uint8_t from;
    uint8_t to;
    uint8_t promo;  // piece kind 2..5 for a promotion, else 0
    uint8_t flag;   // MoveFlag
};
static_assert(sizeof(Move) == 4, "a move is copied as one 32-bit value");

// Kind of a piece code of either colour (0 for an empty cell).
constexpr int kind_of(int8_t piece) { return piece < 0 ? -piece : piece; }

constexpr bool is_empty_move(const Move& m) { return m.from == 0 && m.to == 0 && m.promo == 0 && m.flag == 0; }
constexpr bool same_move(const Move& a, const Move& b) {
    return a.from == b.from && a.to == b.to && a.promo == b.promo && a.flag == b.flag;
}
// Compact key used by killers, the game's move list and the opening tree.
constexpr int32_t move_key(const Move& m) { return m.from * 256 + m.to; }

struct Undo {
    Move move;
    int8_t captured;
    int32_t captured_square;
    int32_t castling;
    int32_t ep_square;
};

inline constexpr const char* START_FEN = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

extern Board board;

// Replaces the whole position; never fails. Placement characters that would land
// off the 8x8 board are ignored.
void set_fen(const char* fen);

// Writes "e2e4", "e7e8q" or "0000" and a terminating NUL; out holds at least 6 bytes.
void move_to_uci(const Move* move, char* out);

// FNV-1a over the on-board cells, side to move and castling rights (not en passant).
uint32_t position_hash();

}  // namespace compact
