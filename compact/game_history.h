// The game as the "position" command left it: the moves played from the start
// position (for the opening tree) and the positions reached (for repetition draws).
#pragma once
#include <cstdint>

namespace compact {

constexpr int GAME_MOVES_MAX = 512;
constexpr int POSITION_HISTORY_MAX = 600;

extern int32_t game_moves[GAME_MOVES_MAX];  // keys from * 256 + to
extern int32_t game_move_count;             // -1 when the game did not start from the start position

extern uint32_t position_history[POSITION_HISTORY_MAX];
extern int32_t position_history_count;

// Empties both histories (counts 0).
void clear_game_history();

}  // namespace compact
