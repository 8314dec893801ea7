// "go" parameters and the time budget computed from them.
#include <gtest/gtest.h>

#include <climits>
#include <sstream>
#include <string>

#include "engine.h"

namespace {

// One row of expectations: the words after "go", the side to move and the move overhead in
// milliseconds go in, and the expected depth, time budget and infinite flag come out. A depth or
// time of 0 means that limit is unset, as the empty-word rows show, where only infinite is true.
struct LimitCase {
    const char* words;
    Color side;
    int32_t overhead;
    int32_t depth;
    int32_t time_ms;
    bool infinite;
};

// Parses the words into GoParams, then turns them into limits for the given side and overhead.
// Each call builds its own stream, so no parsing state carries from one case to the next.
SearchLimits limits_for(const LimitCase& c) {
    std::istringstream words(c.words);
    return compute_search_limits(parse_go_params(words), c.side, c.overhead);
}

// Traced with overhead 30: a 60000 ms clock gives 1970, and 10000 with a 1000 increment gives
// 1053. A short movetime loses less than the full overhead: 100 gives 90, 15 gives 14 and 1 stays
// 1. movestogo 1 on 5000 gives 4470. A zero clock for the side to move gives 1000, whatever the
// other clock holds. A budget that would fall lower ends at 5, as with 100 ms left or a 5000
// overhead.
TEST(TimeAllocation, WorkedValues) {
    const LimitCase cases[] = {
        {"movetime 1000", WHITE, 30, 0, 970, false},
        {"movetime 1000", BLACK, 30, 0, 970, false},
        {"movetime 100", WHITE, 30, 0, 90, false},
        {"movetime 15", WHITE, 30, 0, 14, false},
        {"movetime 1", BLACK, 30, 0, 1, false},
        {"movetime 1000", WHITE, 0, 0, 1000, false},
        {"movetime 1", WHITE, 0, 0, 1, false},
        {"wtime 60000 btime 60000", WHITE, 30, 0, 1970, false},
        {"wtime 10000 winc 1000", WHITE, 30, 0, 1053, false},
        {"wtime 5000 movestogo 1", WHITE, 30, 0, 4470, false},
        {"wtime 100", WHITE, 30, 0, 5, false},
        {"wtime 0 btime 60000", WHITE, 30, 0, 1000, false},
        {"wtime 60000 btime 0", BLACK, 30, 0, 1000, false},
        {"wtime 60000", WHITE, 5000, 0, 5, false},
        {"", WHITE, 30, 0, 0, true},
        {"", BLACK, 30, 0, 0, true},
    };
    for (const LimitCase& c : cases) {
        const SearchLimits l = limits_for(c);
        EXPECT_EQ(l.depth, c.depth) << c.words;
        EXPECT_EQ(l.time_ms, c.time_ms) << c.words;
        EXPECT_EQ(l.infinite, c.infinite) << c.words;
    }
}

// depth wins over movetime and is capped at 64, and depth 0 counts as unset. movetime wins over
// infinite, while ponder or nodes leave an infinite search even when clocks are given. Negative
// depth and movetime are ignored, a negative clock acts like a zero one, and a negative increment
// can push the budget down to the floor.
TEST(TimeAllocation, PrecedenceOfDepthMovetimeAndInfinite) {
    const LimitCase cases[] = {
        {"depth 100", WHITE, 30, 64, 0, false},
        {"depth 5 movetime 100", WHITE, 30, 5, 0, false},
        {"depth 0 movetime 500", WHITE, 30, 0, 470, false},
        {"movetime 1000 infinite", WHITE, 30, 0, 970, false},
        {"ponder wtime 60000 btime 60000", WHITE, 30, 0, 0, true},
        {"infinite", BLACK, 30, 0, 0, true},
        {"depth -3 movetime -5 wtime 60000", WHITE, 30, 0, 1970, false},
        {"wtime -5 btime 60000", WHITE, 30, 0, 1000, false},
        {"btime 30000 binc -3000", BLACK, 30, 0, 5, false},  // 1000 - 2250 - 30 is below the floor
        {"nodes 1000", WHITE, 30, 0, 0, true},
    };
    for (const LimitCase& c : cases) {
        const SearchLimits l = limits_for(c);
        EXPECT_EQ(l.depth, c.depth) << c.words;
        EXPECT_EQ(l.time_ms, c.time_ms) << c.words;
        EXPECT_EQ(l.infinite, c.infinite) << c.words;
    }
}

// Matching is case-sensitive, so "Depth" and "INFINITE" are unknown words. Numbers are clamped to
// 32 bits. Both infinite and ponder show up here only as no_book.
TEST(GoParams, ReadingStopsAtAnUnreadableNumber) {
    struct Case {
        const char* words;
        GoParams expected;
    };
    const Case cases[] = {
        // Not a number: the field becomes 0 and nothing after it is read.
        {"wtime abc btime 500 depth 3", {}},
        {"depth 4 wtime x movetime 9", {.depth = 4}},
        // No word after the parameter: the field keeps what it had.
        {"depth 7 depth", {.depth = 7}},
        // Out of range: the nearest 32-bit limit.
        {"wtime 99999999999", {.wtime = INT32_MAX}},
        {"winc -99999999999", {.winc = INT32_MIN}},
        // Digits followed by letters: the letters are the next word.
        {"movetime 50infinite", {.movetime = 50, .no_book = true}},
        // Unknown words are skipped, known ones after them are read.
        {"searchmoves e2e4 depth 3 mate 2 ponder", {.depth = 3, .no_book = true}},
        {"Depth 3 INFINITE", {}},
        {"wtime 1 btime 2 winc 3 binc 4 movestogo 5", {.wtime = 1, .btime = 2, .winc = 3, .binc = 4, .movestogo = 5}},
    };
    for (const Case& c : cases) {
        std::istringstream words(c.words);
        const GoParams p = parse_go_params(words);
        EXPECT_EQ(p.depth, c.expected.depth) << c.words;
        EXPECT_EQ(p.movetime, c.expected.movetime) << c.words;
        EXPECT_EQ(p.wtime, c.expected.wtime) << c.words;
        EXPECT_EQ(p.btime, c.expected.btime) << c.words;
        EXPECT_EQ(p.winc, c.expected.winc) << c.words;
        EXPECT_EQ(p.binc, c.expected.binc) << c.words;
        EXPECT_EQ(p.movestogo, c.expected.movestogo) << c.words;
        EXPECT_EQ(p.no_book, c.expected.no_book) << c.words;
    }
}

// Values near INT32_MAX must not wrap. With movestogo 1 the budget is 90 percent of the clock less
// the overhead, so 2147483647 with overhead 0 gives 1932735282. An overhead as large as the clock
// drops the budget to the floor of 5, and movetime 2147483647 less 30 is 2147483617. The positive
// check catches any wrap to a negative value.
TEST(TimeAllocation, ExtremeClocksStayInRange) {
    const LimitCase cases[] = {
        {"wtime 2147483647 movestogo 1", WHITE, 0, 0, 1932735282, false},
        {"wtime 2147483647 winc 2147483647", WHITE, 0, 0, 1682195523, false},
        {"wtime 2147483647 movestogo 1", WHITE, 2147483647, 0, 5, false},
        {"movetime 2147483647", WHITE, 30, 0, 2147483617, false},
    };
    for (const LimitCase& c : cases) {
        const SearchLimits l = limits_for(c);
        EXPECT_EQ(l.time_ms, c.time_ms) << c.words;
        EXPECT_GT(l.time_ms, 0) << c.words;
    }
}

}  // namespace
