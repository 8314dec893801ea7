// Quiescence search: captures (and quiet checks in the two plies nearest the
// horizon) until the side to move stands pat; all evasions when in check. Fail-hard.
#include <algorithm>

#include "endgame.h"
#include "evaluate.h"
#include "movegen.h"
#include "searcher.h"
#include "see.h"

namespace {

constexpr int32_t DELTA_MARGIN = 1100;
constexpr int32_t QUIET_CHECK_MIN_QDEPTH = 5;  // quiet checks while qdepth > 4

}  // namespace

int32_t Searcher::qsearch(Position& pos, int32_t alpha, int32_t beta, int32_t ply, int32_t qdepth,
                          int32_t eval_hint, bool have_eval) {
    ++nodes;
    ++qnodes;
    seldepth = std::max(seldepth, ply);
    if (should_stop()) return 0;

    const PlyState* st = pos.st;
    auto static_value = [&]() {
        if (have_eval) return eval_hint;
        return prune_on_full_eval ? evaluate(pos) : evaluate_fast(pos.side_to_move, *st);
    };

    ScoredMove moves[MAX_MOVES];

    if (st->checkers != 0) {
        // Evasions: every legal move, captures first, no stand pat.
        ScoredMove* const end = keep_legal(pos, moves, generate_moves(pos, moves));
        if (end == moves) return ply - SCORE_MATE;
        if (qdepth <= 0) return static_value();
        score_captures(pos.board, MoveRange{moves, end}, false);
        for (ScoredMove* sm = moves; sm < end; ++sm) {
            if (should_stop()) return alpha;
            pos.make_move(sm->move);
            const int32_t s = -qsearch(pos, -beta, -alpha, ply + 1, qdepth - 1, 0, false);
            pos.unmake_move(sm->move);
            if (s >= beta) return beta;
            alpha = std::max(alpha, s);
        }
        return alpha;
    }

    const int32_t stand_pat = static_value();
    if (stand_pat >= beta) return beta;
    if (stand_pat + DELTA_MARGIN < alpha) return alpha;
    alpha = std::max(alpha, stand_pat);
    if (qdepth <= 0) return alpha;
    if (is_insufficient_material(pos)) return alpha;

    // Captures in generation order, then (near the horizon) quiet checks in generation order.
    const bool quiet_checks = qdepth >= QUIET_CHECK_MIN_QDEPTH;
    ScoredMove list[MAX_MOVES];
    ScoredMove* end = list;
    if (moves_fit_in_list(pos)) {
        end = keep_legal(pos, list, generate_captures(pos, list));
        if (quiet_checks) {
            ScoredMove* const candidates_end = generate_quiet_check_candidates(pos, moves);
            for (ScoredMove* sm = moves; sm < candidates_end; ++sm)
                if (pos.move_gives_check(sm->move) && pos.is_legal(sm->move)) *end++ = *sm;
        }
    } else {
        // So many pieces that the full list may be cut at its capacity: split that list.
        ScoredMove* const gen_end = generate_moves(pos, moves);
        for (ScoredMove* sm = moves; sm < gen_end; ++sm)
            if (is_capture(pos, sm->move) && pos.is_legal(sm->move)) *end++ = *sm;
        if (quiet_checks) {
            for (ScoredMove* sm = moves; sm < gen_end; ++sm)
                if (!is_capture(pos, sm->move) && pos.move_gives_check(sm->move) && pos.is_legal(sm->move))
                    *end++ = *sm;
        }
    }
    score_captures(pos.board, MoveRange{list, end}, quiet_checks);

    for (ScoredMove* sm = list; sm < end; ++sm) {
        if (should_stop()) return alpha;
        const Move m = sm->move;
        if (is_capture(pos, m) && see_loses(pos, m)) continue;
        pos.make_move(m);
        const int32_t s = -qsearch(pos, -beta, -alpha, ply + 1, qdepth - 1, 0, false);
        pos.unmake_move(m);
        if (s >= beta) return beta;
        alpha = std::max(alpha, s);
    }
    return alpha;
}
