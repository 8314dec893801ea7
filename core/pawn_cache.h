#pragma once
// Direct-mapped cache of everything the evaluation derives from the pawns alone,
// keyed by the position's pawn hash key.
#include <cstdint>

#include "eval_types.h"
#include "position.h"
#include "types.h"

// One pawn configuration's cached results (40 bytes: padding the entries to a cache
// line each made start-up, which clears the cache, slower and the search no faster).
// Every field is read by some term:
// `classic` / `pawnstruct2` by eval_extras, `passedfiles` by passers2,
// `backrank` by rook_queen, `singlefile` by the draw multiplier.
struct PawnEntry {
    uint64_t key = 0;
    bool valid = false;
    ScorePair classic{};         // doubled/isolated/backward as switched at fill time, W - B, eg == mg
    ScorePair pawnstruct2{};     // detailed pawn structure, W - B
    uint8_t passedfiles[2] = {0, 0};  // per colour: bit f set when file f holds a passed pawn
    uint8_t backrank[2] = {0, 0};     // per colour: 1 when a pawn still stands on its own second rank
    int32_t singlefile[2] = {-1, -1}; // per colour: the file holding all its pawns (see score_pawn_structure), else -1
};

inline constexpr int PAWN_CACHE_SIZE = 65536;
inline constexpr uint64_t PAWN_CACHE_MASK = PAWN_CACHE_SIZE - 1;

// Constant-initialised (every entry empty), so no start-up code fills it.
extern PawnEntry pawn_cache[PAWN_CACHE_SIZE];

// Makes every entry empty. Must not run while another thread evaluates.
void clear_pawn_cache();

// The entry of the position's pawn configuration, filled on a miss. The reference
// stays valid until another configuration takes the slot or the cache is cleared.
PawnEntry& probe_pawn_cache(const Position& pos);

// The pawn-cache entry of one position, probed on first use only: one evaluation
// hands it to every term that reads the entry, so the cache is probed at most once.
class PawnEntryRef {
public:
    explicit PawnEntryRef(const Position& pos) : pos_(pos) {}
    PawnEntryRef(const PawnEntryRef&) = delete;
    PawnEntryRef& operator=(const PawnEntryRef&) = delete;

    const PawnEntry& get() {
        if (entry_ == nullptr) entry_ = &probe_pawn_cache(pos_);
        return *entry_;
    }

private:
    const Position& pos_;
    const PawnEntry* entry_ = nullptr;
};
