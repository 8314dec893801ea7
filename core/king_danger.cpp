// King danger: attackers of the king's neighbour squares plus missing shield pawns.
#include "king_danger.h"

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

    // Each enemy piece counts once per zone square it attacks. Counted from the
    // attackers' side: attacks are symmetric (a slider on z's line with nothing
    // between sees z as z sees it, and a queen reaches a square along a rank, file
    // or diagonal, never two of them), so the sum is the same as zone square by
    // zone square, with one lookup per piece that can reach the zone at all.
    const Bitboard zone = king_zone[k];
    if (zone) {
        const Bitboard occ = pos.by_color[WHITE] | pos.by_color[BLACK];
        const Bitboard enemy = pos.by_color[e];
        const Bitboard pawns = pos.by_type[PAWN] & enemy;
        // Each pawn attacks one square per side, so no square is counted twice in one direction.
        const Bitboard left = e == WHITE ? (pawns << 7) & ~FILE_H_BB : (pawns >> 9) & ~FILE_H_BB;
        const Bitboard right = e == WHITE ? (pawns << 9) & ~FILE_A_BB : (pawns >> 7) & ~FILE_A_BB;
        int n = popcount(left & zone) + popcount(right & zone);
        for (Bitboard b = pos.by_type[KNIGHT] & enemy; b; b &= b - 1)
            n += popcount(piece_attacks[KNIGHT][lsb(b)] & zone);
        for (Bitboard b = pos.by_type[KING] & enemy; b; b &= b - 1)
            n += popcount(piece_attacks[KING][lsb(b)] & zone);
        // A queen's rook and bishop lines are disjoint, so it is counted on both.
        const Bitboard queens = pos.by_type[QUEEN];
        for (Bitboard b = (pos.by_type[ROOK] | queens) & enemy; b; b &= b - 1) {
            const Square s = lsb(b);
            if (piece_attacks[ROOK][s] & zone) n += popcount(rook_attacks(s, occ) & zone);
        }
        for (Bitboard b = (pos.by_type[BISHOP] | queens) & enemy; b; b &= b - 1) {
            const Square s = lsb(b);
            if (piece_attacks[BISHOP][s] & zone) n += popcount(bishop_attacks(s, occ) & zone);
        }
        danger += ZONE_ATTACK_WEIGHT * n;
    }

    // The shield: the king's file and its neighbours on the board (files a and b for
    // a missing king, whose file reads as 0).
    const Bitboard own_pawns = pos.by_type[PAWN] & pos.by_color[c];
    const Bitboard shield = adjacent_files[f];
    const int front = c == WHITE ? r + 1 : r - 1;
    if (front >= 0 && front <= 7)
        danger += MISSING_FRONT_PAWN * popcount(shield & rank_bb(front) & ~own_pawns);
    // Files holding an own pawn, as the bits of the first rank.
    Bitboard files = own_pawns;
    files |= files >> 32;
    files |= files >> 16;
    files |= files >> 8;
    danger += MISSING_FILE_PAWN * popcount(shield & RANK_1_BB & ~files);
    return danger;
}

}  // namespace

int32_t king_danger_white(const Position& pos) { return king_danger(pos, WHITE); }
int32_t king_danger_black(const Position& pos) { return king_danger(pos, BLACK); }
