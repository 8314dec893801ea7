// Milliseconds since the program started, the only clock the compact engine reads.
#pragma once
#include <cstdint>

namespace compact {

int32_t clock_ms();

}  // namespace compact
