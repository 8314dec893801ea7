// The fast and the full static evaluation, and the knowledge sum of the tools.
#include "evaluate.h"

#include "draw_multiplier.h"
#include "eval_extras.h"

int32_t evaluate_fast(Color side, const PlyState& st) {
    const int32_t v = blend(st.pst_mg, st.pst_eg, phase_weight(st.ph_mat)) + st.mat;
    return side == WHITE ? v : -v;
}

int32_t evaluate(const Position& pos) {
    const EvalFlags& flags = eval_flags;
    const bool white_to_move = pos.side_to_move == WHITE;
    const int32_t fast = evaluate_fast(pos.side_to_move, *pos.st);

    // White's point of view from here on. With passers2 on, eval_extras would take
    // the plain passed-pawn bonus back out, so neither side of that is computed.
    int32_t k = flags.passers2 ? 0 : passed_pawn_bonus_white(pos) - passed_pawn_bonus_black(pos);
    if (!flags.no_development) k += development_score_white(pos) - development_score_black(pos);
    // The quadratic king danger is only a fallback for the king-safety terms.
    if (!(flags.king_safety || flags.king_attack || flags.king_shelter))
        k -= king_danger_term(king_danger_white(pos), king_danger_black(pos));
    // One pawn-cache probe at most serves every term that reads the entry.
    PawnEntryRef entry(pos);
    k += eval_extras_terms(pos, entry);

    if (!flags.drawmul) return white_to_move ? fast + k : fast - k;

    int32_t total = (white_to_move ? fast : -fast) + k;
    uint32_t scale[2];
    draw_multiplier(pos, scale, entry);
    // Signed products and divisions, truncating toward zero.
    if (total > 0)
        total = total * static_cast<int32_t>(scale[WHITE]) / 16;
    else if (total < 0)
        total = total * static_cast<int32_t>(scale[BLACK]) / 16;
    return white_to_move ? total : -total;
}

int32_t knowledge_term(const Position& pos) {
    return (passed_pawn_bonus_white(pos) - passed_pawn_bonus_black(pos))
         - king_danger_term(king_danger_white(pos), king_danger_black(pos))
         + (development_score_white(pos) - development_score_black(pos))
         + eval_extras(pos);
}
