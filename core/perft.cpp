// Perft: legal leaf count, bulk-counted at the last ply: the legal moves there are
// counted from the generator's sets, or, where that count does not apply, from its list.
#include "perft.h"

#include <cassert>

#include "movegen.h"

uint64_t perft(Position& pos, int32_t depth) {
    assert(depth <= 1 || depth - 1 <= pos.remaining_states());
    if (depth <= 1 && pos.king_square(pos.side_to_move) != NO_SQUARE && moves_fit_in_list(pos))
        return static_cast<uint64_t>(count_legal_moves(pos));
    ScoredMove list[MAX_MOVES];
    ScoredMove* const end = generate_moves(pos, list);
    uint64_t count = 0;
    if (depth <= 1) {
        // Only positions without a king, or with more moves than the set count allows for, come here.
        for (ScoredMove* m = list; m != end; ++m) count += pos.is_legal(m->move);
        return count;
    }
    for (ScoredMove* m = list; m != end; ++m) {
        if (!pos.is_legal(m->move)) continue;
        pos.make_move(m->move);
        count += perft(pos, depth - 1);
        pos.unmake_move(m->move);
    }
    return count;
}
