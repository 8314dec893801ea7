// "go": read the limits, turn them into a time or depth budget, start the search thread.
#include <algorithm>
#include <cstdint>
#include <string>
#include <system_error>

#include "engine.h"

GoParams parse_go_params(std::istream& words) {
    GoParams params;
    std::string word;
    while (words >> word) {
        int32_t* field = nullptr;
        if (word == "depth") field = &params.depth;
        else if (word == "movetime") field = &params.movetime;
        else if (word == "wtime") field = &params.wtime;
        else if (word == "btime") field = &params.btime;
        else if (word == "winc") field = &params.winc;
        else if (word == "binc") field = &params.binc;
        else if (word == "movestogo") field = &params.movestogo;
        else if (word == "infinite" || word == "ponder") params.no_book = true;
        if (field == nullptr) continue;
        // Stream extraction: a non-number gives 0, an overflow the nearest limit,
        // no word at all leaves the field; each of these ends the reading.
        if (!(words >> *field)) break;
    }
    return params;
}

SearchLimits compute_search_limits(const GoParams& params, Color side_to_move,
                                   int32_t move_overhead_ms) {
    SearchLimits limits;
    if (params.depth > 0) {
        limits.depth = std::min(params.depth, MAX_DEPTH);
        return limits;
    }
    if (params.movetime > 0) {
        int32_t margin = params.movetime >= 20 ? params.movetime / 10 : 1;
        margin = std::min(margin, move_overhead_ms);
        const int64_t t = int64_t{params.movetime} - margin;
        limits.time_ms = t <= 0 ? 1 : static_cast<int32_t>(t);
        return limits;
    }
    if (params.no_book || (params.wtime == 0 && params.btime == 0)) {
        limits.infinite = true;
        return limits;
    }
    const int32_t time = side_to_move == WHITE ? params.wtime : params.btime;
    const int32_t inc = side_to_move == WHITE ? params.winc : params.binc;
    if (time <= 0) {
        limits.time_ms = FALLBACK_TIME_MS;
        return limits;
    }
    const int32_t moves_to_go = params.movestogo > 0 ? params.movestogo : DEFAULT_MOVES_TO_GO;
    const double share = std::min(time * 0.9, static_cast<double>(time) / moves_to_go + inc * 0.75);
    const double t = std::max(MIN_SEARCH_TIME_MS, share - move_overhead_ms);
    // t is at most 0.9 of a 32-bit clock, so it fits.
    limits.time_ms = static_cast<int32_t>(t);
    return limits;
}

void Engine::go(std::istream& words) {
    stop_search();  // also clears the stop request

    const GoParams params = parse_go_params(words);
    const SearchLimits limits = compute_search_limits(params, pos.side_to_move, move_overhead_ms);

    search_finished_.store(false);
    try {
        search_thread = std::thread(&Engine::go_worker, this, limits, params.no_book);
    } catch (const std::system_error&) {
        // Without a thread there is no search; still answer this "go" exactly once.
        search_finished_.store(true);
        send_line("info string cannot start the search thread");
        send_line("bestmove " + move_to_uci(first_legal_move(pos)));
    }
}
