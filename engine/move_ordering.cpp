// Ordering scores for the main, root and quiescence searches, and the stable sort.
#include "move_ordering.h"

#include "pst.h"
#include "searcher.h"
#include "see.h"

namespace {

constexpr int32_t TT_MOVE_SCORE = 10000000;
constexpr int32_t GOOD_CAPTURE_BASE = 1000000;
constexpr int32_t QUIET_PROMOTION_BASE = 900200;
constexpr int32_t FIRST_KILLER_SCORE = 800000;
constexpr int32_t SECOND_KILLER_SCORE = 700000;
constexpr int32_t COUNTERMOVE_SCORE = 650000;
constexpr int32_t LOSING_CAPTURE_OFFSET = 100000;
constexpr int32_t QS_PROMOTION_BASE = 500200;
constexpr int32_t QS_OTHER_SCORE = 100000;

// A special move (tt move, killer, countermove) only counts when it is a real move.
inline bool matches(Move special, Move m) { return is_real_move(special) && special == m; }

inline int32_t mvv_lva(const int32_t* board, Square from, Square to) {
    return GOOD_CAPTURE_BASE + 10 * piece_value[type_of(board[to])] - piece_value[type_of(board[from])];
}

}  // namespace

void sort_moves(MoveRange list) {
    // Insertion sort: stable, in place, no allocation; lists are short.
    for (ScoredMove* i = list.begin + 1; i < list.end; ++i) {
        const ScoredMove item = *i;
        ScoredMove* j = i;
        while (j > list.begin && (j - 1)->score < item.score) {
            *j = *(j - 1);
            --j;
        }
        *j = item;
    }
}

void Searcher::score_moves(const Position& pos, MoveRange list, Move tt_move, int32_t ply) const {
    if (list.begin == list.end) return;
    const Move last = pos.st->last_move;
    const Move counter =
        is_real_move(last) ? countermoves[move_from(last)][move_to(last)] : MOVE_NONE;
    const Move killer0 = killers[ply][0];
    const Move killer1 = killers[ply][1];
    const int32_t* board = pos.board;

    for (ScoredMove* sm = list.begin; sm < list.end; ++sm) {
        const Move m = sm->move;
        const Square from = move_from(m);
        const Square to = move_to(m);
        const MoveKind kind = move_kind(m);
        const bool victim = board[to] != 0;
        if (matches(tt_move, m)) {
            sm->score = TT_MOVE_SCORE;
        } else if (victim && kind != MOVE_CASTLING) {
            const int32_t s = static_exchange_eval(pos, m);
            sm->score = s < 0 ? s - LOSING_CAPTURE_OFFSET : mvv_lva(board, from, to);
        } else if (!victim && kind == MOVE_EN_PASSANT) {
            const int32_t s = static_exchange_eval(pos, m);
            sm->score = s < 0 ? s - LOSING_CAPTURE_OFFSET : GOOD_CAPTURE_BASE;
        } else if (!victim && kind == MOVE_PROMOTION) {
            sm->score = QUIET_PROMOTION_BASE + 100 * ((m >> 12) & 3);
        } else if (matches(killer0, m)) {
            sm->score = FIRST_KILLER_SCORE;
        } else if (matches(killer1, m)) {
            sm->score = SECOND_KILLER_SCORE;
        } else if (matches(counter, m)) {
            sm->score = COUNTERMOVE_SCORE;
        } else {
            sm->score = history[pos.side_to_move][from][to];
        }
    }
    sort_moves(list);
}

void score_captures(const int32_t* board, MoveRange list, bool score_promotions) {
    if (list.begin == list.end) return;
    for (ScoredMove* sm = list.begin; sm < list.end; ++sm) {
        const Move m = sm->move;
        const Square to = move_to(m);
        const MoveKind kind = move_kind(m);
        const bool victim = board[to] != 0;
        if (victim && kind != MOVE_CASTLING) {
            sm->score = mvv_lva(board, move_from(m), to);
        } else if (!victim && kind == MOVE_EN_PASSANT) {
            sm->score = GOOD_CAPTURE_BASE;
        } else if (!victim && kind == MOVE_PROMOTION && score_promotions) {
            sm->score = QS_PROMOTION_BASE + 100 * ((m >> 12) & 3);
        } else {
            sm->score = QS_OTHER_SCORE;
        }
    }
    sort_moves(list);
}
