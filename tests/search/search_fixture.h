#pragma once
// Shared set-up for the search tests: global tables, one position and one searcher
// (on the heap: it is large) with a small cleared table.
#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "position.h"
#include "searcher.h"

class SearchTest : public ::testing::Test {
protected:
    void SetUp() override;

    Position& at(const std::string& fen);
    // The generated move whose text is uci; fails the test when there is none.
    Move move(const std::string& uci) const;
    // Plays moves given as text on the position.
    void play(const std::vector<std::string>& moves);
    // Iterative deepening to a fixed depth, collecting every report.
    SearchResult run(int32_t depth);
    void all_switches(bool on);

    std::unique_ptr<Position> pos;
    std::unique_ptr<Searcher> searcher;
    std::atomic<bool> stop{false};
    std::vector<SearchInfo> reports;
};

std::vector<std::string> pv_text(const std::vector<Move>& pv);
