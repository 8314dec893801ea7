// Detailed passed-pawn evaluation: a rank bonus in the middle game and, in the
// end game, a bonus driven by king distances, unstoppable pawns and whether the
// next step is safe.
#include "passers2.h"

#include <algorithm>

#include "bitboard.h"
#include "pawn_cache.h"
#include "pawn_structure.h"
#include "see.h"
#include "tables.h"

namespace {

constexpr int32_t BASE_UNSTOPPABLE = 920;
constexpr int32_t BASE_FREE = 180;
constexpr int32_t BASE_BLOCKED = 120;

// Swap-off of c's pawn stepping from s to the empty stop square; true when the
// step does not lose material.
bool step_is_safe(const Position& pos, Color c, Square s, Square stop) {
    int32_t gain[31];
    Bitboard occ = (pos.occupancy() & ~square_bb(s)) | square_bb(stop);
    PieceType on_stop = PAWN;
    Color side = c ^ 1;
    gain[0] = 0;
    int d = 0;
    for (;;) {
        // Pieces already taken off occ no longer attack.
        const Bitboard att = pos.square_attackers(stop, occ) & pos.by_color[side] & occ;
        if (att == 0) break;
        PieceType kind = PAWN;
        while ((att & pos.by_type[kind]) == 0) ++kind;
        const Square from = lsb(att & pos.by_type[kind]);
        ++d;
        gain[d] = see_value[on_stop] - gain[d - 1];
        if (std::max(-gain[d - 1], gain[d]) < 0) {
            --d;
            break;
        }
        if (d == 30) break;
        occ &= ~square_bb(from);
        on_stop = kind;
        side ^= 1;
    }
    for (int i = d; i >= 1; --i) gain[i - 1] = -std::max(-gain[i - 1], gain[i]);
    return gain[0] >= 0;
}

}  // namespace

ScorePair passers2(const Position& pos, Color c) { return passers2(pos, c, probe_pawn_cache(pos)); }

ScorePair passers2(const Position& pos, Color c, const PawnEntry& entry) {
    const uint8_t files = entry.passedfiles[c];
    if (files == 0) return {};

    const Color e = c ^ 1;
    const Square ko = pos.king_square(c);
    const Square ke = pos.king_square(e);
    const Bitboard own_pawns = pos.pieces(c, PAWN);
    // The enemy has nothing but king and pawns.
    const bool pawn_ending = (pos.by_color[e] & ~(pos.by_type[PAWN] | pos.by_type[KING])) == 0;
    const bool enemy_to_move = pos.side_to_move == e;

    ScorePair v{};
    for (uint32_t bits = files; bits; bits &= bits - 1) {
        const int f = std::countr_zero(bits);
        // Pawns on the first or last rank are never counted as passed (see
        // score_pawn_structure), so s and its stop square stay on the board.
        const Bitboard on_file = own_pawns & file_bb(f) & ~(RANK_1_BB | RANK_8_BB);
        if (on_file == 0) continue;
        const Square s = c == WHITE ? 63 - std::countl_zero(on_file) : lsb(on_file);
        const int r = c == WHITE ? rank_of(s) : 7 - rank_of(s);
        const int32_t w = passed_rank_factor[r];

        v.mg += 10 + (60 * w + 128) / 256;

        const Square stop = c == WHITE ? s + 8 : s - 8;
        const Square prom = c == WHITE ? make_square(f, 7) : make_square(f, 0);

        int32_t base = 0;
        if (pawn_ending) {
            const Bitboard ahead = file_bb(f) & forward_ranks[c][rank_of(s)];
            const bool path_clear = (ahead & pos.by_color[c] & ~pos.by_type[PAWN]) == 0;
            const Square from = r == 1 ? stop : s;
            const int dist = square_distance[from][prom] + (enemy_to_move ? 1 : 0);
            if (path_clear && square_distance[ke][prom] > dist)
                base = BASE_UNSTOPPABLE;
            else if (square_distance[ko][prom] <= 1 && square_distance[ko][s] <= 1 &&
                     !(file_of(ko) == f && (f == 0 || f == 7)))
                base = BASE_UNSTOPPABLE;
        }
        if (base == 0) {
            if (pos.board[stop] != 0)
                base = BASE_BLOCKED;
            else
                base = step_is_safe(pos, c, s, stop) ? BASE_FREE : BASE_BLOCKED;
        }

        v.eg += 20;
        const int32_t delta = base - 5 * square_distance[ko][stop] + 20 * square_distance[ke][stop];
        if (delta > 0) v.eg += (delta * w + 128) / 256;
    }
    return v;
}
