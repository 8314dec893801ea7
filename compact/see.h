// Static exchange evaluation on one square, worked out on the global board in place.
#pragma once
#include <cstdint>

namespace compact {

extern const int32_t see_value[7];

// Longest exchange followed, the first capture included; further captures are not counted.
constexpr int SEE_MAX_CAPTURES = 20;

// Exchange value for the side to move making the first capture from -> to. Both are
// taken as 8-bit values; a square off the board gives 0 without touching the board.
// The board is the same after the call as before.
int32_t see(uint32_t from, uint32_t to);

}  // namespace compact
