// Principal-variation search below the root, with its switchable pruning rules.
#include <algorithm>

#include "endgame.h"
#include "evaluate.h"
#include "movegen.h"
#include "pawn_cache.h"
#include "searcher.h"
#include "zobrist.h"

namespace {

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

// The key the position will have after m, near enough to fetch the child's table
// slot before the move is made: castling-right changes, the rook of a castling move
// and promotions are left out, since a wrong guess only wastes the fetch.
inline uint64_t approximate_key_after(const Position& pos, Move m) {
    const Square from = move_from(m), to = move_to(m);
    const Piece p = pos.board[from];
    uint64_t k = pos.st->key ^ zobrist_side ^ zobrist_psq[p][from] ^ zobrist_psq[p][to];
    k ^= zobrist_psq[pos.board[to]][to];  // row 0 (an empty square) is all zero
    if (pos.st->ep_square != NO_SQUARE) k ^= zobrist_ep[pos.st->ep_square & 7];
    return k;
}

inline bool has_piece_material(const Position& pos) {
    const Bitboard pieces =
        pos.by_type[KNIGHT] | pos.by_type[BISHOP] | pos.by_type[ROOK] | pos.by_type[QUEEN];
    return (pos.by_color[pos.side_to_move] & pieces) != 0;
}

}  // namespace

// What a node's move loop keeps from one move to the next.
struct MoveLoop {
    int32_t depth;
    int32_t alpha;
    int32_t beta;
    int32_t ply;
    bool in_check;
    int32_t static_value;
    int32_t extension;        // 1 in check: every move is searched one ply deeper
    bool futility;            // futility pruning of quiet moves possible at this node
    int32_t futility_margin;
    int32_t lmp_limit;        // quiet moves searched before the rest are skipped; 0 = off
    bool lmr;                 // late-move reductions possible at this node
    int32_t best = -SCORE_INFINITE;
    Move best_move = MOVE_NONE;
    int32_t searched = 0;
    int32_t quiets_searched = 0;

    MoveLoop(const Searcher& s, int32_t depth_, int32_t alpha_, int32_t beta_, int32_t ply_,
             bool in_check_, int32_t static_value_)
        : depth(depth_), alpha(alpha_), beta(beta_), ply(ply_), in_check(in_check_),
          static_value(static_value_), extension(in_check_ ? 1 : 0) {
        const bool can_prune = !in_check && beta - alpha <= 1;
        // Futility pruning never applies at the root (ply 0).
        futility = ply > 0 && can_prune && s.prune_futility && (depth == 1 || depth == 2) &&
                   !outside_mate_range(alpha);
        futility_margin = depth == 1 ? 164 : 410;
        lmp_limit = (can_prune && s.prune_lmp && depth >= 1 && depth <= 3) ? LMP_LIMITS[depth - 1] : 0;
        lmr = s.prune_lmr && depth >= 3 && !in_check;
    }
};

int32_t Searcher::search(Position& pos, int32_t depth, int32_t alpha, int32_t beta, int32_t ply) {
    // The table slot (or, at the horizon, the pawn-cache entry of the evaluation) is
    // fetched while the draw tests run. A node whose children evaluate at the horizon
    // fetches its own pawn entry for them: most of their moves leave the pawns alone.
    if (depth > 0) {
        tt.prefetch(pos.st->key);
        if (depth == 1) prefetch_memory(&pawn_cache[pos.st->pawn_key & PAWN_CACHE_MASK]);
    } else {
        prefetch_memory(&pawn_cache[pos.st->pawn_key & PAWN_CACHE_MASK]);
    }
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

    MoveLoop loop(*this, depth, alpha, beta, ply, in_check, static_value);
    // What orders the quiet moves is read before any move is searched.
    const QuietMemory memory = quiet_memory(pos, ply);

    // A legal table move heads the ordered list whenever no history counter can
    // reach its ordering score. It is searched before the other moves are generated
    // when its subtree cannot change the history counters of this side (its child
    // goes straight to the quiescence search, or answers at depth 1 without being in
    // check), so that the other moves are ordered exactly as they would have been;
    // a cutoff by it then saves generating, testing and ordering them.
    const bool tt_first = tt_move != MOVE_NONE && history_bound < TT_MOVE_SCORE && !in_check &&
                          (depth == 1 || (depth == 2 && !pos.move_gives_check(tt_move))) &&
                          pos.is_legal(tt_move);
    if (!tt_first || search_move(pos, loop, tt_move)) {
        ScoredMove moves[MAX_MOVES];
        ScoredMove* end = generate_moves(pos, moves);
        if (tt_first) {
            ScoredMove* out = moves;
            for (const ScoredMove* sm = moves; sm < end; ++sm)
                if (sm->move != tt_move) *out++ = *sm;
            end = out;
        }
        const MoveRange list{moves, end};
        score_list(pos, list, tt_first ? MOVE_NONE : tt_move, memory);

        // Legality is tested as moves come up, so a cutoff spares the tests of the
        // rest; leaving the illegal moves in the list changes no order among the others.
        bool any_legal = tt_first;
        MovePicker picker(list);
        for (Move m = picker.next(); m != MOVE_NONE; m = picker.next()) {
            if (!pos.is_legal(m)) continue;
            any_legal = true;
            if (!search_move(pos, loop, m)) break;
        }
        if (!any_legal) return in_check ? ply - SCORE_MATE : 0;
    }

    if (loop.best_move == MOVE_NONE || should_stop()) return loop.best;
    store_entry(pos.st->key, loop.best, loop.best_move, depth, alpha, beta, ply);
    return loop.best;
}

int32_t Searcher::search_moves(Position& pos, MoveRange list, int32_t depth, int32_t alpha,
                               int32_t beta, bool in_check, Move& best_move) {
    MoveLoop loop(*this, depth, alpha, beta, 0, in_check, 0);
    MovePicker picker(list);
    for (Move m = picker.next(); m != MOVE_NONE; m = picker.next())
        if (!search_move(pos, loop, m)) break;
    best_move = loop.best_move;
    return loop.best;
}

bool Searcher::search_move(Position& pos, MoveLoop& loop, Move m) {
    if (should_stop()) return false;
    const int32_t depth = loop.depth;
    const int32_t ply = loop.ply;
    const int32_t alpha = loop.alpha;
    const int32_t beta = loop.beta;

    // Whether a move that neither captures nor promotes gives check matters only to
    // the rules that treat quiet moves apart: late-move pruning (which also counts
    // them), futility pruning once the margin falls short, and late-move reductions.
    const bool capture = is_capture(pos, m);
    bool quiet = false;
    if (!capture && move_kind(m) != MOVE_PROMOTION) {
        const bool classify = loop.lmp_limit != 0 ||
                              (loop.futility && loop.static_value + loop.futility_margin <= alpha) ||
                              (loop.lmr && loop.searched > 3);
        quiet = classify && !pos.move_gives_check(m);
    }

    if (quiet && loop.searched > 0 && loop.best >= -MATE_THRESHOLD) {
        if (loop.lmp_limit != 0 && loop.quiets_searched >= loop.lmp_limit) return true;
        if (loop.futility && loop.static_value + loop.futility_margin <= alpha) return true;
    }
    if (quiet) ++loop.quiets_searched;

    const int32_t ext = loop.extension;
    if (depth - 1 + ext > 0) tt.prefetch(approximate_key_after(pos, m));
    pos.make_move(m);
    int32_t s;
    if (loop.searched == 0) {
        s = -search(pos, depth - 1 + ext, -beta, -alpha, ply + 1);
    } else if (quiet && loop.lmr && loop.searched > 3) {
        const int32_t r = loop.searched > 9 ? 2 : 1;
        s = -search(pos, depth - 1 - r, -alpha - 1, -alpha, ply + 1);
        if (s > alpha) s = -search(pos, depth - 1, -alpha - 1, -alpha, ply + 1);
        if (s > alpha && s < beta) s = -search(pos, depth - 1, -beta, -alpha, ply + 1);
    } else {
        s = -search(pos, depth - 1 + ext, -alpha - 1, -alpha, ply + 1);
        if (s > alpha && s < beta) s = -search(pos, depth - 1 + ext, -beta, -alpha, ply + 1);
    }
    pos.unmake_move(m);
    if (should_stop()) return false;

    if (s > loop.best) {
        loop.best = s;
        loop.best_move = m;
        if (s > alpha) {
            Move* row = pv_table[ply];
            const Move* child = pv_table[ply + 1];
            row[ply] = m;
            for (int32_t j = ply + 1; j < pv_length[ply + 1]; ++j) row[j] = child[j];
            pv_length[ply] = pv_length[ply + 1];
        }
    }
    if (s > alpha) loop.alpha = s;
    if (loop.alpha >= beta) {
        if (!capture) update_quiet_cutoff(pos, m, depth, ply);
        return false;
    }
    ++loop.searched;
    return true;
}
