// Sizing, emptying and fill measure of the transposition table.
#include "transposition_table.h"

#include <algorithm>
#include <bit>
#include <utility>

void TranspositionTable::resize(uint64_t n) {
    // No caller asks for 0; treat it as the smallest table so the table never ends up unsized.
    const uint64_t c = std::bit_floor(std::max<uint64_t>(n, 1));
    if (c == count) {
        clear();
        return;
    }
    // Allocate first: on failure the old table stays as it was. New entries start empty.
    std::unique_ptr<TTEntry[]> fresh(new TTEntry[c]);
    entries = std::move(fresh);
    count = c;
    mask = c - 1;
}

void TranspositionTable::clear() {
    if (!entries || count == 0) return;
    std::fill(entries.get(), entries.get() + count, TTEntry{});
}

int32_t TranspositionTable::hashfull() const {
    if (!entries || count == 0) return 0;
    const uint64_t sample = std::min<uint64_t>(count, 1000);
    uint64_t used = 0;
    for (uint64_t i = 0; i < sample; ++i) used += entries[i].bound != BOUND_EMPTY;
    return static_cast<int32_t>(used * 1000 / sample);
}
