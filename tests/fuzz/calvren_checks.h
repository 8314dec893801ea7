#pragma once
// Checks on calvren's global position that several harnesses share, and the control of
// the stand-in clock the targets link calvren with (calvren_clock.cpp).
#include <string>
#include <string_view>
#include <vector>

#include "compact/board.h"

namespace fuzz {

// The stand-in clock moves on by 1 ms at every reading. Each input starts it from 0
// again, so that an input runs alike alone and within a fuzzing run.
void restart_calvren_clock();
// Sets calvren's deadline so that a search stops there after about 16 * 1024 nodes (some
// 50 ms in the instrumented build): forcing lines extend calvren's search, and in some
// artificial positions full of queens even depth 2 would run for minutes.
void cap_calvren_search();

// The generated moves of the global position, copied out of the shared list.
std::vector<compact::Move> calvren_generated();
// The generated moves that leave the mover's king unattacked, in generation order.
std::vector<compact::Move> calvren_legal();
// Their coordinate texts, sorted.
std::vector<std::string> calvren_legal_texts();
std::string calvren_text(const compact::Move& m);

// Cells off the 8x8 board empty, piece codes -6..6, side 0 or 1, rights 0..15.
void check_calvren_board(std::string_view context);
// Whether two boards are the same position (every field, every cell).
bool same_board(const compact::Board& a, const compact::Board& b);
// A readable dump of the global position.
std::string calvren_board_text(const compact::Board& b);

// Plays the move texts on a copy of `start` as legal moves in turn; empty when every
// one is legal, else why not. The global position is left as it was.
std::string check_calvren_line(const compact::Board& start, const std::vector<std::string>& moves);

}  // namespace fuzz
