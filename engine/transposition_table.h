#pragma once
// Transposition table: one entry per slot, addressed by the low bits of the hash key,
// always-replace, no buckets and no ageing. The searches read and write entries directly.
#include <cstdint>
#include <memory>
#if defined(_MSC_VER) && (defined(_M_X64) || defined(_M_IX86))
#include <xmmintrin.h>
#endif

#include "types.h"

// Asks for the memory at p ahead of its use; a hint only, without effect on results.
inline void prefetch_memory(const void* p) {
#if defined(__GNUC__) || defined(__clang__)
    __builtin_prefetch(p);
#elif defined(_MSC_VER) && (defined(_M_X64) || defined(_M_IX86))
    _mm_prefetch(static_cast<const char*>(p), _MM_HINT_T0);
#else
    (void)p;
#endif
}

constexpr uint8_t BOUND_EXACT = 0;
constexpr uint8_t BOUND_LOWER = 1;  // failed high: the score is a lower bound
constexpr uint8_t BOUND_UPPER = 2;  // failed low: the score is an upper bound
constexpr uint8_t BOUND_EMPTY = 3;  // slot holds nothing

struct TTEntry {
    uint64_t key = 0;
    int32_t score = 0;      // mate scores relative to the storing node
    Move move = MOVE_NONE;
    int8_t depth = -1;
    uint8_t bound = BOUND_EMPTY;
};
static_assert(sizeof(TTEntry) == 16, "a table entry fills 16 bytes without gaps");

class TranspositionTable {
public:
    std::unique_ptr<TTEntry[]> entries;  // null until the first resize
    uint64_t count = 0;                   // a power of two once sized
    uint64_t mask = 0;                    // count - 1

    // Holds the highest power of two not above n entries, all empty (n = 0 counts as 1).
    // Throws std::bad_alloc when the array cannot be allocated; the table is then unchanged.
    void resize(uint64_t n);
    // Empties every entry; a table without entries stays without entries.
    void clear();
    // Used slots per mille among the first min(count, 1000).
    int32_t hashfull() const;

    // The slot of a key; only valid when entries exist.
    TTEntry& slot(uint64_t key) { return entries[key & mask]; }
    // Starts loading the key's slot so that a probe soon after finds it in the cache.
    void prefetch(uint64_t key) const {
        if (entries) prefetch_memory(&entries[key & mask]);
    }
    // The slot's entry when it holds this key, else null.
    const TTEntry* probe(uint64_t key) const {
        if (!entries) return nullptr;
        const TTEntry& e = entries[key & mask];
        return (e.key == key && e.bound != BOUND_EMPTY) ? &e : nullptr;
    }
};
