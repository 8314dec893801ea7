/*
 * Counts leaf paths of a fixed depth; each level copies the generated moves to its own stack
 * array, since the recursion overwrites move_list, and descends only through moves that leave the
 * mover's king unattacked.
 */
#include "perft.h"

#include <cstring>

#include "movegen.h"

namespace compact {

namespace {

uint64_t count_paths(int32_t depth) {
    if (depth == 0) return 1;
    Move moves[MAX_MOVES];
    const int n = generate_moves();
    std::memcpy(moves, move_list, sizeof(Move) * static_cast<size_t>(n));
    uint64_t total = 0;
    for (int i = 0; i < n; ++i) {
        Undo undo;
        make_move(&moves[i], &undo);
        if (mover_king_safe()) total += count_paths(depth - 1);
        unmake_move(&undo);
    }
    return total;
}

}  // namespace

uint64_t perft(int32_t depth) {
    if (depth < 0 || depth > PERFT_MAX_DEPTH) return 0;
    return count_paths(depth);
}

}  // namespace compact
