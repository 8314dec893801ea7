#pragma once
// Move list helpers shared by the searches: a span of move-list slots, move tests,
// the legal-move filter and the board-only scorer of the quiescence search. The
// searcher's own scorer is Searcher::score_moves.
#include <cstdint>

#include "position.h"
#include "types.h"

// A span of move-list slots [begin, end), passed by value.
struct MoveRange {
    ScoredMove* begin;
    ScoredMove* end;
};

// A move that can be played: neither MOVE_NONE nor MOVE_NULL.
inline bool is_real_move(Move m) { return m != MOVE_NONE && m != MOVE_NULL; }

// Takes material: a piece stands on the destination (castling excepted), or en passant.
inline bool is_capture(const Position& pos, Move m) {
    const MoveKind kind = move_kind(m);
    return (pos.board[move_to(m)] != 0 && kind != MOVE_CASTLING) || kind == MOVE_EN_PASSANT;
}

// Moves the legal moves of [begin, end) to the front, in their order; returns their end.
inline ScoredMove* keep_legal(const Position& pos, ScoredMove* begin, const ScoredMove* end) {
    ScoredMove* out = begin;
    for (const ScoredMove* sm = begin; sm < end; ++sm)
        if (pos.is_legal(sm->move)) *out++ = *sm;
    return out;
}

// Orders captures by victim and attacker; quiet promotions get a bonus only when
// score_promotions is set; everything else shares one low score. Stable.
void score_captures(const int32_t* board, MoveRange list, bool score_promotions);

// Stable sort of the slots by score, highest first; no allocation.
void sort_moves(MoveRange list);
