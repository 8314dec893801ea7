#pragma once
// Pawn-structure terms: the detailed per-colour structure evaluation that fills
// a pawn-cache entry, and the three simple penalties behind the `classic` pair.
#include <cstdint>

#include "eval_types.h"
#include "pawn_cache.h"
#include "position.h"
#include "types.h"

// Isolated-pawn penalty by square from White's side (Black reads square ^ 56).
extern const int32_t isolated_table[64];
// Weight out of 256 by relative rank index (0 = the side's own first rank).
extern const int32_t passed_rank_factor[8];
// Byte with its bits in reverse order: a White-relative rank set seen from Black.
extern const uint8_t bit_reverse_table[256];

// Adds c's structure pair to e.pawnstruct2 (White) or subtracts it (Black) and
// writes e.passedfiles[c], e.backrank[c] and e.singlefile[c].
void score_pawn_structure(const Position& pos, Color c, PawnEntry& e);

// -15 * (n - 1) for every file holding n >= 2 pawns of colour c.
int32_t doubled_pawns(const Position& pos, Color c);
// Sum of isolated_table penalties of c's isolated pawns (<= 0).
int32_t isolated_pawns(const Position& pos, Color c);
// -15 per backward pawn (<= 0).
int32_t backward_pawns_white(const Position& pos);
int32_t backward_pawns_black(const Position& pos);
