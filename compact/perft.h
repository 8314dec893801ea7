// Counts legal move paths; the reference check for generation and make/unmake.
#pragma once
#include <cstdint>

namespace compact {

// Deepest perft accepted: each level keeps a 1 KB move list on the stack.
constexpr int32_t PERFT_MAX_DEPTH = 64;

// Number of legal move paths of that length. A negative depth or one above
// PERFT_MAX_DEPTH has no paths to count and gives 0.
uint64_t perft(int32_t depth);

}  // namespace compact
