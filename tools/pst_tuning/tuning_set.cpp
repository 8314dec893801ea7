// Reading self-play positions, the quiet filter and the per-position features.
#include "tuning_set.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "draw_multiplier.h"
#include "evaluate.h"
#include "movegen.h"
#include "pawn_cache.h"
#include "position.h"
#include "pst.h"
#include "see.h"

namespace {

// Strips spaces, tabs, CR and LF from both ends, so padded fields and CRLF lines parse; an
// all-whitespace field becomes empty.
std::string trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return "";
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// A position is noisy when the side to move can win material at once or promote:
// its static value is then not what the game's outcome grew from.
bool has_tactical_move(Position& pos) {
    // generate_moves can yield moves that is_legal rejects, so each move is checked first; any
    // legal promotion counts, but a capture (including en passant) counts only when SEE is
    // strictly positive, so even trades stay quiet.
    ScoredMove list[MAX_MOVES];
    const ScoredMove* end = generate_moves(pos, list);
    for (const ScoredMove* sm = list; sm != end; ++sm) {
        const Move m = sm->move;
        if (!pos.is_legal(m)) continue;
        if (move_kind(m) == MOVE_PROMOTION) return true;
        const bool capture = pos.board[move_to(m)] != 0 || move_kind(m) == MOVE_EN_PASSANT;
        if (capture && static_exchange_eval(pos, m) > 0) return true;
    }
    return false;
}

// Black squares are mirrored with s ^ 56, so a White knight on b1 (1) and a Black knight on b8 (57
// ^ 56 = 1) cancel to count 0 and produce no feature; only nonzero entries are appended.
void add_features(const Position& pos, TuningSet& set, TrainingPosition& tp) {
    int8_t counts[ENTRY_COUNT] = {};
    for (Square s = 0; s < 64; ++s) {
        const Piece p = pos.board[s];
        if (p == 0) continue;
        if (color_of(p) == WHITE)
            ++counts[type_of(p) * 64 + s];
        else
            --counts[type_of(p) * 64 + (s ^ 56)];
    }
    // The position's features are a contiguous slice of the shared set.features, found through
    // first_feature and feature_count.
    tp.first_feature = static_cast<uint32_t>(set.features.size());
    for (int e = 0; e < ENTRY_COUNT; ++e)
        if (counts[e] != 0) set.features.push_back({static_cast<uint16_t>(e), counts[e]});
    tp.feature_count = static_cast<uint32_t>(set.features.size()) - tp.first_feature;
}

// Scales are sixteenths chosen by the sign of total, with truncation toward zero: total 80 with
// scale_white 8 gives 40, and total -5 with scale_black 3 gives -15/16 = 0.
int32_t scaled(int32_t total, uint32_t scale_white, uint32_t scale_black) {
    if (total > 0) return total * static_cast<int32_t>(scale_white) / 16;
    if (total < 0) return total * static_cast<int32_t>(scale_black) / 16;
    return 0;
}

}  // namespace

void load_tuning_positions(const std::string& path, TuningSet& set, LoadReport& report) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read " + path);
    Position pos;
    // evaluate reads the global eval_flags, which this loop switches, so the caller's switches are
    // kept and restored after each position and at the end.
    const EvalFlags saved = eval_flags;
    std::string line;
    long previous_ply = -1;
    ++set.games;  // each file starts a game
    while (std::getline(in, line)) {
        ++report.lines;
        std::vector<std::string> fields;
        std::stringstream split(line);
        for (std::string field; std::getline(split, field, '|');) fields.push_back(trim(field));
        if (fields.size() != 4) {
            ++report.malformed;
            continue;
        }
        char* end = nullptr;
        const double result = std::strtod(fields[1].c_str(), &end);
        // The *end test rejects trailing text, and only the three exact outcomes pass.
        if (*end != '\0' || !(result == 0.0 || result == 0.5 || result == 1.0)) {
            ++report.malformed;
            continue;
        }
        const long ply = std::strtol(fields[2].c_str(), &end, 10);
        // strtol on an empty field leaves end at the terminator, so emptiness is tested
        // separately.
        if (*end != '\0' || fields[2].empty()) {
            ++report.malformed;
            continue;
        }
        const long score = std::strtol(fields[3].c_str(), &end, 10);
        if (*end != '\0' || fields[3].empty()) {
            ++report.malformed;
            continue;
        }
        // Runs before the check, mate and tactical filters, so filtered lines still mark game
        // boundaries: plies 0, 1, 2, 0 give two games, numbered from zero via set.games - 1.
        if (ply <= previous_ply) ++set.games;
        previous_ply = ply;
        try {
            pos.set_fen(fields[0]);
        } catch (const std::invalid_argument&) {
            ++report.malformed;
            continue;
        }
        if (pos.in_check()) {
            ++report.in_check;
            continue;
        }
        if (std::labs(score) >= 20000) {
            ++report.mate_scores;
            continue;
        }
        if (has_tactical_move(pos)) {
            ++report.tactical;
            continue;
        }

        TrainingPosition tp{};
        tp.result = static_cast<float>(result);
        tp.game = set.games - 1;
        tp.phase = static_cast<float>(phase_weight(pos.st->ph_mat));

        // The knowledge remainder, read off the full evaluation without draw scaling.
        eval_flags = saved;
        // With draw scaling off, evaluate returns the raw sum; scaling is stored separately as
        // scale_white and scale_black.
        eval_flags.drawmul = false;
        clear_pawn_cache();
        const int32_t unscaled_stm = evaluate(pos);
        const int32_t unscaled = pos.side_to_move == WHITE ? unscaled_stm : -unscaled_stm;
        const int32_t fast = evaluate_fast(WHITE, *pos.st);
        // Removes the fast part and adds material back: unscaled 120, fast 90, mat 50 give rest
        // 80.
        tp.rest = unscaled - fast + pos.st->mat;
        uint32_t scale[2];
        draw_multiplier(pos, scale);
        tp.scale_white = static_cast<uint8_t>(scale[WHITE]);
        tp.scale_black = static_cast<uint8_t>(scale[BLACK]);
        eval_flags = saved;
        clear_pawn_cache();

        // Self-check: the linear model with the live tables gives evaluate() exactly.
        const int32_t model_pst = blend(pos.st->pst_mg, pos.st->pst_eg, phase_weight(pos.st->ph_mat));
        const int32_t model = scaled(model_pst + tp.rest, scale[WHITE], scale[BLACK]);
        const int32_t full = evaluate(pos);
        if (model != (pos.side_to_move == WHITE ? full : -full)) ++report.model_mismatches;

        add_features(pos, set, tp);
        set.positions.push_back(tp);
    }
    // Restores the caller's switches once every line is read.
    eval_flags = saved;
    clear_pawn_cache();
}
