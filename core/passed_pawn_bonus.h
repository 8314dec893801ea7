#pragma once
// The plain passed-pawn bonus that the evaluation always adds, and the passed
// pawn test that other terms share.
#include <cstdint>

#include "position.h"
#include "types.h"

// Bonus by colour and rank index (0 = rank 1); Black's row mirrors White's.
extern const int32_t passed_bonus[2][8];

// True when no enemy pawn stands on the pawn's file or a neighbouring file on
// any rank strictly ahead of it (a pawn level with it does not count).
// sq must be a board square (0..63).
bool is_passed_pawn(const Position& pos, Color c, Square sq);
// Every pawn of c for which is_passed_pawn holds.
Bitboard passed_pawns(const Position& pos, Color c);

// Sum of passed_bonus over the passed pawns of that colour (>= 0).
int32_t passed_pawn_bonus_white(const Position& pos);
int32_t passed_pawn_bonus_black(const Position& pos);
