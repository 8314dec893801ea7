#pragma once
// Checks on brelvin's Position that several harnesses share.
#include <string>
#include <string_view>
#include <vector>

#include "core/position.h"
#include "core/types.h"
#include "engine/opening_book.h"

namespace fuzz {

// Builds the global tables once.
void init_brelvin();

// The built-in opening book, loaded once.
const OpeningBook& built_in_book();

// The generated moves that is_legal accepts, in generation order.
std::vector<Move> legal_moves(const Position& pos);
// Their coordinate texts, sorted.
std::vector<std::string> legal_move_texts(const Position& pos);

// Everything make/unmake must restore.
struct PositionSnapshot {
    int32_t board[64];
    uint8_t pawn_file_bits[2][8];
    Bitboard by_type[7];
    Bitboard by_color[2];
    Color side_to_move;
    int32_t game_ply;
    int32_t state_index;
    PlyState state;
};
PositionSnapshot snapshot(const Position& pos);
// Aborts naming the first field that differs.
void check_same(const PositionSnapshot& before, const PositionSnapshot& after, std::string_view context);

// Board, bitboards and pawn files describe the same pieces, and every incremental field
// (keys, sums, check information, rights, en passant, the counters up to the bounds of the
// text) equals what a position rebuilt from the FEN text gives; the FEN text reads back to
// itself.
void check_consistent(const Position& pos, std::string_view context);

// The board turned over with the colours swapped (ranks mirrored, side to move,
// castling rights and en-passant square swapped): the same game for the other side.
std::string mirror_fen(const std::string& fen);

int king_count(const Position& pos, Color c);

// Positions a game can reach as far as a move generator can tell: one king each, no pawn
// on a first or last rank, the side not to move not in check, castling rights only with
// king and rook at home, an en-passant square only right behind a pawn that can have
// just made its double step.
bool sane_position(const Position& pos);

// Plays the move texts from the FEN; empty when every one is a legal move in turn,
// else why not.
std::string check_legal_line(const std::string& fen, const std::vector<std::string>& moves);

}  // namespace fuzz
