#pragma once
// Rooks by the pawns on their file and the enemy king's file, rooks and queens
// on the seventh rank.
#include "eval_types.h"
#include "pawn_cache.h"
#include "position.h"
#include "types.h"

// c's own pair; the caller subtracts Black's from White's.
ScorePair rook_queen(const Position& pos, Color c);
// The same with the position's pawn-cache entry at hand.
ScorePair rook_queen(const Position& pos, Color c, const PawnEntry& entry);
