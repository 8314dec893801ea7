// Perft: legal leaf count, bulk-counted at the last ply: the legal moves there are
// counted from the generator's sets, or, where that count does not apply, from its list.
#include "perft.h"

#include <cassert>

#include "movegen.h"

namespace {

// The generated moves in [list, end) that is_legal accepts. Only three kinds of move can
// fail the test: moves of a pinned piece, king steps and en passant. The generator
// writes the king's steps last (after castling, which is always accepted), so when
// nothing of ours is pinned and there is no en-passant square only that tail is tested.
uint64_t count_legal(const Position& pos, const ScoredMove* list, const ScoredMove* end) {
    const Color us = pos.side_to_move;
    if ((pos.st->blockers[us] & pos.by_color[us]) == 0 && pos.st->ep_square == NO_SQUARE) {
        const Square ksq = pos.king_square(us);
        uint64_t count = static_cast<uint64_t>(end - list);
        for (const ScoredMove* m = end; m != list;) {
            --m;
            if (move_from(m->move) != ksq || move_kind(m->move) == MOVE_CASTLING) break;
            count -= !pos.is_legal(m->move);
        }
        return count;
    }
    uint64_t count = 0;
    for (const ScoredMove* m = list; m != end; ++m) count += pos.is_legal(m->move);
    return count;
}

}  // namespace

uint64_t perft(Position& pos, int32_t depth) {
    assert(depth <= 1 || depth - 1 <= pos.remaining_states());
    if (depth <= 1 && pos.king_square(pos.side_to_move) != NO_SQUARE && moves_fit_in_list(pos))
        return static_cast<uint64_t>(count_legal_moves(pos));
    ScoredMove list[MAX_MOVES];
    ScoredMove* const end = generate_moves(pos, list);
    if (depth <= 1) return count_legal(pos, list, end);
    uint64_t count = 0;
    for (ScoredMove* m = list; m != end; ++m) {
        if (!pos.is_legal(m->move)) continue;
        pos.make_move(m->move);
        count += perft(pos, depth - 1);
        pos.unmake_move(m->move);
    }
    return count;
}
