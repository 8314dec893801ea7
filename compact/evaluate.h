// Static evaluation of the global position, in centipawns for the side to move.
#pragma once
#include <cstdint>

namespace compact {

int32_t evaluate();

}  // namespace compact
