// Root search: one MultiPV line of one iteration. Unlike inner nodes it never
// returns without searching its moves: no draw tests, no pruning, no table cutoff.
#include <algorithm>

#include "movegen.h"
#include "searcher.h"

namespace {

// Sets the history bound for the duration of one root search and forgets it after,
// so that a bound is never trusted across changes made outside the search.
class HistoryBoundScope {
public:
    HistoryBoundScope(int32_t& bound, const int32_t (&history)[2][64][64], int32_t unknown)
        : bound_(bound), unknown_(unknown) {
        int32_t m = 0;
        for (const auto& side : history)
            for (const auto& from : side) m = std::max(m, *std::max_element(from, from + 64));
        bound_ = m;
    }
    ~HistoryBoundScope() { bound_ = unknown_; }
    HistoryBoundScope(const HistoryBoundScope&) = delete;
    HistoryBoundScope& operator=(const HistoryBoundScope&) = delete;

private:
    int32_t& bound_;
    int32_t unknown_;
};

}  // namespace

int32_t Searcher::search_root(Position& pos, int32_t depth, int32_t alpha, int32_t beta) {
    ++nodes;
    pv_length[0] = 0;
    if (should_stop()) return 0;
    const HistoryBoundScope bound_scope(history_bound, history, HISTORY_BOUND_UNKNOWN);

    const PlyState* st = pos.st;
    Move tt_move = MOVE_NONE;
    if (const TTEntry* e = tt.probe(st->key)) {
        // Only the move is used here: the root window is never a null window.
        if (pos.is_pseudo_legal(e->move)) tt_move = e->move;
    }

    const bool in_check = st->checkers != 0;
    if (prune_iir && tt_move == MOVE_NONE && depth >= 4 && !in_check) --depth;

    ScoredMove moves[MAX_MOVES];
    ScoredMove* const gen_end = generate_moves(pos, moves);
    ScoredMove* end = moves;
    for (ScoredMove* sm = moves; sm < gen_end; ++sm) {
        if (!pos.is_legal(sm->move)) continue;
        bool excluded = false;
        for (int32_t i = 0; i < excluded_count && !excluded; ++i)
            excluded = excluded_root_moves[i] == sm->move;
        if (!excluded) *end++ = *sm;
    }

    const MoveRange list{moves, end};
    score_list(pos, list, tt_move, quiet_memory(pos, 0));

    Move best_move = MOVE_NONE;
    const int32_t best = search_moves(pos, list, depth, alpha, beta, in_check, best_move);
    // Only the first line of an iteration writes the root's entry.
    if (best_move == MOVE_NONE || excluded_count > 0 || should_stop()) return best;
    store_entry(pos.st->key, best, best_move, depth, alpha, beta, 0);
    return best;
}
