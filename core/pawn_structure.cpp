// Pawn structure from the per-file pawn bytes: the detailed evaluation that fills
// a pawn-cache entry, and the simple doubled / isolated / backward penalties.
#include "pawn_structure.h"

#include <bit>

#include "bitboard.h"
#include "tables.h"

namespace {

// Rank sets of one file as bytes (bit = relative rank index).
constexpr uint32_t below(int r) { return (1u << r) - 1; }
constexpr uint32_t upto(int r) { return (2u << r) - 1; }
constexpr uint32_t above(int r) { return 0xFFu & ~upto(r); }
constexpr uint32_t at(int r) { return (r < 0 || r > 7) ? 0u : 1u << r; }
int count(uint32_t b) { return std::popcount(b); }

// Pawns on the first or last rank are outside what the evaluation is defined
// for; the structure looks at ranks 2 to 7 only, so no stop square leaves the board.
constexpr uint32_t PLAYABLE_RANKS = 0x7E;

}  // namespace

void score_pawn_structure(const Position& pos, Color c, PawnEntry& e) {
    // Index f + 1 holds file f; the two border slots stay empty.
    uint32_t own[10] = {};
    uint32_t opp[10] = {};
    for (int f = 0; f < 8; ++f) {
        const uint8_t w = pos.pawn_file_bits[WHITE][f];
        const uint8_t b = pos.pawn_file_bits[BLACK][f];
        own[f + 1] = (c == WHITE ? w : bit_reverse_table[b]) & PLAYABLE_RANKS;
        opp[f + 1] = (c == WHITE ? b : bit_reverse_table[w]) & PLAYABLE_RANKS;
    }

    ScorePair score{};
    uint32_t files = 0;
    uint8_t passed = 0;
    uint8_t back = 0;

    for (int f = 0; f < 8; ++f) {
        const uint32_t left_own = own[f], right_own = own[f + 2];
        const uint32_t left_opp = opp[f], right_opp = opp[f + 2];
        const uint32_t t1 = left_own | right_own;
        const uint32_t t2 = own[f + 1] | opp[f + 1];
        const uint32_t nb = left_opp | right_opp;

        for (uint32_t bits = own[f + 1]; bits; bits &= bits - 1) {
            const int r = std::countr_zero(bits);
            files |= 1u << f;
            if (r == 1) back = 1;

            const bool doubled = (own[f + 1] & below(r)) != 0;
            const bool isolated = t1 == 0;
            bool backward = !isolated && (t1 & upto(r)) == 0;
            if (backward) {
                if (t1 & at(r + 1)) {
                    if ((t2 & at(r + 1)) == 0 && (nb & (at(r + 1) | at(r + 2))) == 0) backward = false;
                } else if (r == 1 && (t1 & at(3))) {
                    if ((t2 & (at(2) | at(3))) == 0 && (nb & (at(2) | at(3) | at(4))) == 0)
                        backward = false;
                }
            }
            const bool open = (t2 & above(r)) == 0;
            const bool is_passed = open && (nb & above(r)) == 0;
            if (is_passed) passed |= static_cast<uint8_t>(1u << f);

            bool candidate = false;
            if (open && !is_passed) {
                const int support = count(left_own & upto(r)) + count(right_own & upto(r)) -
                                    count(left_opp & above(r)) - count(right_opp & above(r));
                const int safety = count(left_own & at(r - 1)) + count(right_own & at(r - 1)) -
                                   count(left_opp & at(r + 1)) - count(right_opp & at(r + 1));
                candidate = support >= 0 && safety >= 0;
            }

            if (doubled) score += ScorePair(-10, -20);
            if (isolated) score += open ? ScorePair(-20, -20) : ScorePair(-10, -20);
            if (backward) score += open ? ScorePair(-16, -10) : ScorePair(-8, -10);
            if (candidate) {
                const int32_t w = passed_rank_factor[r];
                score += ScorePair(5 + (50 * w + 128) / 256, 10 + (100 * w + 128) / 256);
            }
        }
    }

    int32_t single = -1;
    if (files != 0 && (files & (files - 1)) == 0) {
        const int f = std::countr_zero(files);
        const int r0 = std::countr_zero(own[f + 1]);
        if (((opp[f] | opp[f + 2]) & above(r0)) == 0) single = f;
    }

    if (c == WHITE)
        e.pawnstruct2 += score;
    else
        e.pawnstruct2 -= score;
    e.passedfiles[c] = passed;
    e.backrank[c] = back;
    e.singlefile[c] = single;
}

int32_t doubled_pawns(const Position& pos, Color c) {
    int32_t v = 0;
    for (int f = 0; f < 8; ++f) {
        const int n = std::popcount(static_cast<uint32_t>(pos.pawn_file_bits[c][f]));
        if (n >= 2) v -= 15 * (n - 1);
    }
    return v;
}

int32_t isolated_pawns(const Position& pos, Color c) {
    int32_t v = 0;
    const Bitboard own = pos.pieces(c, PAWN);
    for (Bitboard b = own; b; b &= b - 1) {
        const Square s = lsb(b);
        const Bitboard neighbours = adjacent_files[file_of(s)] & ~file_bb(file_of(s));
        if ((own & neighbours) == 0) v += isolated_table[c == WHITE ? s : flip_square(s)];
    }
    return v;
}

namespace {

// -15 for each pawn of c whose stop square an enemy pawn attacks while no own
// pawn on a neighbouring file stands level with it or behind it.
int32_t backward_pawns(const Position& pos, Color c) {
    const Bitboard own = pos.pieces(c, PAWN);
    const Bitboard enemy = pos.pieces(c ^ 1, PAWN);
    int32_t v = 0;
    for (Bitboard b = own; b; b &= b - 1) {
        const Square s = lsb(b);
        const int r = rank_of(s);
        if (c == WHITE ? r == 7 : r == 0) continue;
        const Square stop = c == WHITE ? s + 8 : s - 8;
        if ((pawn_attacks[c][stop] & enemy) == 0) continue;
        const Bitboard neighbours = adjacent_files[file_of(s)] & ~file_bb(file_of(s));
        const Bitboard level_or_behind = ~forward_ranks[c][r];
        if ((own & neighbours & level_or_behind) == 0) v -= 15;
    }
    return v;
}

}  // namespace

int32_t backward_pawns_white(const Position& pos) { return backward_pawns(pos, WHITE); }
int32_t backward_pawns_black(const Position& pos) { return backward_pawns(pos, BLACK); }
