// The pawn cache: one entry per slot, indexed by the low bits of the pawn key.
#include "pawn_cache.h"

#include "pawn_structure.h"

// Constant-initialised: every entry starts empty without start-up code.
constinit PawnEntry pawn_cache[PAWN_CACHE_SIZE];

void clear_pawn_cache() {
    for (PawnEntry& e : pawn_cache) e = PawnEntry{};
}

namespace {

// The three simple penalties, as the switches stand now; White minus Black.
int32_t classic_structure(const Position& pos) {
    int32_t m = 0;
    if (eval_flags.doubled_pawns) m += doubled_pawns(pos, WHITE) - doubled_pawns(pos, BLACK);
    if (eval_flags.isolated_pawns) m += isolated_pawns(pos, WHITE) - isolated_pawns(pos, BLACK);
    if (eval_flags.backward_pawns) m += backward_pawns_white(pos) - backward_pawns_black(pos);
    return m;
}

}  // namespace

PawnEntry& probe_pawn_cache(const Position& pos) {
    const uint64_t key = pos.st->pawn_key;
    PawnEntry& e = pawn_cache[key & PAWN_CACHE_MASK];
    if (e.valid && e.key == key) return e;

    e = PawnEntry{};
    e.key = key;
    e.valid = true;
    score_pawn_structure(pos, WHITE, e);
    score_pawn_structure(pos, BLACK, e);
    const int32_t m = classic_structure(pos);
    e.classic = ScorePair(m, m);
    return e;
}
