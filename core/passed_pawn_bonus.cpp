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

// Squares from which a pawn of c is not passed: everything behind an enemy pawn
// (from c's side: below it for White, above it for Black) on its file and the
// neighbouring files.
Bitboard unpassed_squares(const Position& pos, Color c) {
    const Bitboard enemy = pos.by_type[PAWN] & pos.by_color[c ^ 1];
    Bitboard span = c == WHITE ? enemy >> 8 : enemy << 8;
    if (c == WHITE) {
        span |= span >> 8;
        span |= span >> 16;
        span |= span >> 32;
    } else {
        span |= span << 8;
        span |= span << 16;
        span |= span << 32;
    }
    return span | ((span << 1) & ~FILE_A_BB) | ((span >> 1) & ~FILE_H_BB);
}

int32_t passed_pawn_bonus(const Position& pos, Color c) {
    Bitboard passed = passed_pawns(pos, c) & PAWN_RANKS;
    int32_t bonus = 0;
    while (passed) bonus += passed_bonus[c][rank_of(pop_lsb(passed))];
    return bonus;
}

}  // namespace

Bitboard passed_pawns(const Position& pos, Color c) {
    return pos.by_type[PAWN] & pos.by_color[c] & ~unpassed_squares(pos, c);
}

bool is_passed_pawn(const Position& pos, Color c, Square sq) {
    const Bitboard enemy_pawns = pos.by_type[PAWN] & pos.by_color[c ^ 1];
    return (adjacent_files[file_of(sq)] & forward_ranks[c][rank_of(sq)] & enemy_pawns) == 0;
}

int32_t passed_pawn_bonus_white(const Position& pos) { return passed_pawn_bonus(pos, WHITE); }
int32_t passed_pawn_bonus_black(const Position& pos) { return passed_pawn_bonus(pos, BLACK); }
