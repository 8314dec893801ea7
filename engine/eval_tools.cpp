// "evalbatch" (nine evaluation figures per FEN line of standard input, every switch
// off) and "eval" (every evaluation term of one position, one labelled line each).
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <stdexcept>
#include <string>

#include "draw_multiplier.h"
#include "endgame.h"
#include "eval_extras.h"
#include "eval_types.h"
#include "evaluate.h"
#include "modes.h"
#include "pawn_cache.h"
#include "position.h"

namespace {

// Sets each switch listed in EVAL_FLAG_FIELDS to on through its member pointer; a field of
// EvalFlags not in that list keeps its default value.
EvalFlags flags_all(bool on) {
    EvalFlags f;
    for (auto field : EVAL_FLAG_FIELDS) f.*field = on;
    return f;
}

// The fast evaluation plus the knowledge sum seen from the side to move.
int32_t evaluate_leaf(int32_t fast, int32_t knowledge, Color side_to_move) {
    // Knowledge is added with White to move and subtracted with Black to move, so it is taken as
    // White-positive while fast is used as given: fast 40 and knowledge 15 give 55 with White to
    // move and 25 with Black to move.
    return side_to_move == WHITE ? fast + knowledge : fast - knowledge;
}

}  // namespace

// Leaves eval_flags all off when it returns. The pawn cache is cleared first so that entries
// filled under other switches are not read back. One Position is reused for every line.
void run_evalbatch() {
    eval_flags = flags_all(false);
    clear_pawn_cache();
    Position pos;

    std::string line;
    // Reads until the end of standard input or a read error; a line holding only a carriage return
    // counts as blank and prints nothing.
    while (std::getline(std::cin, line)) {
        // Input is text: a carriage return before the line end is not part of the line.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        try {
            // A FEN the reader rejects prints ERROR in place of the nine figures, so each
            // non-empty input line still gets exactly one output line.
            pos.set_fen(line);
        } catch (const std::invalid_argument&) {
            std::printf("ERROR\n");
            continue;
        }
        const int32_t fast = evaluate_fast(pos.side_to_move, *pos.st);
        const int32_t knowledge = knowledge_term(pos);
        // Tab-separated columns: fast, White and Black king danger, White and Black passed-pawn
        // bonus, White and Black development, knowledge, then the leaf score.
        std::printf("%d\t%d\t%d\t%d\t%d\t%d\t%d\t%d\t%d\n", fast, king_danger_white(pos),
                    king_danger_black(pos), passed_pawn_bonus_white(pos),
                    passed_pawn_bonus_black(pos), development_score_white(pos),
                    development_score_black(pos), knowledge,
                    evaluate_leaf(fast, knowledge, pos.side_to_move));
    }
    std::fflush(stdout);
}

// Prints in two parts. The first block and the closing knowledge and leaf lines use the caller's
// eval_flags, while the middle block runs with every switch on.
void print_eval(const std::string& fen) {
    Position pos;
    pos.set_fen(fen);  // a malformed FEN propagates to the entry point
    const PlyState& st = *pos.st;

    // The FEN is printed back from the board, so it shows how the input was read rather than
    // repeating the input text.
    std::printf("fen           %s\n", pos.to_fen().c_str());
    std::printf("mat           %d\n", st.mat);
    std::printf("pst_mg        %d\n", st.pst_mg);
    std::printf("pst_eg        %d\n", st.pst_eg);
    std::printf("ph_mat        %d\n", st.ph_mat);
    std::printf("evaluate_fast %d\n", evaluate_fast(pos.side_to_move, st));
    std::printf("insufficient  %s\n", is_insufficient_material(pos) ? "true" : "false");
    std::printf("kd_white      %d\n", king_danger_white(pos));
    std::printf("kd_black      %d\n", king_danger_black(pos));
    std::printf("pp_white      %d\n", passed_pawn_bonus_white(pos));
    std::printf("pp_black      %d\n", passed_pawn_bonus_black(pos));
    std::printf("dev_white     %d\n", development_score_white(pos));
    std::printf("dev_black     %d\n", development_score_black(pos));

    // Saved so that the caller's switches come back once the all-on block is printed.
    const EvalFlags saved = eval_flags;
    eval_flags = flags_all(true);

    std::printf("doubled    W/B %d / %d\n", doubled_pawns(pos, WHITE), doubled_pawns(pos, BLACK));
    std::printf("isolated   W/B %d / %d\n", isolated_pawns(pos, WHITE), isolated_pawns(pos, BLACK));
    std::printf("backward   W/B %d / %d\n", backward_pawns_white(pos), backward_pawns_black(pos));
    std::printf("outposts   W/B %d / %d\n", outposts_white(pos), outposts_black(pos));
    std::printf("rooks      W/B %d / %d\n", rook_placement(pos, WHITE), rook_placement(pos, BLACK));
    std::printf("bishoppair W/B %d / %d\n", bishop_pair(pos, WHITE), bishop_pair(pos, BLACK));
    std::printf("minorcentr W/B %d / %d\n", minor_center(pos, WHITE), minor_center(pos, BLACK));
    std::printf("kingpasser     %d\n", king_passer(pos));

    const ScorePair mob_w = mobility(pos, WHITE);
    const ScorePair mob_b = mobility(pos, BLACK);
    const ScorePair ks_w = king_safety(pos, WHITE);
    const ScorePair ks_b = king_safety(pos, BLACK);
    std::printf("mobility   W/B %d,%d / %d,%d\n", mob_w.mg, mob_w.eg, mob_b.mg, mob_b.eg);
    std::printf("kingsafety W/B %d / %d\n", ks_w.mg, ks_b.mg);
    const ScorePair ka_w = king_attack(pos, WHITE);
    const ScorePair ka_b = king_attack(pos, BLACK);
    std::printf("kingattack W/B %d / %d\n", ka_w.mg, ka_b.mg);

    {
        // Copy the fields at once: a later probe may reuse the slot.
        const PawnEntry entry = probe_pawn_cache(pos);
        std::printf("pawnstruct2    %d,%d\n", entry.pawnstruct2.mg, entry.pawnstruct2.eg);
        std::printf("passedfiles W/B 0x%02x / 0x%02x\n", static_cast<unsigned>(entry.passedfiles[WHITE]),
                    static_cast<unsigned>(entry.passedfiles[BLACK]));
        std::printf("backrank   W/B %d / %d   singlefile W/B %d / %d\n",
                    static_cast<int>(entry.backrank[WHITE]), static_cast<int>(entry.backrank[BLACK]),
                    entry.singlefile[WHITE], entry.singlefile[BLACK]);
    }

    const ScorePair p2_w = passers2(pos, WHITE);
    const ScorePair p2_b = passers2(pos, BLACK);
    const ScorePair rq_w = rook_queen(pos, WHITE);
    const ScorePair rq_b = rook_queen(pos, BLACK);
    std::printf("passers2   W/B %d,%d / %d,%d\n", p2_w.mg, p2_w.eg, p2_b.mg, p2_b.eg);
    std::printf("rookqueen  W/B %d,%d / %d,%d\n", rq_w.mg, rq_w.eg, rq_b.mg, rq_b.eg);

    uint32_t scale[2];
    // Fills one scale per colour, and the printout shows each as a fraction of 16.
    draw_multiplier(pos, scale);
    std::printf("drawmul    W/B %u/16 / %u/16\n", scale[WHITE], scale[BLACK]);
    std::printf("extras total   %d\n", eval_extras(pos));

    // Entries filled with every switch on must not outlive this printout.
    eval_flags = saved;
    clear_pawn_cache();

    // Computed after the restore, so knowledge and the leaf score reflect the caller's switches,
    // not the all-on set used above.
    const int32_t fast = evaluate_fast(pos.side_to_move, st);
    const int32_t knowledge = knowledge_term(pos);
    std::printf("knowledge     %d\n", knowledge);
    std::printf("evaluate_leaf %d\n", evaluate_leaf(fast, knowledge, pos.side_to_move));
    std::fflush(stdout);
}
