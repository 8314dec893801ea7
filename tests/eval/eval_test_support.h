#pragma once
// Shared fixture of the evaluation tests: global tables built once per process,
// a Position to set up from FEN, and the switches restored after every test.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "eval_types.h"
#include "pawn_cache.h"
#include "position.h"
#include "test_support.h"

// Every switch set to `on`.
EvalFlags flags_all(bool on);
// Every switch off except the given one.
EvalFlags flags_only(bool EvalFlags::* field);

class EvalTest : public ::testing::Test {
protected:
    void SetUp() override {
        ensure_tables();
        saved_ = eval_flags;
        clear_pawn_cache();
        pos_ = std::make_unique<Position>();
    }
    void TearDown() override {
        eval_flags = saved_;
        clear_pawn_cache();
    }

    // Sets the position and returns it.
    Position& at(const std::string& fen) {
        pos_->set_fen(fen);
        return *pos_;
    }

    // Switches the flags for the rest of the test (the pawn cache depends on them).
    void use_flags(const EvalFlags& f) {
        eval_flags = f;
        clear_pawn_cache();
    }

    std::unique_ptr<Position> pos_;

private:
    EvalFlags saved_{};
};
