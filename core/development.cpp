// Development: minors still at home, an early queen, and the king's castling state.
#include "development.h"

#include "bitboard.h"

namespace {

// Each own knight or bishop still on the home rank costs 12. A queen away from d1 or d8 while a
// minor stays home replaces that base score instead of adding to it: with n = 2 the score goes
// from -24 to -114, and to -174 when the queen is also in the enemy half.
int32_t development_score(const Position& pos, Color c) {
    const Bitboard own = pos.by_color[c];
    const Bitboard home_rank = c == WHITE ? RANK_1_BB : RANK_8_BB;
    const Bitboard minors = (pos.by_type[KNIGHT] | pos.by_type[BISHOP]) & own;
    const int n = popcount(minors & home_rank);
    // Too few minors to speak of development, and none left at home.
    if (popcount(minors) < 2 && n == 0) return 0;

    int32_t score = -12 * n;

    const Bitboard queens = pos.by_type[QUEEN] & own;
    if (queens && n >= 1) {
        const Square q = lsb(queens);
        const Square queen_home = c == WHITE ? SQ_D1 : SQ_D8;
        if (q != queen_home) {
            // For three or more minors at home, 3 gives -36 - 150 = -186.
            if (n == 1)
                score = -52;
            else if (n == 2)
                score = -114;
            else
                score = -12 * n - 150;
            // Squares 32 to 63 are ranks 5 to 8, the enemy half for White. Squares 0 to 31 are the
            // enemy half for Black.
            const bool in_enemy_half = c == WHITE ? q >= 32 : q <= 31;
            if (n >= 2 && in_enemy_half) score -= 60;
        }
    }

    const Bitboard kings = pos.by_type[KING] & own;
    if (!kings) return score;
    const Square ks = lsb(kings);
    if (!(home_rank & square_bb(ks))) return score;
    const int kf = file_of(ks);
    // A king on file c or g of its home rank counts as castled whatever the rights are. A king on
    // the e-square loses 20 for missing short rights and 10 for missing long rights. Any other
    // home square scores nothing.
    if (kf == 2 || kf == 6) return score + 25;
    if (ks == (c == WHITE ? SQ_E1 : SQ_E8)) {
        const uint32_t rights = pos.st->castling_rights;
        if (!(rights & (c == WHITE ? WHITE_OO : BLACK_OO))) score -= 20;
        if (!(rights & (c == WHITE ? WHITE_OOO : BLACK_OOO))) score -= 10;
    }
    return score;
}

}  // namespace

int32_t development_score_white(const Position& pos) { return development_score(pos, WHITE); }
int32_t development_score_black(const Position& pos) { return development_score(pos, BLACK); }
