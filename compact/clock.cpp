#include "clock.h"

#include <chrono>

namespace compact {

namespace {
// Fixed during static initialisation, before main runs.
const std::chrono::steady_clock::time_point program_start = std::chrono::steady_clock::now();
}  // namespace

int32_t clock_ms() {
    auto elapsed = std::chrono::steady_clock::now() - program_start;
    return static_cast<int32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

}  // namespace compact
