// Plain passed-pawn bonus by rank.
#include "passed_pawn_bonus.h"

#include "bitboard.h"
#include "tables.h"

const int32_t passed_bonus[2][8] = {
    {0, 15, 20, 25, 65, 170, 270, 0},
    {0, 270, 170, 65, 25, 20, 15, 0},
};

namespace {

// Pawns on the first or last rank (which FEN input allows) earn nothing and are
// left out of every rank-indexed lookup.
constexpr Bitboard PAWN_RANKS = ~(RANK_1_BB | RANK_8_BB);

int32_t passed_pawn_bonus(const Position& pos, Color c) {
    Bitboard pawns = pos.by_type[PAWN] & pos.by_color[c] & PAWN_RANKS;
    int32_t bonus = 0;
    while (pawns) {
        const Square s = pop_lsb(pawns);
        if (is_passed_pawn(pos, c, s)) bonus += passed_bonus[c][rank_of(s)];
    }
    return bonus;
}

}  // namespace

bool is_passed_pawn(const Position& pos, Color c, Square sq) {
    const Bitboard enemy_pawns = pos.by_type[PAWN] & pos.by_color[c ^ 1];
    return (adjacent_files[file_of(sq)] & forward_ranks[c][rank_of(sq)] & enemy_pawns) == 0;
}

int32_t passed_pawn_bonus_white(const Position& pos) { return passed_pawn_bonus(pos, WHITE); }
int32_t passed_pawn_bonus_black(const Position& pos) { return passed_pawn_bonus(pos, BLACK); }
