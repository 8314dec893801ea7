// Principal-variation search below the root, with its switchable pruning rules.
#include <algorithm>

#include "endgame.h"
#include "evaluate.h"
#include "movegen.h"
#include "searcher.h"

namespace {

constexpr int32_t FIFTY_MOVE_PLIES = 150;
constexpr int32_t LMP_LIMITS[3] = {5, 10, 20};

inline bool outside_mate_range(int32_t v) { return v < -MATE_THRESHOLD || v > MATE_THRESHOLD; }

// The position repeats one with the same side to move within the reversible stretch.
bool is_repetition(const Position& pos) {
    const PlyState* st = pos.st;
    const int64_t n = std::min<int64_t>({st->rule50, st->plies_from_null, pos.state_index});
    for (int64_t i = 4; i <= n; i += 2)
        if (pos.states[pos.state_index - i].key == st->key) return true;
    return false;
}

inline bool has_piece_material(const Position& pos) {
    const Bitboard pieces =
        pos.by_type[KNIGHT] | pos.by_type[BISHOP] | pos.by_type[ROOK] | pos.by_type[QUEEN];
    return (pos.by_color[pos.side_to_move] & pieces) != 0;
}

}  // namespace

int32_t Searcher::search(Position& pos, int32_t depth, int32_t alpha, int32_t beta, int32_t ply) {
    ++nodes;
    pv_length[ply] = ply;
    if (should_stop()) return 0;
    if (ply >= MAX_PLY - 1) return evaluate(pos);

    const PlyState* st = pos.st;
    if (is_insufficient_material(pos) || st->rule50 >= FIFTY_MOVE_PLIES || is_repetition(pos))
        return 0;

    if (depth <= 0) return qsearch(pos, alpha, beta, ply, QSEARCH_DEPTH, evaluate(pos), true);

    const bool null_window = beta - alpha <= 1;
    Move tt_move = MOVE_NONE;
    if (const TTEntry* e = tt.probe(st->key)) {
        if (e->depth >= depth && null_window) {
            int32_t s = e->score;
            if (s > TT_MATE_THRESHOLD) s -= ply;
            else if (s < -TT_MATE_THRESHOLD) s += ply;
            if (e->bound == BOUND_EXACT || (e->bound == BOUND_LOWER && s >= beta) ||
                (e->bound == BOUND_UPPER && s <= alpha))
                return s;
        }
        if (pos.is_pseudo_legal(e->move)) tt_move = e->move;
    }

    const bool in_check = st->checkers != 0;
    int32_t static_value = 0;
    if (!in_check) {
        static_value = prune_on_full_eval ? evaluate(pos) : evaluate_fast(pos.side_to_move, *st);

        if (prune_rfp && null_window && depth >= 1 && depth <= 3 && !outside_mate_range(beta) &&
            static_value - (123 * depth - 41) >= beta)
            return static_value;

        if (prune_razor && null_window && (depth == 1 || depth == 2) && !outside_mate_range(alpha) &&
            static_value + (depth == 1 ? 246 : 492) < alpha) {
            const int32_t q = qsearch(pos, alpha, beta, ply, QSEARCH_DEPTH, static_value, true);
            if (q < alpha) return q;
        }

        if (prune_null && depth >= 3 && static_value >= beta && has_piece_material(pos)) {
            const int32_t r = depth > 4 ? 3 : 2;
            pos.make_null_move();
            const int32_t s = -search(pos, depth - 1 - r, -beta, -beta + 1, ply + 1);
            pos.unmake_null_move();
            if (s >= beta) return s;
        }

        if (prune_iir && tt_move == MOVE_NONE && depth >= 4) --depth;
    }

    ScoredMove moves[MAX_MOVES];
    ScoredMove* const legal_end = keep_legal(pos, moves, generate_moves(pos, moves));
    if (legal_end == moves) return in_check ? ply - SCORE_MATE : 0;

    const MoveRange list{moves, legal_end};
    score_moves(pos, list, tt_move, ply);

    Move best_move = MOVE_NONE;
    const int32_t best = search_moves(pos, list, depth, alpha, beta, ply, in_check, static_value,
                                      best_move);
    if (best_move == MOVE_NONE || should_stop()) return best;
    store_entry(pos.st->key, best, best_move, depth, alpha, beta, ply);
    return best;
}

int32_t Searcher::search_moves(Position& pos, MoveRange list, int32_t depth, int32_t alpha,
                               int32_t beta, int32_t ply, bool in_check, int32_t static_value,
                               Move& best_move) {
    const bool can_prune = !in_check && beta - alpha <= 1;
    // Futility pruning never applies at the root (ply 0).
    const bool futility = ply > 0 && can_prune && prune_futility && (depth == 1 || depth == 2) &&
                          !outside_mate_range(alpha);
    const int32_t futility_margin = depth == 1 ? 164 : 410;
    const int32_t lmp_limit =
        (can_prune && prune_lmp && depth >= 1 && depth <= 3) ? LMP_LIMITS[depth - 1] : 0;
    const int32_t extension = in_check ? 1 : 0;

    int32_t best = -SCORE_INFINITE;
    int32_t searched = 0;
    int32_t quiets_searched = 0;

    for (ScoredMove* sm = list.begin; sm < list.end; ++sm) {
        if (should_stop()) break;
        const Move m = sm->move;
        const bool capture = is_capture(pos, m);
        const bool gives_check = pos.move_gives_check(m);
        const bool quiet = !capture && move_kind(m) != MOVE_PROMOTION && !gives_check;

        if (quiet && searched > 0 && best >= -MATE_THRESHOLD) {
            if (lmp_limit != 0 && quiets_searched >= lmp_limit) continue;
            if (futility && static_value + futility_margin <= alpha) continue;
        }
        if (quiet) ++quiets_searched;

        pos.make_move(m);
        int32_t s;
        if (searched == 0) {
            s = -search(pos, depth - 1 + extension, -beta, -alpha, ply + 1);
        } else if (quiet && prune_lmr && searched > 3 && depth >= 3 && !in_check) {
            const int32_t r = searched > 9 ? 2 : 1;
            s = -search(pos, depth - 1 - r, -alpha - 1, -alpha, ply + 1);
            if (s > alpha) s = -search(pos, depth - 1, -alpha - 1, -alpha, ply + 1);
            if (s > alpha && s < beta) s = -search(pos, depth - 1, -beta, -alpha, ply + 1);
        } else {
            s = -search(pos, depth - 1 + extension, -alpha - 1, -alpha, ply + 1);
            if (s > alpha && s < beta) s = -search(pos, depth - 1 + extension, -beta, -alpha, ply + 1);
        }
        pos.unmake_move(m);
        if (should_stop()) break;

        if (s > best) {
            best = s;
            best_move = m;
            if (s > alpha) {
                Move* row = pv_table[ply];
                const Move* child = pv_table[ply + 1];
                row[ply] = m;
                for (int32_t j = ply + 1; j < pv_length[ply + 1]; ++j) row[j] = child[j];
                pv_length[ply] = pv_length[ply + 1];
            }
        }
        alpha = std::max(alpha, s);
        if (alpha >= beta) {
            if (!capture) update_quiet_cutoff(pos, m, depth, ply);
            break;
        }
        ++searched;
    }
    return best;
}
