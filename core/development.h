#pragma once
// Development: penalties for minors left on the back rank and an early queen,
// a bonus for a castled king and a penalty for lost castling rights.
#include <cstdint>

#include "position.h"
#include "types.h"

// <= 0 apart from the castled-king bonus of 25.
int32_t development_score_white(const Position& pos);
int32_t development_score_black(const Position& pos);
