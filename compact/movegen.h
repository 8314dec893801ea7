// Pseudo-legal move generation, the attack test, make/unmake and the king lookup.
// Legality is decided by callers: make the move, find the mover's king, test it.
#pragma once
#include <cstdint>

#include "board.h"

namespace compact {

constexpr int MAX_MOVES = 256;

extern Move move_list[MAX_MOVES];
extern int32_t move_count;

// Direction order fixes the generation order (and with it the search).
extern const int32_t rook_dirs[4];
extern const int32_t bishop_dirs[4];
extern const int32_t king_dirs[8];
extern const int32_t knight_dirs[8];

// Overwrites move_list and move_count. Moves beyond MAX_MOVES (only reachable from
// artificial positions) are dropped.
int32_t generate_moves();

int32_t is_square_attacked(int32_t square, int32_t by_white);

void make_move(const Move* move, Undo* undo);
void unmake_move(const Undo* undo);

// Lowest on-board square holding that code, or -1.
int32_t find_king(int8_t code);

// True when the side that just moved left its own king unattacked.
inline bool mover_king_safe() {
    int32_t k = find_king(board.white_to_move ? static_cast<int8_t>(-KING) : static_cast<int8_t>(KING));
    return is_square_attacked(k, board.white_to_move) == 0;
}

// True when the king of the side to move is attacked.
inline bool side_to_move_in_check() {
    int32_t k = find_king(board.white_to_move ? static_cast<int8_t>(KING) : static_cast<int8_t>(-KING));
    return is_square_attacked(k, board.white_to_move ? 0 : 1) != 0;
}

// True when the side to move has at least one legal move (overwrites move_list).
bool has_legal_move();

}  // namespace compact
