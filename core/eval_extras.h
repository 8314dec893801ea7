#pragma once
// The switchable evaluation terms and their total, as eval_flags selects them.
#include <cstdint>

#include "eval_types.h"
#include "king_safety.h"
#include "passers2.h"
#include "pawn_cache.h"
#include "pawn_structure.h"
#include "piece_placement.h"
#include "position.h"
#include "rook_queen.h"
#include "types.h"

// 30 when c has two or more bishops, else 0.
int32_t bishop_pair(const Position& pos, Color c);
// c's trapped-piece penalty (>= 0), a middle-game value.
int32_t trapped_pieces(const Position& pos, Color c);

// Every switched-on term, White's point of view; 0 when none is on. With passers2
// on it also takes back the plain passed-pawn bonus.
int32_t eval_extras(const Position& pos);
// eval_extras without that take-back: evaluate adds the plain bonus only when
// passers2 is off, so it is never computed just to cancel out.
int32_t eval_extras_terms(const Position& pos);
// The same, reading the position's pawn-cache entry through entry when a term needs it.
int32_t eval_extras_terms(const Position& pos, PawnEntryRef& entry);
