#pragma once
// The static evaluation: the fast material+PST blend, the full evaluation with
// knowledge terms, switchable extras and draw scaling, and the knowledge sum the
// tools report.
#include <cstdint>

#include "development.h"
#include "eval_types.h"
#include "king_danger.h"
#include "passed_pawn_bonus.h"
#include "position.h"
#include "types.h"

// Material plus blended PST sums of the state, from side's point of view.
int32_t evaluate_fast(Color side, const PlyState& st);

// Full evaluation from the side to move's point of view; reads eval_flags.
int32_t evaluate(const Position& pos);

// Passed pawns, king danger and development without switch tests, plus
// eval_extras; White's point of view.
int32_t knowledge_term(const Position& pos);
