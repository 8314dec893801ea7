#pragma once
// Move list helpers shared by the searches: a span of move-list slots, move tests,
// the legal-move filter, the board-only scorer of the quiescence search and the
// picker that hands out a scored list best first. The searcher's own scorer is
// Searcher::score_moves.
#include <cstdint>

#include "position.h"
#include "types.h"

// A span of move-list slots [begin, end), passed by value.
struct MoveRange {
    ScoredMove* begin;
    ScoredMove* end;
};

// Ordering score of the transposition-table move, the highest fixed score.
inline constexpr int32_t TT_MOVE_SCORE = 10000000;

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

// The killers of a ply and the countermove of the last move: what orders the quiet
// moves of a node besides the history counters.
struct QuietMemory {
    Move killer0;
    Move killer1;
    Move counter;
};

// Orders captures by victim and attacker; quiet promotions get a bonus only when
// score_promotions is set; everything else shares one low score. Stable.
void score_captures(const int32_t* board, MoveRange list, bool score_promotions);

// Stable sort of the slots by score, highest first; no allocation.
void sort_moves(MoveRange list);

// Hands out the moves of a scored list one at a time in the order that sort_moves
// gives them, selecting the first few only when they are asked for, so that a node
// which cuts off early never orders the rest. Works in the caller's list.
class MovePicker {
public:
    explicit MovePicker(MoveRange list) : next_(list.begin), end_(list.end) {}
    // The next move, or MOVE_NONE when the list is exhausted.
    Move next();

private:
    ScoredMove* next_;
    ScoredMove* end_;
    int32_t picked_ = 0;
    bool sorted_ = false;
};
