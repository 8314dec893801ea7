/*
 * Turns the words of a go command into limits, and the limits into a budget in milliseconds, a
 * soft limit and a depth limit. infinite wins over movetime, movetime wins over clock times, and
 * only when none of them is given does the depth word set the depth limit.
 */
#include "time_budget.h"

#include <climits>
#include <cstdlib>
#include <cstring>

namespace compact {

namespace {
constexpr int32_t DEFAULT_MOVES_TO_GO = 30;
}  // namespace

// strtoll leaves end at text when it finds no digits; it saturates at its own range, and the
// result is then clamped to 32 bits.
int32_t read_int(const char* text) {
    char* end = nullptr;
    long long v = std::strtoll(text, &end, 10);
    if (end == text) return 0;
    if (v > INT32_MAX) return INT32_MAX;
    if (v < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(v);
}

GoLimits parse_go(char* const* words, int count, int first) {
    GoLimits limits;
    for (int i = first; i < count; ++i) {
        const char* w = words[i];
        int32_t* target = nullptr;
        if (std::strcmp(w, "depth") == 0) target = &limits.depth;
        else if (std::strcmp(w, "movetime") == 0) target = &limits.movetime;
        else if (std::strcmp(w, "wtime") == 0) target = &limits.wtime;
        else if (std::strcmp(w, "btime") == 0) target = &limits.btime;
        else if (std::strcmp(w, "winc") == 0) target = &limits.winc;
        else if (std::strcmp(w, "binc") == 0) target = &limits.binc;
        else if (std::strcmp(w, "movestogo") == 0) target = &limits.movestogo;
        else if (std::strcmp(w, "nodes") == 0) target = &limits.nodes;
        else if (std::strcmp(w, "infinite") == 0) limits.infinite = true;
        // A keyword takes the next word as its value and consumes it, so that word is never read
        // as a keyword; a keyword at the end of the line keeps its default.
        if (target != nullptr && i + 1 < count) *target = read_int(words[++i]);
    }
    return limits;
}

SearchPlan plan_search(const GoLimits& limits, bool white_to_move) {
    SearchPlan plan{0, 0, MAX_GO_DEPTH};
    int64_t budget = 0;
    if (limits.infinite) {
        budget = 0;
    } else if (limits.movetime > 0) {
        budget = limits.movetime;
    } else if (limits.wtime > 0 || limits.btime > 0) {
        const int64_t t = white_to_move ? limits.wtime : limits.btime;
        const int64_t inc = white_to_move ? limits.winc : limits.binc;
        const int64_t mtg = limits.movestogo > 0 ? limits.movestogo : DEFAULT_MOVES_TO_GO;
        // Share of the remaining clock plus the increment. Example: 60000 ms, no movestogo and a
        // 1000 ms increment give 60000 / 30 + 1000 = 3000 ms, with a soft limit of 1800.
        budget = t / mtg + inc;
        bool kept_reserve = false;
        // A share leaving under 50 ms on the clock is cut to t - 50 when t exceeds 60, otherwise
        // to half the clock (t = 40 gives 20); the 5 ms floor does not apply after the t - 50 cut.
        if (budget >= t - 49) {
            if (t > 60) {
                budget = t - 50;
                kept_reserve = true;
            } else {
                budget = t / 2;
            }
        }
        if (!kept_reserve && budget < 5) budget = 5;
    } else {
        plan.depth_limit = (limits.depth >= 1 && limits.depth <= MAX_GO_DEPTH) ? limits.depth : MAX_GO_DEPTH;
    }
    if (budget > MAX_BUDGET_MS) budget = MAX_BUDGET_MS;
    plan.budget_ms = budget;
    plan.soft_limit_ms = budget * 3 / 5;
    return plan;
}

}  // namespace compact
