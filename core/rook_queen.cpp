// Rooks by the pawns on their file and near the enemy king, rooks and queens on
// the seventh rank.
#include "rook_queen.h"

#include <cstdlib>

#include "bitboard.h"
#include "pawn_cache.h"

// Probes the pawn cache and hands its entry to the overload below; a caller that already holds the
// entry can call that one directly and skip the probe.
ScorePair rook_queen(const Position& pos, Color c) { return rook_queen(pos, c, probe_pawn_cache(pos)); }

ScorePair rook_queen(const Position& pos, Color c, const PawnEntry& entry) {
    const Color e = c ^ 1;
    const Square ke = pos.king_square(e);

    // Rank index 6 for White and 1 for Black; while flag7 is false, neither rooks nor queens get a
    // seventh-rank bonus.
    const int seventh = c == WHITE ? 6 : 1;
    const bool king_on_first = ke != NO_SQUARE && rank_of(ke) == (e == WHITE ? 0 : 7);
    const bool flag7 = entry.backrank[e] != 0 || king_on_first;
    const bool has_queen = pos.pieces(c, QUEEN) != 0;
    const Bitboard own_pawns = pos.pieces(c, PAWN);
    const Bitboard enemy_pawns = pos.pieces(e, PAWN);
    // A missing king stands on square 64, whose file reads as 0.
    const int king_file = file_of(ke);

    ScorePair v{};
    for (Bitboard b = pos.pieces(c, ROOK); b; b &= b - 1) {
        const Square s = lsb(b);
        const int f = file_of(s);
        // A rook with its own pawn on the file costs 10/10. Otherwise, no enemy pawn on the file
        // adds 10/10, and while c has a queen, nearness to the enemy king's file adds middlegame
        // points: a rook on file 3 with the king on file 4 gives df 1, so +10.
        if (own_pawns & file_bb(f)) {
            v += ScorePair(-10, -10);
        } else {
            if ((enemy_pawns & file_bb(f)) == 0) v += ScorePair(10, 10);
            if (has_queen) {
                const int df = std::abs(f - king_file);
                if (df == 0)
                    v.mg += 20;
                else if (df == 1)
                    v.mg += 10;
            }
        }
        if (rank_of(s) == seventh && flag7) v += ScorePair(20, 40);
    }
    if (flag7) {
        for (Bitboard b = pos.pieces(c, QUEEN); b; b &= b - 1)
            if (rank_of(lsb(b)) == seventh) v += ScorePair(10, 20);
    }
    return v;
}
