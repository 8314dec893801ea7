// Iterative deepening with MultiPV and an aspiration window for the first line.
#include <algorithm>
#include <cstdlib>

#include "movegen.h"
#include "searcher.h"

// Resets the search's counters and clock first. With no legal move the result keeps its defaults;
// with one legal move that move is returned unsearched at depth 0 with score 0.
SearchResult Searcher::iterative_deepening(Position& pos, const SearchLimits& limits,
                                           const std::atomic<bool>* flag,
                                           const InfoCallback& on_info) {
    stopped = false;
    stop_flag = flag;
    seldepth = 0;
    nodes = 0;
    qnodes = 0;
    start_ms = now_ms();
    time_limit_ms = limits.time_ms;
    next_time_check = TIME_CHECK_INTERVAL;
    std::fill(std::begin(pv_length), std::end(pv_length), 0);
    auto elapsed_ms = [this]() { return static_cast<double>(now_ms() - start_ms); };

    SearchResult result;

    ScoredMove moves[MAX_MOVES];
    const int32_t legal =
        static_cast<int32_t>(keep_legal(pos, moves, generate_moves(pos, moves)) - moves);
    if (legal == 0) return result;

    if (legal == 1) {
        // Nothing to choose: answer without searching.
        const Move only = moves[0].move;
        result.best_move = only;
        result.nodes = 1;
        result.pv = {only};
        result.lines = {PvLine{0, {only}}};
        result.time_ms = elapsed_ms();
        if (on_info) {
            SearchInfo info;
            info.depth = 0;
            info.seldepth = 0;
            info.score = 0;
            info.multipv = 1;
            info.nodes = 1;
            info.nps = 0;
            info.time_ms = result.time_ms;
            info.hashfull = tt.hashfull();
            info.pv = {only};
            on_info(info);
        }
        return result;
    }

    // A depth below 1 or above MAX_DEPTH means no depth limit.
    const int32_t max_depth = (limits.depth >= 1 && limits.depth <= MAX_DEPTH) ? limits.depth : MAX_DEPTH;
    // multi_pv is clamped to 1..MAX_MULTIPV and then to the legal count: multi_pv 5 with 3 legal
    // moves searches 3 lines.
    const int32_t line_count = std::min(legal, std::clamp(multi_pv, 1, MAX_MULTIPV));
    // -SCORE_INFINITE marks that no depth has completed yet, which keeps the aspiration window
    // off.
    int32_t prev_score = -SCORE_INFINITE;
    std::vector<PvLine> lines;
    lines.reserve(static_cast<size_t>(line_count));

    for (int32_t d = 1; d <= max_depth; ++d) {
        if (should_stop()) break;
        // Applies only once a real best move exists: a mate score ends the deepening, and so does
        // using more than 60% of a positive time limit, e.g. 601 ms of 1000.
        if (d >= 2) {
            if (is_real_move(result.best_move)) {
                if (std::abs(prev_score) > MATE_THRESHOLD) break;
                if (time_limit_ms > 0 && elapsed_ms() > 0.6 * time_limit_ms) break;
            }
            // From depth 2 on, every history value is halved before the next depth, so older
            // counts weigh less.
            for (auto& side : history)
                for (auto& from : side)
                    for (int32_t& h : from) h /= 2;
        }

        seldepth = 0;
        excluded_count = 0;
        // The window is used from depth 4 on and only for the first line. A score at or outside
        // either bound is searched again with the full window unless a stop came.
        const bool aspiration = d >= 4 && prev_score != -SCORE_INFINITE;
        lines.clear();

        for (int32_t k = 0; k < line_count; ++k) {
            if (should_stop()) break;
            int32_t s;
            if (k == 0 && aspiration) {
                const int32_t lo = prev_score - ASPIRATION_WINDOW;
                const int32_t hi = prev_score + ASPIRATION_WINDOW;
                s = search_root(pos, d, lo, hi);
                if (!should_stop() && (s <= lo || s >= hi))
                    s = search_root(pos, d, -SCORE_INFINITE, SCORE_INFINITE);
            } else {
                s = search_root(pos, d, -SCORE_INFINITE, SCORE_INFINITE);
            }
            // When search_root gives no principal line, this depth takes no more lines; the lines
            // found so far are kept.
            if (pv_length[0] == 0) break;
            lines.push_back(PvLine{s, std::vector<Move>(pv_table[0], pv_table[0] + pv_length[0])});
            // Each line's first move goes into excluded_root_moves, and the count is reset before
            // and after each depth.
            if (excluded_count < MAX_MULTIPV) excluded_root_moves[excluded_count++] = pv_table[0][0];
        }
        excluded_count = 0;
        if (lines.empty()) continue;

        // Sorted best first. The sort is stable, so lines with equal scores stay in search order,
        // and lines[0] may not be the first line searched.
        std::stable_sort(lines.begin(), lines.end(),
                         [](const PvLine& a, const PvLine& b) { return a.score > b.score; });

        // A depth interrupted by a stop is dropped unless it is all we have.
        if (should_stop() && is_real_move(result.best_move)) continue;

        result.depth = d;
        result.best_move = lines[0].pv[0];
        result.score = lines[0].score;
        prev_score = result.score;
        result.pv = lines[0].pv;
        // The ponder move is the second move of the best line, or MOVE_NONE when that line has
        // only one move.
        result.ponder_move = lines[0].pv.size() >= 2 ? lines[0].pv[1] : MOVE_NONE;
        result.lines = lines;

        if (on_info && !should_stop()) {
            const double t = elapsed_ms();
            // Elapsed time is floored at 1 ms so the nodes-per-second division never divides by
            // zero.
            const double secs = std::max(0.001, t / 1000.0);
            for (size_t i = 0; i < lines.size(); ++i) {
                SearchInfo info;
                info.depth = d;
                info.seldepth = std::max(seldepth, d);
                info.score = lines[i].score;
                info.multipv = static_cast<int32_t>(i) + 1;
                info.nodes = nodes;
                info.nps = static_cast<uint64_t>(static_cast<double>(nodes) / secs);
                info.time_ms = t;
                info.hashfull = tt.hashfull();
                info.pv = lines[i].pv;
                on_info(info);
            }
        }
    }

    // Totals are filled in after the loop, so they also count the nodes of a depth dropped by a
    // stop.
    result.nodes = nodes;
    result.qnodes = qnodes;
    result.time_ms = elapsed_ms();
    return result;
}
