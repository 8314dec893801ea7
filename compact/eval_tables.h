// Piece values and piece-square tables of the compact evaluation, indexed
// file + 8 * rank from White's side (a1 = 0); Black reads index ^ 56.
#pragma once
#include <cstdint>

namespace compact {

extern const int32_t piece_value[7];

extern const int8_t pawn_table[64];
extern const int8_t knight_table[64];
extern const int8_t bishop_table[64];
extern const int8_t rook_table[64];
extern const int8_t queen_table[64];
extern const int8_t king_table[64];
extern const int8_t king_endgame_table[64];

// By piece kind 1..6; entry 0 is unused.
extern const int8_t* const pst_tables[7];

// Manhattan distance to the nearest of d4, e4, d5, e5.
extern const int8_t centre_distance[64];

// By a pawn's rank counted from its own side.
extern const int32_t passed_bonus[8];

}  // namespace compact
