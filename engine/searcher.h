#pragma once
// The search state of brelvin and the records a search takes and hands back.
#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

#include "move_ordering.h"
#include "position.h"
#include "transposition_table.h"
#include "types.h"

// Score scale and limits shared by the searches (centipawns, side to move's view).
constexpr int32_t SCORE_INFINITE = 100000;
constexpr int32_t SCORE_MATE = 90000;              // mated at ply p scores p - SCORE_MATE
constexpr int32_t MATE_THRESHOLD = 89899;          // |score| above this is a mate within 100 plies
constexpr int32_t TT_MATE_THRESHOLD = 89871;       // beyond this, table scores are node-relative
constexpr int32_t MATE_DISPLAY_THRESHOLD = 89000;  // "info" prints mate form above this
constexpr int32_t FIFTY_MOVE_PLIES = 150;  // rule50 at or above this scores a draw
constexpr int32_t MAX_PLY = 128;
constexpr int32_t MAX_DEPTH = 64;
constexpr int32_t MAX_MULTIPV = 218;
constexpr int32_t ASPIRATION_WINDOW = 50;
constexpr uint64_t TIME_CHECK_INTERVAL = 1024;
constexpr int32_t QSEARCH_DEPTH = 6;

// Deepest ply a search can reach: the main search stops at MAX_PLY - 1 and the
// quiescence search adds at most QSEARCH_DEPTH plies below a node at MAX_PLY - 2.
// The position's state stack must hold the game line plus this many moves.
constexpr int32_t MAX_SEARCH_PLY = MAX_PLY - 2 + QSEARCH_DEPTH;

struct SearchLimits {
    int32_t depth = 0;     // 1..64 is the deepest iteration; anything else means 64
    int32_t time_ms = 0;   // hard limit from the start of the search; <= 0 means none
    bool infinite = false;
};

struct PvLine {
    int32_t score = 0;
    std::vector<Move> pv;
};

struct SearchResult {
    Move best_move = MOVE_NONE;
    Move ponder_move = MOVE_NONE;
    int32_t score = 0;
    int32_t depth = 0;
    uint64_t nodes = 0;
    uint64_t qnodes = 0;
    double time_ms = 0;
    std::vector<Move> pv;
    std::vector<PvLine> lines;  // best score first
};

struct SearchInfo {
    int32_t depth = 0;
    int32_t seldepth = 0;
    int32_t score = 0;
    int32_t multipv = 1;
    uint64_t nodes = 0;
    uint64_t nps = 0;
    double time_ms = 0;
    int32_t hashfull = 0;
    std::vector<Move> pv;
};

using InfoCallback = std::function<void(const SearchInfo&)>;

struct MoveLoop;

class Searcher {
public:
    // Pruning switches (UCI options PruneRFP ... PruneIIR), read as the search goes.
    bool prune_rfp = true;
    bool prune_razor = true;
    bool prune_null = true;
    bool prune_futility = true;
    bool prune_lmr = true;
    bool prune_lmp = true;
    bool prune_iir = true;

    TranspositionTable tt;  // sized by the owner

    Move killers[MAX_PLY][2] = {};        // [ply][0] newest
    int32_t history[2][64][64] = {};      // [side][from][to], never negative
    Move countermoves[64][64] = {};       // [from][to] of the opponent's last move
    Move pv_table[MAX_PLY][MAX_PLY] = {}; // triangular, absolute ply indices
    int32_t pv_length[MAX_PLY] = {};

    bool prune_on_full_eval = false;
    int32_t multi_pv = 1;                 // 1..MAX_MULTIPV
    Move excluded_root_moves[MAX_MULTIPV] = {};
    int32_t excluded_count = 0;

    uint64_t nodes = 0;
    uint64_t qnodes = 0;
    int32_t seldepth = 0;

    const std::atomic<bool>* stop_flag = nullptr;
    bool stopped = false;                 // latched until the next search starts
    int64_t start_ms = 0;
    int32_t time_limit_ms = 0;
    uint64_t next_time_check = 0;

    // Entry point of every search: deepens from depth 1, reports each completed depth.
    SearchResult iterative_deepening(Position& pos, const SearchLimits& limits,
                                     const std::atomic<bool>* stop_flag,
                                     const InfoCallback& on_info);
    // One MultiPV line of one iteration at the root (ply 0); fail-soft.
    int32_t search_root(Position& pos, int32_t depth, int32_t alpha, int32_t beta);
    // Principal-variation search below the root; fail-soft.
    int32_t search(Position& pos, int32_t depth, int32_t alpha, int32_t beta, int32_t ply);
    // Quiescence search at the horizon; fail-hard.
    int32_t qsearch(Position& pos, int32_t alpha, int32_t beta, int32_t ply, int32_t qdepth,
                    int32_t eval_hint, bool have_eval);
    // Scores and stably sorts a move list for the main and root searches.
    void score_moves(const Position& pos, MoveRange list, Move tt_move, int32_t ply) const;

    // Polled at every node: external stop flag, then the clock every 1024 nodes.
    bool should_stop() {
        if (stopped) return true;
        if (stop_flag != nullptr && stop_flag->load()) {
            stopped = true;
            return true;
        }
        return time_limit_ms > 0 && nodes >= next_time_check && clock_says_stop();
    }
    // Forgets the table, the pawn cache, killers, history and countermoves.
    void clear();

private:
    // Upper bound of every history counter while a root search runs, else
    // HISTORY_BOUND_UNKNOWN. Below the transposition-table move's ordering score it
    // guarantees that this move comes first, so it can be searched before the node
    // generates its other moves.
    static constexpr int32_t HISTORY_BOUND_UNKNOWN = INT32_MAX;
    int32_t history_bound = HISTORY_BOUND_UNKNOWN;

    // Reads the clock (due every 1024 nodes); latches the stop when time is up.
    bool clock_says_stop();
    // The killers of ply and the countermove of the position's last move.
    QuietMemory quiet_memory(const Position& pos, int32_t ply) const;
    // The ordering scores of Searcher::score_moves, without the sort.
    void score_list(const Position& pos, MoveRange list, Move tt_move, const QuietMemory& memory) const;
    // One move of a node's move loop: pruning, make, search, unmake, the line of
    // this ply and the cutoff memory. False when the loop must end (stop or cutoff).
    bool search_move(Position& pos, MoveLoop& loop, Move m);
    // The root's move loop over a scored list, best first; returns the best score
    // (-SCORE_INFINITE when no move was searched) and sets best_move.
    int32_t search_moves(Position& pos, MoveRange list, int32_t depth, int32_t alpha,
                         int32_t beta, bool in_check, Move& best_move);
    // Records a cutoff by a non-capture: killers, history (saturating), countermove.
    void update_quiet_cutoff(const Position& pos, Move m, int32_t depth, int32_t ply);
    // Writes the node's table entry (mate scores made relative to the node).
    void store_entry(uint64_t key, int32_t best, Move best_move, int32_t depth,
                     int32_t entry_alpha, int32_t beta, int32_t ply);
};

// Monotonic clock in whole milliseconds.
int64_t now_ms();
