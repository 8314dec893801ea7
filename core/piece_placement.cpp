// Piece placement terms: outposts, rook files, centralised minors, king
// proximity to passed pawns, mobility.
#include "piece_placement.h"

#include <algorithm>
#include <cstdlib>

#include "bitboard.h"
#include "passed_pawn_bonus.h"
#include "tables.h"

namespace {

// Indexed by piece kind; only the knight and bishop slots are non-zero, so a knight outpost earns
// 30 and a bishop outpost 20.
constexpr int32_t outpost_bonus[7] = {0, 0, 30, 20, 0, 0, 0};  // knight, bishop
// Per kind, the number of reachable squares that scores zero: a knight reaching 6 squares counts 6
// - 4 = 2, which the {4, 4} weights turn into (8, 8), while one reaching 2 squares counts -2.
constexpr int32_t mobility_offsets[7] = {0, 0, 4, 6, 7, 13, 0};
constexpr ScorePair mobility_weights[7] = {{0, 0}, {0, 0}, {4, 4}, {5, 5}, {2, 4}, {1, 2}, {0, 0}};

Bitboard neighbour_files(int f) { return adjacent_files[f] & ~file_bb(f); }

int32_t outposts(const Position& pos, Color c) {
    const Bitboard own_pawns = pos.pieces(c, PAWN);
    const Bitboard enemy_pawns = pos.pieces(c ^ 1, PAWN);
    // The outpost zone is rank indices 3 to 5 for White and 2 to 4 for Black, so each side's zone
    // mirrors the other's.
    const int lo = c == WHITE ? 3 : 2;
    int32_t v = 0;
    for (PieceType k : {KNIGHT, BISHOP}) {
        for (Bitboard b = pos.pieces(c, k); b; b &= b - 1) {
            const Square s = lsb(b);
            const int r = rank_of(s);
            if (r < lo || r > lo + 2) continue;
            // An own pawn defends s when it stands where an enemy pawn on s would attack.
            if ((pawn_attacks[c ^ 1][s] & own_pawns) == 0) continue;
            // Squares on the neighbouring files, level with s or further towards the enemy; when
            // no enemy pawn stands there, the piece scores as an outpost.
            const Bitboard m = neighbour_files(file_of(s)) & (rank_bb(r) | forward_ranks[c][r]);
            if ((m & enemy_pawns) == 0) v += outpost_bonus[k];
        }
    }
    return v;
}

}  // namespace

int32_t outposts_white(const Position& pos) { return outposts(pos, WHITE); }
int32_t outposts_black(const Position& pos) { return outposts(pos, BLACK); }

int32_t rook_placement(const Position& pos, Color c) {
    const Bitboard own_pawns = pos.pieces(c, PAWN);
    const Bitboard enemy_pawns = pos.pieces(c ^ 1, PAWN);
    const int seventh = c == WHITE ? 6 : 1;
    int32_t v = 0;
    for (Bitboard b = pos.pieces(c, ROOK); b; b &= b - 1) {
        const Square s = lsb(b);
        const Bitboard file = file_bb(file_of(s));
        // A rook on a file with no own pawn earns 10, and 15 when the file also has no enemy pawn;
        // the seventh-rank 25 adds on top, so one rook earns at most 40.
        if ((own_pawns & file) == 0) {
            v += 10;
            if ((enemy_pawns & file) == 0) v += 5;
        }
        if (rank_of(s) == seventh) v += 25;
    }
    return v;
}

int32_t minor_center(const Position& pos, Color c) {
    int32_t v = 0;
    for (Bitboard b = pos.pieces(c, KNIGHT) | pos.pieces(c, BISHOP); b; b &= b - 1) {
        const Square s = lsb(b);
        // Twice the distance from the board's centre: d4 gives 1 + 1 = 2 (+8), c4 gives 3 + 1 = 4
        // (+4), c3 gives 6 (nothing). Only the four centre squares fall below 4.
        const int d = std::abs(7 - 2 * rank_of(s)) + std::abs(7 - 2 * file_of(s));
        if (d < 4)
            v += 8;
        else if (d == 4)
            v += 4;
    }
    return v;
}

int32_t king_passer(const Position& pos) {
    // Full weight 15 at or below endgame material; above it the weight shrinks with the phase
    // weight, e.g. t = 0.1 gives (0.3 - 0.1) * 50 = 10, and from t = 0.3 on the term is zero.
    int32_t scale = 15;
    if (pos.st->ph_mat > PHASE_ENDGAME_MAT) {
        const double t = phase_weight(pos.st->ph_mat);
        if (t > 0.3) return 0;
        scale = static_cast<int32_t>((0.3 - t) * 50.0);
        if (scale < 1) return 0;
    }
    int32_t v = 0;
    for (Color c : {WHITE, BLACK}) {
        const int32_t sign = c == WHITE ? 1 : -1;
        const Square ko = pos.king_square(c);
        const Square ke = pos.king_square(c ^ 1);
        for (Bitboard b = passed_pawns(pos, c); b; b &= b - 1) {
            const Square p = lsb(b);
            const int32_t d1 = square_distance[ko][p];
            // With scale 15, an own king one square from the passer adds 3 * 15 / 4 = 11; an enemy
            // king six squares away adds a further (6 - 3) * 15 / 4 = 11. The sign is applied
            // before dividing, so Black's values come out as the exact negatives.
            if (d1 < 4) v += (4 - d1) * sign * scale / 4;
            const int32_t d2 = square_distance[ke][p];
            v += std::max(d2 - 3, 0) * sign * scale / 4;
        }
    }
    return v;
}

ScorePair mobility(const Position& pos, Color c) {
    const Bitboard occ = pos.occupancy();
    const Bitboard not_own = ~pos.by_color[c];
    // Squares reached, less the offset, per kind; each kind's weights apply to its sum.
    int32_t n[7] = {};
    for (Bitboard b = pos.pieces(c, KNIGHT); b; b &= b - 1)
        n[KNIGHT] += popcount(piece_attacks[KNIGHT][lsb(b)] & not_own) - mobility_offsets[KNIGHT];
    for (Bitboard b = pos.pieces(c, BISHOP); b; b &= b - 1)
        n[BISHOP] += popcount(bishop_attacks(lsb(b), occ) & not_own) - mobility_offsets[BISHOP];
    for (Bitboard b = pos.pieces(c, ROOK); b; b &= b - 1)
        n[ROOK] += popcount(rook_attacks(lsb(b), occ) & not_own) - mobility_offsets[ROOK];
    for (Bitboard b = pos.pieces(c, QUEEN); b; b &= b - 1)
        n[QUEEN] += popcount(queen_attacks(lsb(b), occ) & not_own) - mobility_offsets[QUEEN];
    ScorePair v{};
    for (PieceType k : {KNIGHT, BISHOP, ROOK, QUEEN})
        v += ScorePair(n[k] * mobility_weights[k].mg, n[k] * mobility_weights[k].eg);
    return v;
}
