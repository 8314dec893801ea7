/*
 * Fixture set-up and teardown bracket every test with saved switches and an empty pawn cache.
 */
#include "eval_terms_fixture.h"



void EvalTermsTest::SetUp() {
    ensure_tables();
    pos_ = std::make_unique<Position>();
    saved_ = eval_flags;
    // Cached pawn entries depend on the switches.
    clear_pawn_cache();
}

void EvalTermsTest::TearDown() {
    eval_flags = saved_;
    clear_pawn_cache();
}

Position& EvalTermsTest::at(const std::string& fen) {
    pos_->set_fen(fen);
    return *pos_;
}

void set_all_switches(bool on) {
    for (bool EvalFlags::*f : EVAL_FLAG_FIELDS) eval_flags.*f = on;
}
