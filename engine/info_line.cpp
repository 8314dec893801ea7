// The "info depth ..." line that the search reports after each completed depth.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine.h"

// Widened to 64 bits so the absolute value of the most negative score cannot overflow. Within
// ±SCORE_MATE and past the display threshold, SCORE_MATE - a plies become (plies + 1) / 2 moves:
// SCORE_MATE - 1 gives 1 and SCORE_MATE - 3 gives 2. Any other value prints as centipawns.
std::string uci_score_text(int32_t score) {
    const int64_t s = score;
    const int64_t a = std::llabs(s);
    if (a > MATE_DISPLAY_THRESHOLD && s >= -SCORE_MATE && s <= SCORE_MATE) {
        const int64_t moves = (SCORE_MATE + 1 - a) >> 1;
        return "mate " + std::to_string(s < 0 ? -moves : moves);
    }
    return "cp " + std::to_string(s);
}

void print_info_line(const SearchInfo& info) {
    // Truncated toward zero; a value no 64-bit integer can hold is shown as 0.
    int64_t time_ms = 0;
    if (std::isfinite(info.time_ms) && std::fabs(info.time_ms) < 9.0e18)
        time_ms = static_cast<int64_t>(info.time_ms);

    std::string line = "info depth " + std::to_string(info.depth);
    line += " seldepth " + std::to_string(info.seldepth);
    line += " multipv " + std::to_string(info.multipv);
    line += " score " + uci_score_text(info.score);
    line += " nodes " + std::to_string(info.nodes);
    line += " nps " + std::to_string(info.nps);
    line += " hashfull " + std::to_string(info.hashfull);
    line += " time " + std::to_string(time_ms);
    line += " pv";
    for (const Move m : info.pv) {
        line += ' ';
        line += move_to_uci(m);
    }
    // With an empty line the text still ends in "pv " with one trailing space.
    if (info.pv.empty()) line += ' ';
    send_line(line);
}
