// King danger: attackers of the king's neighbour squares plus missing shield pawns.
#include "king_danger.h"

#include <algorithm>

#include "bitboard.h"
#include "tables.h"

namespace {

constexpr int32_t ZONE_ATTACK_WEIGHT = 8;
constexpr int32_t MISSING_FRONT_PAWN = 12;
constexpr int32_t MISSING_FILE_PAWN = 10;

int32_t king_danger(const Position& pos, Color c) {
    const Color e = c ^ 1;
    const Bitboard kings = pos.by_type[KING] & pos.by_color[c];
    // A missing king stands on NO_SQUARE: empty zone, file 0, rank index 8.
    const Square k = kings ? lsb(kings) : NO_SQUARE;
    const int f = file_of(k);
    const int r = rank_of(k);

    int32_t danger = 0;

    Bitboard zone = king_zone[k];
    if (zone) {
        const Bitboard occ = pos.by_color[WHITE] | pos.by_color[BLACK];
        const Bitboard enemy = pos.by_color[e];
        const Bitboard pawns = pos.by_type[PAWN] & enemy;
        const Bitboard knights = pos.by_type[KNIGHT] & enemy;
        const Bitboard kings_e = pos.by_type[KING] & enemy;
        const Bitboard queens = pos.by_type[QUEEN];
        const Bitboard rook_likes = (pos.by_type[ROOK] | queens) & enemy;
        const Bitboard bishop_likes = (pos.by_type[BISHOP] | queens) & enemy;
        while (zone) {
            const Square z = pop_lsb(zone);
            // Enemy pawns attacking z stand where an own pawn on z would attack.
            int n = popcount(pawn_attacks[c][z] & pawns)
                  + popcount(piece_attacks[KNIGHT][z] & knights)
                  + popcount(piece_attacks[KING][z] & kings_e);
            if (rook_likes) n += popcount(rook_attacks(z, occ) & rook_likes);
            if (bishop_likes) n += popcount(bishop_attacks(z, occ) & bishop_likes);
            danger += ZONE_ATTACK_WEIGHT * n;
        }
    }

    const Bitboard own_pawns = pos.by_type[PAWN] & pos.by_color[c];
    const int lo = std::max(f - 1, 0);
    const int hi = std::min(f + 2, 8);
    const int front = c == WHITE ? r + 1 : r - 1;
    const bool front_on_board = front >= 0 && front <= 7;
    for (int ff = lo; ff < hi; ++ff) {
        if (front_on_board && !(own_pawns & square_bb(make_square(ff, front))))
            danger += MISSING_FRONT_PAWN;
        if (!(own_pawns & file_bb(ff))) danger += MISSING_FILE_PAWN;
    }
    return danger;
}

}  // namespace

int32_t king_danger_white(const Position& pos) { return king_danger(pos, WHITE); }
int32_t king_danger_black(const Position& pos) { return king_danger(pos, BLACK); }
