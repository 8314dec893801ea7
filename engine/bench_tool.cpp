// "bench": fixed-depth searches of ten positions with a searcher of its own.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "modes.h"
#include "position.h"
#include "pst.h"
#include "searcher.h"

namespace {

constexpr int32_t DEFAULT_BENCH_DEPTH = 10;
constexpr uint64_t BENCH_TT_ENTRIES = 1ull << 20;

// Searched in this order; the printed lines and the totals both depend on this list.
const char* const bench_positions[10] = {
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
    "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
    "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8",
    "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10",
    "2rq1rk1/pp1bppbp/2np1np1/8/3NP3/2N1BP2/PPPQ2PP/2KR1B1R w - - 0 11",
    "8/8/4k3/8/2p5/8/B2P2K1/8 w - - 0 1",
    "4rrk1/1pp1qppp/p1np1n2/8/2B1P3/2N2N2/PPP1QPPP/3R1RK1 w - - 0 14",
    "8/5k2/8/8/3p4/3P4/5K2/8 w - - 0 1",
};

// Without a time limit a depth below 1 would mean the maximum depth 64, which does
// not finish in any useful time: such a depth is refused.
bool bench_depth_valid(int32_t depth) { return depth >= 1; }

void print_depth_refusal(int32_t depth) {
    std::printf("bench: depth %d refused, it must be at least 1\n", depth);
}

}  // namespace

// argv[2] is the depth. argv[3] equal to "learned" makes that set live before any search; any
// other argv[3] leaves the live set as it is. Text that atoi cannot read gives 0, which is refused
// with exit status 1.
int run_bench_command(int argc, char** argv) {
    if (argc >= 4 && std::strcmp(argv[3], "learned") == 0) select_pst_tables(false);
    std::printf("pst source: %s\n\n", pst_is_pesto != 0 ? "pesto" : "learned");
    const int32_t depth = argc >= 3 ? std::atoi(argv[2]) : DEFAULT_BENCH_DEPTH;
    if (!bench_depth_valid(depth)) {
        print_depth_refusal(depth);
        return 1;
    }
    run_bench(depth);
    return 0;
}

// The depth is checked again, so a direct call with a bad depth prints the refusal and searches
// nothing.
void run_bench(int32_t depth) {
    if (!bench_depth_valid(depth)) {
        print_depth_refusal(depth);
        return;
    }
    // Both are large; keep them off the stack.
    auto pos = std::make_unique<Position>();
    auto searcher = std::make_unique<Searcher>();
    searcher->tt.resize(BENCH_TT_ENTRIES);  // each position clears it before its search
    // Nothing here ever sets this flag, and the limits below carry only a depth, so each search
    // runs until it reaches that depth.
    const std::atomic<bool> stop{false};

    uint64_t total_nodes = 0;
    double total_ms = 0.0;
    SearchLimits limits;
    limits.depth = depth;
    limits.time_ms = 0;
    limits.infinite = false;

    // Each FEN is searched from a cleared searcher, so one position's figures do not depend on the
    // searches before it.
    for (const char* fen : bench_positions) {
        pos->set_fen(fen);
        searcher->clear();
        const SearchResult r = searcher->iterative_deepening(*pos, limits, &stop, InfoCallback{});
        std::printf("%-6s d%-2d %10llu nodes %8.0f ms  best %-6s score %d\n", "", depth,
                    static_cast<unsigned long long>(r.nodes), r.time_ms,
                    move_to_uci(r.best_move).c_str(), r.score);
        total_nodes += r.nodes;
        total_ms += r.time_ms;
    }

    // The divisor is at least 1e-9 seconds, so a total of 0 ms gives a huge rate instead of a
    // division by zero. For example, 5,000,000 nodes in 2500 ms gives 2,000,000 nps, printed as
    // 2.00 Mnps.
    const double seconds = total_ms / 1000.0;
    const double nps = static_cast<double>(total_nodes) / std::max(1e-9, seconds);
    std::printf("\nbench depth %d: %llu nodes in %.0f ms = %.0f nps (%.2f Mnps)\n", depth,
                static_cast<unsigned long long>(total_nodes), total_ms, nps, nps / 1e6);
    std::fflush(stdout);
}
