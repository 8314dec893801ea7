// Perft: legal leaf count, bulk-counted at the last ply.
#include "perft.h"

#include <cassert>

#include "movegen.h"

uint64_t perft(Position& pos, int32_t depth) {
    assert(depth <= 1 || depth - 1 <= pos.remaining_states());
    ScoredMove list[MAX_MOVES];
    ScoredMove* const end = generate_moves(pos, list);
    uint64_t count = 0;
    if (depth <= 1) {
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
