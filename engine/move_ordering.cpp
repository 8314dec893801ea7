// Ordering scores for the main, root and quiescence searches, the stable sort and
// the picker that selects moves lazily in the same order.
#include "move_ordering.h"

#include <algorithm>
#include <functional>

#include "pst.h"
#include "searcher.h"
#include "see.h"

namespace {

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

// Sort key of one slot: the score (sign bit flipped, so unsigned order is signed
// order), then the list position reversed (earlier slots win ties), then the move.
inline uint64_t order_key(const ScoredMove& sm, int32_t index) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(sm.score) ^ 0x80000000u) << 32) |
           (static_cast<uint64_t>(MAX_MOVES - 1 - index) << 16) | sm.move;
}

inline Move key_move(uint64_t key) { return static_cast<Move>(key & 0xFFFF); }

// Lists at most this long are sorted by insertion; longer ones through keys.
constexpr std::ptrdiff_t SHORT_LIST = 64;
// The picker selects this many moves one by one before it sorts the rest.
constexpr int32_t LAZY_PICKS = 3;

}  // namespace

void sort_moves(MoveRange list) {
    const std::ptrdiff_t n = list.end - list.begin;
    if (n <= SHORT_LIST) {
        // Insertion sort: stable, in place.
        for (ScoredMove* i = list.begin + 1; i < list.end; ++i) {
            const ScoredMove item = *i;
            ScoredMove* j = i;
            while (j > list.begin && (j - 1)->score < item.score) {
                *j = *(j - 1);
                --j;
            }
            *j = item;
        }
        return;
    }
    // Distinct keys make any sort give the stable order.
    uint64_t keys[MAX_MOVES];
    for (std::ptrdiff_t i = 0; i < n; ++i) keys[i] = order_key(list.begin[i], static_cast<int32_t>(i));
    std::sort(keys, keys + n, std::greater<uint64_t>());
    // Scores travel in the key's upper half; rebuild the slots from the keys.
    for (std::ptrdiff_t i = 0; i < n; ++i) {
        list.begin[i].move = key_move(keys[i]);
        list.begin[i].score = static_cast<int32_t>(static_cast<uint32_t>(keys[i] >> 32) ^ 0x80000000u);
    }
}

Move MovePicker::next() {
    if (next_ == end_) return MOVE_NONE;
    if (!sorted_) {
        if (picked_ < LAZY_PICKS) {
            // The first slot with the highest score moves to the front; the slots it
            // passes keep their order, so the rest stays in generation order for ties.
            ScoredMove* best = next_;
            for (ScoredMove* sm = next_ + 1; sm < end_; ++sm)
                if (sm->score > best->score) best = sm;
            const ScoredMove chosen = *best;
            for (ScoredMove* sm = best; sm > next_; --sm) *sm = *(sm - 1);
            *next_ = chosen;
            ++picked_;
            return (next_++)->move;
        }
        // The node did not cut off early: order what is left in one go.
        sort_moves(MoveRange{next_, end_});
        sorted_ = true;
    }
    return (next_++)->move;
}

QuietMemory Searcher::quiet_memory(const Position& pos, int32_t ply) const {
    const Move last = pos.st->last_move;
    return {killers[ply][0], killers[ply][1],
            is_real_move(last) ? countermoves[move_from(last)][move_to(last)] : MOVE_NONE};
}

// Scores a capture, an en-passant capture or a quiet promotion and returns true; returns
// false for any other move. Taking a piece worth at least the capturer never loses
// material (the exchange can at worst give the capturer back), so the exchange value is
// only needed when the capturer is worth more; pawn takes pawn en passant is such a capture.
static inline bool score_tactical(const Position& pos, const int32_t* board, Move m, Square from, Square to,
                           MoveKind kind, bool victim, int32_t& score) {
    if (victim && kind != MOVE_CASTLING) {
        if (see_value[type_of(board[to])] >= see_value[type_of(board[from])]) {
            score = mvv_lva(board, from, to);
        } else {
            const int32_t s = static_exchange_eval(pos, m);
            score = s < 0 ? s - LOSING_CAPTURE_OFFSET : mvv_lva(board, from, to);
        }
    } else if (!victim && kind == MOVE_EN_PASSANT) {
        score = GOOD_CAPTURE_BASE;
    } else if (!victim && kind == MOVE_PROMOTION) {
        score = QUIET_PROMOTION_BASE + 100 * ((m >> 12) & 3);
    } else {
        return false;
    }
    return true;
}

void Searcher::score_list(const Position& pos, MoveRange list, Move tt_move,
                          const QuietMemory& memory) const {
    const Move killer0 = memory.killer0;
    const Move killer1 = memory.killer1;
    const Move counter = memory.counter;
    const int32_t* board = pos.board;
    const int32_t (*hist)[64] = history[pos.side_to_move];
    // The four special moves side by side, one per 16-bit lane; a list move is never
    // MOVE_NONE or MOVE_NULL, so a lane holding either of them matches nothing.
    const uint64_t specials = static_cast<uint64_t>(tt_move) | static_cast<uint64_t>(killer0) << 16 |
                              static_cast<uint64_t>(killer1) << 32 | static_cast<uint64_t>(counter) << 48;
    constexpr uint64_t LANES_LOW = 0x0001000100010001ULL;
    constexpr uint64_t LANES_HIGH = 0x8000800080008000ULL;

    for (ScoredMove* sm = list.begin; sm < list.end; ++sm) {
        const Move m = sm->move;
        const Square from = move_from(m);
        const Square to = move_to(m);
        const MoveKind kind = move_kind(m);
        const bool victim = board[to] != 0;
        // Whether some lane equals m: a lane of x is zero exactly where it does.
        const uint64_t x = specials ^ (LANES_LOW * m);
        const bool special = ((x - LANES_LOW) & ~x & LANES_HIGH) != 0;
        if (!special) {
            if (!score_tactical(pos, board, m, from, to, kind, victim, sm->score)) sm->score = hist[from][to];
            continue;
        }
        if (matches(tt_move, m)) {
            sm->score = TT_MOVE_SCORE;
            continue;
        }
        if (score_tactical(pos, board, m, from, to, kind, victim, sm->score)) continue;
        if (matches(killer0, m)) {
            sm->score = FIRST_KILLER_SCORE;
        } else if (matches(killer1, m)) {
            sm->score = SECOND_KILLER_SCORE;
        } else if (matches(counter, m)) {
            sm->score = COUNTERMOVE_SCORE;
        } else {
            sm->score = hist[from][to];
        }
    }
}

void Searcher::score_moves(const Position& pos, MoveRange list, Move tt_move, int32_t ply) const {
    if (list.begin == list.end) return;
    score_list(pos, list, tt_move, quiet_memory(pos, ply));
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
