#pragma once
// Detailed passed-pawn evaluation, read from the pawn cache's passed files.
#include "eval_types.h"
#include "pawn_cache.h"
#include "position.h"
#include "types.h"

// c's own pair; the caller subtracts Black's from White's.
ScorePair passers2(const Position& pos, Color c);
// The same with the position's pawn-cache entry at hand.
ScorePair passers2(const Position& pos, Color c, const PawnEntry& entry);
