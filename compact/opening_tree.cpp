/*
 * Follows the pre-order book tree along the game's recorded move keys, then picks one entry among
 * the candidate replies by weight, using a 16-bit xorshift state kept in book_rng. probe_book
 * descends level by level, using book_next_sibling to move along each sibling chain. It then sums
 * the packed weights of the final chain, draws a number below that total, and matches the chosen
 * from/to against freshly generated moves.
 */
#include "opening_tree.h"

#include "game_history.h"
#include "movegen.h"

namespace compact {

uint32_t book_rng = 0;

namespace {

constexpr uint16_t HAS_SIBLING = 0x8000;
constexpr uint16_t HAS_CHILDREN = 0x0080;
constexpr uint32_t RNG_SEED = 0xACE1;

inline bool has_sibling(int32_t i) { return (book_tree[i] & HAS_SIBLING) != 0; }
inline bool has_children(int32_t i) { return (book_tree[i] & HAS_CHILDREN) != 0; }
inline int32_t node_key(int32_t i) { return book_tree[i] & 0x7F7F; }

// A zero state is replaced by RNG_SEED, because a xorshift state of zero would stay zero; the
// masks keep the state within 16 bits.
uint32_t next_random() {
    uint32_t s = book_rng != 0 ? book_rng : RNG_SEED;
    s = (s ^ (s << 7)) & 0xFFFF;
    s = s ^ (s >> 9);
    s = (s ^ (s << 8)) & 0xFFFF;
    book_rng = s;
    return s;
}

}  // namespace

// Skips the subtree under i by counting open levels: an entry with children opens one, an entry
// without a sibling closes one. Example: 5 has children and a sibling, 6 is its only child with no
// sibling; open goes 1, then 0, and 7 is returned.
int32_t book_next_sibling(int32_t i) {
    int32_t open = 0;
    do {
        if (i >= book_tree_size) return -1;
        if (has_children(i)) ++open;
        if (!has_sibling(i)) --open;
        ++i;
    } while (open > 0);
    return i < book_tree_size ? i : -1;
}

bool probe_book(Move* out) {
    if (book_tree_size <= 0 || game_move_count < 0) return false;
    int32_t i = 0;
    // k advances only on a match, which steps i to that entry's first child; otherwise i walks the
    // sibling chain. The probe fails when the chain ends or a matched entry has no replies.
    for (int32_t k = 0; k < game_move_count && k < GAME_MOVES_MAX;) {
        if (node_key(i) == game_moves[k]) {
            if (!has_children(i)) return false;
            ++k;
            ++i;
            if (i >= book_tree_size) return false;
            continue;
        }
        if (!has_sibling(i)) return false;
        i = book_next_sibling(i);
        if (i < 0) return false;
    }

    int32_t total = 0;
    for (int32_t c = i; c >= 0; c = has_sibling(c) ? book_next_sibling(c) : -1) total += book_weight(c);
    if (total == 0) return false;

    // The first entry whose running sum exceeds r is chosen. Example: weights 3 and 5 give a total
    // of 8; r from 0 to 2 picks the first, and 3 to 7 picks the second.
    const int32_t r = static_cast<int32_t>(next_random() % static_cast<uint32_t>(total));
    int32_t chosen = i;
    int32_t sum = 0;
    for (int32_t c = i; c >= 0; c = has_sibling(c) ? book_next_sibling(c) : -1) {
        chosen = c;
        sum += book_weight(c);
        if (sum > r) break;
    }

    // Matching against the generated list supplies the flag and promotion fields that the 16-bit
    // entry lacks.
    const int from = (book_tree[chosen] >> 8) & 0x7F;
    const int to = book_tree[chosen] & 0x7F;
    const int n = generate_moves();
    for (int m = 0; m < n; ++m) {
        if (move_list[m].from == from && move_list[m].to == to) {
            *out = move_list[m];
            return true;
        }
    }
    return false;
}

}  // namespace compact
