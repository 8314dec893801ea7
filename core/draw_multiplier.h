#pragma once
// Draw scaling: per side, how many sixteenths of its advantage count.
#include <cstdint>

#include "pawn_cache.h"
#include "position.h"
#include "types.h"

// Fills scale[WHITE], scale[BLACK] with 0..16.
void draw_multiplier(const Position& pos, uint32_t scale[2]);
// The same, reading the position's pawn-cache entry through entry when it needs it.
void draw_multiplier(const Position& pos, uint32_t scale[2], PawnEntryRef& entry);

// Sets scale entries to 1 for recognised drawish endings; leaves others alone.
void detect_known_draws(const Position& pos, const PawnEntry& entry, uint32_t scale[2]);
