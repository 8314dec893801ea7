// Turns the words of a "go" command into a time budget and a depth limit.
#pragma once
#include <cstdint>

namespace compact {

constexpr int32_t MAX_GO_DEPTH = 7;

struct GoLimits {
    int32_t depth = MAX_GO_DEPTH;
    int32_t movetime = 0;
    int32_t wtime = 0;
    int32_t btime = 0;
    int32_t winc = 0;
    int32_t binc = 0;
    int32_t movestogo = 0;
    int32_t nodes = 0;  // accepted and not used
    bool infinite = false;
};

struct SearchPlan {
    int64_t budget_ms;  // 0 = no time limit
    int64_t soft_limit_ms;  // no new depth starts once this much time has passed
    int32_t depth_limit;
};

// Longest budget handed out, so that a deadline always fits the 32-bit clock (about 11 days).
constexpr int64_t MAX_BUDGET_MS = 1000000000;

SearchPlan plan_search(const GoLimits& limits, bool white_to_move);

// Reads words of "go" (from index first on) into limits; unknown words are skipped.
GoLimits parse_go(char* const* words, int count, int first);

// Whole-number reading that never fails: leading blanks and a sign allowed, anything
// unreadable is 0, and values beyond 32 bits are clamped.
int32_t read_int(const char* text);

}  // namespace compact
