#pragma once
// Shared set-up for the evaluation-term tests: tables built once, one position,
// and the switches and pawn cache restored around every test.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "eval_extras.h"
#include "eval_types.h"
#include "position.h"
#include "test_support.h"

inline std::ostream& operator<<(std::ostream& os, ScorePair p) {
    return os << "(" << p.mg << ", " << p.eg << ")";
}

class EvalTermsTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Sets the fixture's position from a FEN and returns it.
    Position& at(const std::string& fen);

    std::unique_ptr<Position> pos_;
    EvalFlags saved_{};
};

// Every switch set to the same value.
void set_all_switches(bool on);
