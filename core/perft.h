#pragma once
// Leaf count of the legal move tree; bulk-counts at the last ply.
#include <cstdint>

#include "position.h"

// depth <= 1 counts the legal moves. pos is the same afterwards. The caller keeps
// depth within pos.remaining_states().
uint64_t perft(Position& pos, int32_t depth);
