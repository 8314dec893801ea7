// The "perft" command: a fixed suite of positions with known node counts, or the
// divide (count below each legal root move) of one position.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <string>

#include "modes.h"
#include "movegen.h"
#include "perft.h"
#include "position.h"

namespace {

// One suite entry: the position, the depth to count to, the known leaf count at that depth, and
// the label printed in the report.
struct PerftCase {
    const char* fen;
    int32_t depth;
    uint64_t expected;
    const char* name;
};

// Each case runs to its depth whatever the earlier results; "position 4" and its colour-swapped
// mirror must give the same count, 15833292.
const PerftCase perft_suite[22] = {
    {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 6, 119060324, "startpos"},
    {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", 5, 193690690, "quillpeak"},
    {"8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1", 7, 178633661, "position 3"},
    {"r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1", 5, 15833292, "position 4"},
    {"r2q1rk1/pP1p2pp/Q4n2/bbp1p3/Np6/1B3NBn/pPPP1PPP/R3K2R b KQ - 0 1", 5, 15833292, "position 4 mirrored"},
    {"rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8", 5, 89941194, "position 5"},
    {"r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10", 5, 164075551, "position 6"},
    {"n1n5/PPPk4/8/8/8/8/4Kppp/5N1N b - - 0 1", 6, 71179139, "promotion storm"},
    {"3k4/3p4/8/K1P4r/8/8/8/8 b - - 0 1", 6, 1134888, "illegal ep (rank pin)"},
    {"8/8/4k3/8/2p5/8/B2P2K1/8 w - - 0 1", 6, 1015133, "illegal ep (diag pin)"},
    {"8/8/1k6/2b5/2pP4/8/5K2/8 b - d3 0 1", 6, 1440467, "ep gives check"},
    {"5k2/8/8/8/8/8/8/4K2R w K - 0 1", 6, 661072, "short castling checks"},
    {"3k4/8/8/8/8/8/8/R3K3 w Q - 0 1", 6, 803711, "long castling checks"},
    {"r3k2r/1b4bq/8/8/8/8/7B/R3K2R w KQkq - 0 1", 4, 1274206, "rights lost to capture"},
    {"r3k2r/8/3Q4/8/8/5q2/8/R3K2R b KQkq - 0 1", 4, 1720476, "castling prevented"},
    {"2K2r2/4P3/8/8/8/8/8/3k4 w - - 0 1", 6, 3821001, "promote out of check"},
    {"8/8/1P2K3/8/2n5/1q6/8/5k2 b - - 0 1", 5, 1004658, "discovered check"},
    {"4k3/1P6/8/8/8/8/K7/8 w - - 0 1", 6, 217342, "promote to give check"},
    {"8/P1k5/K7/8/8/8/8/8 w - - 0 1", 6, 92683, "underpromote to check"},
    {"K1k5/8/P7/8/8/8/8/8 w - - 0 1", 6, 2217, "self stalemate"},
    {"8/k1P5/8/1K6/8/8/8/8 w - - 0 1", 7, 567584, "stalemate and mate"},
    {"8/8/2k5/5q2/5n2/8/5K2/8 b - - 0 1", 4, 23527, "stalemate and mate 2"},
};

// Far beyond any depth that finishes, and well inside the state stack and the call stack.
constexpr int MAX_DIVIDE_DEPTH = 64;

// Reads the steady clock, so an elapsed time is not upset by changes to the wall clock.
int64_t now_ns() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

int run_perft_suite() {
    // One board serves every case; set_fen replaces the whole position before each count.
    Position pos;
    int passed = 0, failed = 0;
    uint64_t total_nodes = 0;
    double total_seconds = 0;
    for (const PerftCase& c : perft_suite) {
        pos.set_fen(c.fen);
        const int64_t start = now_ns();
        const uint64_t count = perft(pos, c.depth);
        const int64_t stop = now_ns();
        // A case passes only on an exact match with its expected count.
        const bool ok = count == c.expected;
        if (ok) ++passed;
        else ++failed;
        std::printf("%-22s depth %d  %14llu  %s", c.name, c.depth, static_cast<unsigned long long>(count),
                    ok ? "OK " : "FAIL");
        if (!ok) std::printf("  (expected %llu)", static_cast<unsigned long long>(c.expected));
        const double seconds = static_cast<double>(stop - start) / 1e9;
        total_seconds += seconds;
        total_nodes += count;
        // The rate is guarded against a zero elapsed time; 1,134,888 nodes in 0.05 s would print
        // 22.7 Mnps.
        std::printf("   %6.2fs  %5.1f Mnps\n", seconds, seconds > 0 ? static_cast<double>(count) / seconds / 1e6 : 0.0);
    }
    std::printf("\nperft: %d passed, %d failed   %llu nodes in %.2fs (%.1f Mnps)\n", passed, failed,
                static_cast<unsigned long long>(total_nodes), total_seconds,
                total_seconds > 0 ? static_cast<double>(total_nodes) / total_seconds / 1e6 : 0.0);
    // Returned by main as the process exit status: 0 only when every case passed.
    return failed != 0 ? 1 : 0;
}

void run_perft_divide(int depth, const std::string& fen) {
    // A larger depth throws invalid_argument, which main reports on stderr with exit status 2; a
    // FEN that set_fen rejects below ends the same way.
    if (depth > MAX_DIVIDE_DEPTH)
        throw std::invalid_argument("perft: depth " + std::to_string(depth) + " is above the limit of " +
                                    std::to_string(MAX_DIVIDE_DEPTH));
    Position pos;
    pos.set_fen(fen);
    ScoredMove list[MAX_MOVES];
    // The generated list is filtered with is_legal below, so only legal root moves are counted or
    // printed.
    ScoredMove* const end = generate_moves(pos, list);
    uint64_t total = 0;
    for (ScoredMove* m = list; m != end; ++m) {
        if (!pos.is_legal(m->move)) continue;
        // At depth 1 a legal root move is a single leaf, so it is counted without being played.
        uint64_t count = 1;
        if (depth > 1) {
            // make_move and unmake_move pair up so the board is back at the root before the next
            // move is tried.
            pos.make_move(m->move);
            count = perft(pos, depth - 1);
            pos.unmake_move(m->move);
        }
        std::printf("%s: %llu\n", move_to_uci(m->move).c_str(), static_cast<unsigned long long>(count));
        total += count;
    }
    // The total is the sum of the per-move lines printed above.
    std::printf("\ntotal: %llu\n", static_cast<unsigned long long>(total));
}
