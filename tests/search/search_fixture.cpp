/*
 * Implements the SearchTest fixture. SetUp builds the global tables once per process, then gives
 * each test a fresh position and a searcher whose table holds 65536 entries and is cleared. at
 * loads a FEN, move finds a generated move by its text, and play applies such moves in order. run
 * deepens to a fixed depth and stores every report in reports. all_switches sets all seven pruning
 * flags together.
 */
#include "search_fixture.h"

#include <mutex>

#include "movegen.h"
#include "tables.h"

void SearchTest::SetUp() {
    // SetUp runs before every test, but call_once builds the tables only on the first run.
    static std::once_flag once;
    std::call_once(once, [] { init_tables(); });
    pos = std::make_unique<Position>();
    searcher = std::make_unique<Searcher>();
    searcher->tt.resize(1u << 16);
    searcher->clear();
}

Position& SearchTest::at(const std::string& fen) {
    pos->set_fen(fen);
    return *pos;
}

Move SearchTest::move(const std::string& uci) const {
    ScoredMove list[MAX_MOVES];
    ScoredMove* end = generate_moves(*pos, list);
    for (ScoredMove* sm = list; sm < end; ++sm)
        if (move_to_uci(sm->move) == uci) return sm->move;
    // ADD_FAILURE does not stop the test, so MOVE_NONE is returned to the caller.
    ADD_FAILURE() << "no generated move " << uci << " in " << pos->to_fen();
    return MOVE_NONE;
}

void SearchTest::play(const std::vector<std::string>& moves) {
    for (const std::string& m : moves) pos->make_move(move(m));
}

SearchResult SearchTest::run(int32_t depth) {
    SearchLimits limits;
    limits.depth = depth;
    // Cleared first so that reports holds only this run's reports.
    reports.clear();
    return searcher->iterative_deepening(*pos, limits, &stop,
                                         [this](const SearchInfo& info) { reports.push_back(info); });
}

void SearchTest::all_switches(bool on) {
    Searcher& s = *searcher;
    s.prune_rfp = s.prune_razor = s.prune_null = s.prune_futility = on;
    s.prune_lmr = s.prune_lmp = s.prune_iir = on;
}

std::vector<std::string> pv_text(const std::vector<Move>& pv) {
    std::vector<std::string> out;
    for (Move m : pv) out.push_back(move_to_uci(m));
    return out;
}
