// The search's clock, in a file of its own so that a build for testing can link a stand-in.
#include <chrono>

#include "searcher.h"

int64_t now_ms() {
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
        std::chrono::steady_clock::now().time_since_epoch()).count();
    return static_cast<int64_t>(ns / 1000000);
}
