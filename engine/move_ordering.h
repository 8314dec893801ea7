#pragma once
// Move ordering helpers shared by the searches: a span of move-list slots and the
// board-only scorer of the quiescence search. The searcher's own scorer is
// Searcher::score_moves.
#include <cstdint>

#include "types.h"

// A span of move-list slots [begin, end), passed by value.
struct MoveRange {
    ScoredMove* begin;
    ScoredMove* end;
};

// Orders captures by victim and attacker; quiet promotions get a bonus only when
// score_promotions is set; everything else shares one low score. Stable.
void score_captures(const int32_t* board, MoveRange list, bool score_promotions);

// Stable sort of the slots by score, highest first; no allocation.
void sort_moves(MoveRange list);
