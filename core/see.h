#pragma once
// Static exchange evaluation: the material outcome of a capture sequence on one
// square, least valuable attacker first, x-rays included, without making moves.
#include <cstdint>

#include "position.h"
#include "types.h"

inline constexpr int32_t see_value[8] = {0, 82, 337, 365, 477, 1025, 20000, 0};

// Centipawns from the mover's point of view; 0 for non-captures. pos is unchanged.
int32_t static_exchange_eval(const Position& pos, Move m);

// static_exchange_eval(pos, m) < 0, without the exchange when the captured piece is
// worth at least the capturer (such a capture never loses material).
bool see_loses(const Position& pos, Move m);
