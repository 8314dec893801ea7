/*
 * Storage for move keys and position hashes, with counts zeroed by clear_game_history.
 */
#include "game_history.h"

namespace compact {

int32_t game_moves[GAME_MOVES_MAX];
int32_t game_move_count = 0;
uint32_t position_history[POSITION_HISTORY_MAX];
int32_t position_history_count = 0;

void clear_game_history() {
    game_move_count = 0;
    position_history_count = 0;
}

}  // namespace compact
