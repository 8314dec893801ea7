// Lookup tables: geometry edge cases, magic entries, and every slider lookup
// against a plain ray walk over many occupancies.
#include <gtest/gtest.h>

#include <random>

#include "bitboard.h"
#include "tables.h"

namespace {

// Sets the bit of each listed square with OR, so an empty list gives 0 and a repeated square
// counts once.
Bitboard squares(std::initializer_list<Square> list) {
    Bitboard b = 0;
    for (Square s : list) b |= square_bb(s);
    return b;
}

// Reads a lowercase file letter and a rank digit with no range check, so "e4" becomes
// make_square(4, 3).
constexpr Square sq(const char* name) { return make_square(name[0] - 'a', name[1] - '1'); }

// Reference slider attacks, independent of the lookup tables: from s, step in each direction until
// the board edge. The start square itself is never added.
Bitboard walk(Square s, Bitboard occ, std::initializer_list<std::pair<int, int>> dirs) {
    Bitboard out = 0;
    for (auto [df, dr] : dirs) {
        int f = file_of(s) + df, r = rank_of(s) + dr;
        while (f >= 0 && f < 8 && r >= 0 && r < 8) {
            out |= square_bb(make_square(f, r));
            // The blocker is added before the loop stops, so an occupied square counts as attacked
            // whatever stands on it. Any bit of occ on s itself is ignored.
            if (occ & square_bb(make_square(f, r))) break;
            f += df;
            r += dr;
        }
    }
    return out;
}

}  // namespace

TEST(Tables, DistanceZoneAndPawnAttacks) {
    EXPECT_EQ(7, square_distance[sq("a1")][sq("h8")]);
    EXPECT_EQ(0, square_distance[sq("e4")][sq("e4")]);
    EXPECT_EQ(2, square_distance[sq("e4")][sq("g3")]);
    // The tables keep a row for NO_SQUARE that must read as zero, so lookups with a missing square
    // stay harmless.
    for (Square s = 0; s < 64; ++s) EXPECT_EQ(0, square_distance[NO_SQUARE][s]);
    EXPECT_EQ(0u, king_zone[NO_SQUARE]);
    // The zone at a1 holds only its three neighbours; the corner square is not in it.
    EXPECT_EQ(squares({sq("a2"), sq("b2"), sq("b1")}), king_zone[sq("a1")]);

    EXPECT_EQ(squares({sq("b3")}), pawn_attacks[WHITE][sq("a2")]);
    EXPECT_EQ(squares({sq("g6")}), pawn_attacks[BLACK][sq("h7")]);
    EXPECT_EQ(0u, pawn_attacks[WHITE][sq("a8")]);
    EXPECT_EQ(0u, pawn_attacks[BLACK][sq("e1")]);
    EXPECT_EQ(squares({sq("d5"), sq("f5")}), pawn_attacks[WHITE][sq("e4")]);
    // Pawn attacks depend on colour and live in pawn_attacks, so the pawn row of piece_attacks
    // stays empty, as does the row for type 0.
    EXPECT_EQ(0u, piece_attacks[PAWN][sq("e4")]);
    EXPECT_EQ(0u, piece_attacks[0][sq("e4")]);
    EXPECT_EQ(squares({sq("b3"), sq("c2")}), piece_attacks[KNIGHT][sq("a1")]);
}

TEST(Tables, BetweenAndLine) {
    EXPECT_EQ(squares({sq("b2"), sq("c3"), sq("d4"), sq("e5"), sq("f6"), sq("g7")}), between_squares[sq("a1")][sq("h8")]);
    EXPECT_EQ(0u, between_squares[sq("a1")][sq("c2")]);
    EXPECT_EQ(0u, between_squares[sq("e4")][sq("e5")]);
    EXPECT_EQ(0u, between_squares[sq("e4")][sq("e4")]);
    // Both end squares are excluded, so e1 to h1 leaves f1 and g1.
    EXPECT_EQ(squares({sq("f1"), sq("g1")}), between_squares[sq("e1")][sq("h1")]);
    EXPECT_EQ(squares({sq("a1"), sq("b2"), sq("c3"), sq("d4"), sq("e5"), sq("f6"), sq("g7"), sq("h8")}),
              line_squares[sq("b2")][sq("c3")]);
    EXPECT_EQ(0u, line_squares[sq("a1")][sq("c2")]);
    // A line runs edge to edge through both squares, not only between them. Unaligned pairs give
    // 0.
    EXPECT_EQ(file_bb(4), line_squares[sq("e2")][sq("e7")]);
    // Symmetric, and every between set lies on the line.
    for (Square a = 0; a < 64; ++a)
        for (Square b = 0; b < 64; ++b) {
            ASSERT_EQ(between_squares[a][b], between_squares[b][a]);
            ASSERT_EQ(line_squares[a][b], line_squares[b][a]);
            // Each between set must be a subset of its line, checked for all 4096 pairs.
            ASSERT_EQ(between_squares[a][b] & ~line_squares[a][b], 0u);
        }
}

TEST(Tables, MasksByFileAndRank) {
    // Each entry includes the file itself plus its neighbours. Edge files have only one neighbour.
    EXPECT_EQ(file_bb(0) | file_bb(1), adjacent_files[0]);
    EXPECT_EQ(file_bb(3) | file_bb(4) | file_bb(5), adjacent_files[4]);
    EXPECT_EQ(file_bb(6) | file_bb(7), adjacent_files[7]);
    // forward_ranks[c][r] holds the ranks strictly ahead of r for side c, so Black on rank index 2
    // gets ranks 1 and 2.
    EXPECT_EQ(~RANK_1_BB, forward_ranks[WHITE][0]);
    EXPECT_EQ(~RANK_8_BB, forward_ranks[BLACK][7]);
    EXPECT_EQ(0u, forward_ranks[WHITE][7]);
    EXPECT_EQ(0u, forward_ranks[BLACK][0]);
    EXPECT_EQ(RANK_1_BB | RANK_2_BB, forward_ranks[BLACK][2]);
}

TEST(Tables, MagicEntries) {
    // Edge squares are dropped from the mask. A rook on a1 keeps 6 + 6 = 12 bits, so shift = 64 -
    // 12 = 52; the bishop keeps 6 bits, so shift = 58.
    EXPECT_EQ((RANK_1_BB & ~squares({sq("a1"), sq("h1")})) | (file_bb(0) & ~squares({sq("a1"), sq("a8")})),
              rook_magics[sq("a1")].mask);
    EXPECT_EQ(52u, rook_magics[sq("a1")].shift);
    EXPECT_EQ(squares({sq("b2"), sq("c3"), sq("d4"), sq("e5"), sq("f6"), sq("g7")}), bishop_magics[sq("a1")].mask);
    EXPECT_EQ(58u, bishop_magics[sq("a1")].shift);
    EXPECT_EQ(rook_attack_table + 98304, rook_magics[sq("h8")].attacks);
    EXPECT_EQ(rook_attack_table, rook_magics[0].attacks);
    // The blocks fill the tables exactly.
    EXPECT_EQ(rook_attack_table + ROOK_TABLE_SIZE, rook_magics[63].attacks + (size_t{1} << (64 - rook_magics[63].shift)));
    EXPECT_EQ(bishop_attack_table + BISHOP_TABLE_SIZE,
              bishop_magics[63].attacks + (size_t{1} << (64 - bishop_magics[63].shift)));
}

TEST(Tables, MagicSearchIsReproducible) {
    // Static storage keeps the copied tables off the stack. Blocks are compared by offset from
    // each table's base, because their pointers differ.
    static Bitboard rook_copy[ROOK_TABLE_SIZE];
    static MagicEntry magics_copy[64];
    init_slider_magics(rook_copy, magics_copy, rook_directions);
    for (Square s = 0; s < 64; ++s) {
        EXPECT_EQ(rook_magics[s].magic, magics_copy[s].magic) << s;
        EXPECT_EQ(rook_magics[s].mask, magics_copy[s].mask);
        EXPECT_EQ(rook_magics[s].shift, magics_copy[s].shift);
        EXPECT_EQ(rook_magics[s].attacks - rook_attack_table, magics_copy[s].attacks - rook_copy);
    }
    // The multipliers that the seeds, the generator and the tests lead to, square by
    // square, folded into one number (found by trying every candidate in turn).
    uint64_t fold = 0;
    // The fold wraps modulo 2^64, so any change in any square's rook or bishop multiplier alters
    // the result.
    for (Square s = 0; s < 64; ++s) fold = fold * 31 + rook_magics[s].magic * 7 + bishop_magics[s].magic;
    EXPECT_EQ(0x804e080992a906feULL, fold);
}

TEST(Tables, SliderLookupsMatchRayWalk) {
    // A fixed seed makes the occupancies identical on every run.
    std::mt19937_64 rng(12345);
    for (int i = 0; i < 3000; ++i) {
        // Sparse and dense occupancies alike.
        const Bitboard occ = i % 3 == 0 ? rng() : i % 3 == 1 ? rng() & rng() : rng() & rng() & rng();
        for (Square s = 0; s < 64; ++s) {
            const Bitboard r = walk(s, occ, {{1, 0}, {-1, 0}, {0, 1}, {0, -1}});
            const Bitboard b = walk(s, occ, {{1, 1}, {1, -1}, {-1, 1}, {-1, -1}});
            ASSERT_EQ(r, rook_attacks(s, occ)) << s << " " << occ;
            ASSERT_EQ(b, bishop_attacks(s, occ)) << s << " " << occ;
            ASSERT_EQ(r | b, attacks_by_type(QUEEN, s, occ));
            ASSERT_EQ(r, attacks_by_type(ROOK, s, occ));
            ASSERT_EQ(b, attacks_by_type(BISHOP, s, occ));
        }
    }
    // On an empty board at d4, the rook sees 14 squares and the bishop 7 + 6 = 13, giving 27.
    EXPECT_EQ(27, popcount(attacks_by_type(QUEEN, sq("d4"), 0)));
    EXPECT_EQ(piece_attacks[QUEEN][sq("d4")], attacks_by_type(QUEEN, sq("d4"), 0));
    // Pawns get nothing from attacks_by_type, and the knight ignores occupancy even on a full
    // board.
    EXPECT_EQ(0u, attacks_by_type(PAWN, sq("d4"), 0));
    EXPECT_EQ(0u, attacks_by_type(PAWN, sq("d4"), ~Bitboard{0}));
    EXPECT_EQ(piece_attacks[KNIGHT][sq("d4")], attacks_by_type(KNIGHT, sq("d4"), ~Bitboard{0}));
}
