// Score text of the "info" line.
#include <gtest/gtest.h>

#include "engine.h"

namespace {

// Cases show the mate band: scores whose size is 89001 to 90000 print as mate n, with n half the
// distance to 90000 rounded up and signed like the score. For example, 89997 is 3 away and gives
// mate 2, and -89001 is 999 away and gives mate -500. Scores of 89000 or 90001 print as plain
// centipawns, and INT32_MIN prints whole.
TEST(InfoLine, ScoreText) {
    const struct {
        int32_t score;
        const char* text;
    } cases[] = {
        {89999, "mate 1"},   {90000 - 3, "mate 2"},  {90000 - 5, "mate 3"},
        {2 - 90000, "mate -1"}, {4 - 90000, "mate -2"}, {89001, "mate 500"},
        {-89001, "mate -500"}, {89000, "cp 89000"},  {-89000, "cp -89000"},
        {90000, "mate 0"},   {-90000, "mate 0"},     {90001, "cp 90001"},
        {-100000, "cp -100000"}, {34, "cp 34"},      {0, "cp 0"},
        {INT32_MIN, "cp -2147483648"},
    };
    // The score streamed after the check names the failing case in the test output.
    for (const auto& c : cases) EXPECT_EQ(uci_score_text(c.score), c.text) << c.score;
}

}  // namespace

namespace {

// Captures stdout around a single print_info_line call, so tests compare the exact text, trailing
// newline included.
std::string printed(const SearchInfo& info) {
    testing::internal::CaptureStdout();
    print_info_line(info);
    return testing::internal::GetCapturedStdout();
}

TEST(InfoLine, WholeLine) {
    SearchInfo info;
    info.depth = 12;
    info.seldepth = 19;
    info.multipv = 1;
    info.score = 34;
    info.nodes = 1234567;
    info.nps = 2345678;
    info.hashfull = 87;
    // The fractional millisecond time is cut off, not rounded, so 526.7 prints as 526.
    info.time_ms = 526.7;
    info.pv = {encode_move(12, 28), encode_move(52, 36), encode_move(6, 21)};
    EXPECT_EQ(printed(info),
              "info depth 12 seldepth 19 multipv 1 score cp 34 nodes 1234567 nps 2345678 "
              "hashfull 87 time 526 pv e2e4 e7e5 g1f3\n");
}

// Fields left at their defaults print as zero, and multipv prints as 1. An empty pv still leaves
// "pv " with its trailing space, and the largest 64-bit node count prints in full.
TEST(InfoLine, EmptyLineAndTruncatedTime) {
    SearchInfo info;
    info.time_ms = 0.9;
    info.score = -89998;
    info.nodes = 18446744073709551615ull;
    EXPECT_EQ(printed(info),
              "info depth 0 seldepth 0 multipv 1 score mate -1 nodes 18446744073709551615 nps 0 "
              "hashfull 0 time 0 pv \n");
    info.time_ms = 1234.99;
    EXPECT_NE(printed(info).find(" time 1234 pv \n"), std::string::npos);
}

}  // namespace
