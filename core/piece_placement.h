#pragma once
// Piece placement terms: outposts, rook files, centralised minors, king
// proximity to passed pawns in the end game, and mobility.
#include <cstdint>

#include "eval_types.h"
#include "position.h"
#include "types.h"

int32_t outposts_white(const Position& pos);          // >= 0
int32_t outposts_black(const Position& pos);          // >= 0
int32_t rook_placement(const Position& pos, Color c); // >= 0
int32_t minor_center(const Position& pos, Color c);   // >= 0
int32_t king_passer(const Position& pos);             // White minus Black
ScorePair mobility(const Position& pos, Color c);     // c's own pair, may be negative
