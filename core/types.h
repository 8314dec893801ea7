#pragma once
// Board vocabulary of brelvin: squares, colours, pieces, the 16-bit move and move lists.
#include <cstdint>
#include <string>

using Square = int32_t;          // 0..63, rank * 8 + file; NO_SQUARE = 64
using Color = int32_t;           // WHITE or BLACK
using PieceType = int32_t;       // 0 none, PAWN..KING
using Piece = int32_t;           // colour * 8 + kind, 0 empty
using Bitboard = uint64_t;       // bit n = square n
using Move = uint16_t;           // from | to << 6 | promotion << 12 | kind
using MoveKind = uint16_t;       // the move masked with 0xC000
using CastlingRights = uint32_t; // WHITE_OO | WHITE_OOO | BLACK_OO | BLACK_OOO

inline constexpr Square NO_SQUARE = 64;

inline constexpr Color WHITE = 0;
inline constexpr Color BLACK = 1;

inline constexpr PieceType NO_PIECE_TYPE = 0;
inline constexpr PieceType PAWN = 1;
inline constexpr PieceType KNIGHT = 2;
inline constexpr PieceType BISHOP = 3;
inline constexpr PieceType ROOK = 4;
inline constexpr PieceType QUEEN = 5;
inline constexpr PieceType KING = 6;

inline constexpr MoveKind MOVE_NORMAL = 0x0000;
inline constexpr MoveKind MOVE_PROMOTION = 0x4000;
inline constexpr MoveKind MOVE_EN_PASSANT = 0x8000;
inline constexpr MoveKind MOVE_CASTLING = 0xC000;

inline constexpr Move MOVE_NONE = 0;   // a1a1
inline constexpr Move MOVE_NULL = 65;  // b1b1

inline constexpr CastlingRights WHITE_OO = 1;
inline constexpr CastlingRights WHITE_OOO = 2;
inline constexpr CastlingRights BLACK_OO = 4;
inline constexpr CastlingRights BLACK_OOO = 8;
inline constexpr CastlingRights ALL_CASTLING = 15;

// Letters by kind: FEN output and input use the upper-case set, move text the lower-case one.
inline constexpr const char* PIECE_LETTERS_UPPER = " PNBRQK";
inline constexpr const char* PIECE_LETTERS_LOWER = " pnbrqk";

// Squares named in castling and tests.
enum : Square {
    SQ_A1 = 0, SQ_B1, SQ_C1, SQ_D1, SQ_E1, SQ_F1, SQ_G1, SQ_H1,
    SQ_A8 = 56, SQ_B8, SQ_C8, SQ_D8, SQ_E8, SQ_F8, SQ_G8, SQ_H8,
};

constexpr int file_of(Square s) { return s & 7; }
constexpr int rank_of(Square s) { return s >> 3; }
constexpr Square make_square(int file, int rank) { return rank * 8 + file; }
constexpr Square flip_square(Square s) { return s ^ 56; }  // the same square seen from Black's side

constexpr Piece make_piece(Color c, PieceType k) { return c * 8 + k; }
constexpr PieceType type_of(Piece p) { return p & 7; }
constexpr Color color_of(Piece p) { return p >> 3; }  // meaningful only for a non-empty code

// Move fields.
constexpr Square move_from(Move m) { return m & 0x3F; }
constexpr Square move_to(Move m) { return (m >> 6) & 0x3F; }
constexpr MoveKind move_kind(Move m) { return static_cast<MoveKind>(m & 0xC000); }
constexpr PieceType promotion_type(Move m) { return KNIGHT + ((m >> 12) & 3); }  // only for MOVE_PROMOTION

constexpr Move encode_move(Square from, Square to, MoveKind kind = MOVE_NORMAL) {
    return static_cast<Move>(from | (to << 6) | kind);
}
constexpr Move encode_promotion(Square from, Square to, PieceType promoted) {
    return static_cast<Move>(from | (to << 6) | ((promoted - KNIGHT) << 12) | MOVE_PROMOTION);
}

// One slot of a move list: the move and its ordering score (0 as generated).
struct ScoredMove {
    Move move;
    int32_t score;
};

inline constexpr int MAX_MOVES = 256;  // capacity of every move list handed to the generator

// Coordinate text of a move ("e2e4", "e7e8q"); "0000" for MOVE_NONE and MOVE_NULL.
std::string move_to_uci(Move m);
