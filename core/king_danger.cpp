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
        for (PieceType kind : {BISHOP, ROOK, QUEEN}) {
            for (Bitboard b = pos.by_type[kind] & enemy; b; b &= b - 1) {
                const Square s = lsb(b);
                if (piece_attacks[kind][s] & zone) n += popcount(attacks_by_type(kind, s, occ) & zone);
            }
        }
        danger += ZONE_ATTACK_WEIGHT * n;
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
