// Stop polling, clearing and the cutoff memory of the Searcher.
#include "searcher.h"

#include <cstring>
#include <limits>

#include "pawn_cache.h"

// Moves the next clock read a full interval ahead before reading, so should_stop touches the clock
// at most once per 1024 nodes; a latched stop makes later polls return true without reading it.
bool Searcher::clock_says_stop() {
    next_time_check = nodes + TIME_CHECK_INTERVAL;
    if (now_ms() - start_ms >= time_limit_ms) {
        stopped = true;
        return true;
    }
    return false;
}

void Searcher::clear() {
    tt.clear();
    clear_pawn_cache();
    std::memset(killers, 0, sizeof(killers));
    std::memset(history, 0, sizeof(history));
    std::memset(countermoves, 0, sizeof(countermoves));
}

void Searcher::update_quiet_cutoff(const Position& pos, Move m, int32_t depth, int32_t ply) {
    // Shifts only when m is not already the newest killer, so a repeated cutoff never fills both
    // slots with one move.
    if (m != killers[ply][0]) {
        killers[ply][1] = killers[ply][0];
        killers[ply][0] = m;
    }
    // Saturate instead of overflowing in very long searches; below the cap this is a plain add.
    int32_t& h = history[pos.side_to_move][move_from(m)][move_to(m)];
    const int32_t bonus = depth * depth;
    h = (h > std::numeric_limits<int32_t>::max() - bonus) ? std::numeric_limits<int32_t>::max()
                                                          : h + bonus;
    // Keeps history_bound an upper bound of every counter during a root search; outside one it
    // stays INT32_MAX and is never exceeded.
    if (h > history_bound) history_bound = h;
    const Move last = pos.st->last_move;
    if (is_real_move(last)) countermoves[move_from(last)][move_to(last)] = m;
}

void Searcher::store_entry(uint64_t key, int32_t best, Move best_move, int32_t depth,
                           int32_t entry_alpha, int32_t beta, int32_t ply) {
    if (!tt.entries) return;
    TTEntry& e = tt.slot(key);
    e.key = key;
    // Mate scores become relative to this node: 89990 found at ply 5 is stored as 89995, and a
    // probe at ply 3 reads back 89992.
    e.score = best > TT_MATE_THRESHOLD ? best + ply : best < -TT_MATE_THRESHOLD ? best - ply : best;
    e.move = best_move;
    e.depth = static_cast<int8_t>(depth < 127 ? depth : 127);
    // With window (100, 200), a best of 100 stores an upper bound, 200 a lower bound.
    e.bound = best <= entry_alpha ? BOUND_UPPER : best >= beta ? BOUND_LOWER : BOUND_EXACT;
}
