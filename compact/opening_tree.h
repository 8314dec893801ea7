// The built-in opening tree: 16-bit entries in pre-order with packed 4-bit weights,
// followed along the game's moves; a weighted random child is the book move.
#pragma once
#include <cstdint>

#include "board.h"

namespace compact {

// bit 15: has a next sibling; bits 8-14: from; bit 7: has children; bits 0-6: to.
using BookNode = uint16_t;

extern const BookNode book_tree[];
extern const int32_t book_tree_size;
extern const uint8_t book_weights[];  // entry i: byte i / 2, high nibble for even i

extern uint32_t book_rng;  // 0 = not yet seeded

// Book move for the game in game_moves/game_move_count (count must be 0 or more).
// Returns false when the game has left the tree or the move is not generated here.
bool probe_book(Move* out);

// Index of the next sibling of entry i (which must have one), or -1 at the end of the tree.
int32_t book_next_sibling(int32_t i);

inline int32_t book_weight(int32_t i) {
    const uint8_t packed = book_weights[i / 2];
    return (i % 2 == 0) ? (packed >> 4) : (packed & 0x0F);
}

}  // namespace compact
