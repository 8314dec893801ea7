#pragma once
// Small bitboard helpers. Loops over a set take the lowest bit and clear it,
// so every enumeration runs in ascending square order.
#include <bit>
#include <cassert>

#include "types.h"

inline constexpr Bitboard FILE_A_BB = 0x0101010101010101ULL;
inline constexpr Bitboard FILE_H_BB = FILE_A_BB << 7;
inline constexpr Bitboard RANK_1_BB = 0xFFULL;
inline constexpr Bitboard RANK_2_BB = RANK_1_BB << 8;
inline constexpr Bitboard RANK_3_BB = RANK_1_BB << 16;
inline constexpr Bitboard RANK_4_BB = RANK_1_BB << 24;
inline constexpr Bitboard RANK_5_BB = RANK_1_BB << 32;
inline constexpr Bitboard RANK_6_BB = RANK_1_BB << 40;
inline constexpr Bitboard RANK_7_BB = RANK_1_BB << 48;
inline constexpr Bitboard RANK_8_BB = RANK_1_BB << 56;

constexpr Bitboard file_bb(int file) { return FILE_A_BB << file; }
constexpr Bitboard rank_bb(int rank) { return RANK_1_BB << (8 * rank); }

constexpr Bitboard square_bb(Square s) { return Bitboard{1} << s; }
constexpr int popcount(Bitboard b) { return std::popcount(b); }
constexpr bool more_than_one(Bitboard b) { return (b & (b - 1)) != 0; }

// Lowest square of a non-empty set.
inline Square lsb(Bitboard b) {
    assert(b != 0);
    return std::countr_zero(b);
}

// Takes the lowest square out of a non-empty set and returns it.
inline Square pop_lsb(Bitboard& b) {
    const Square s = lsb(b);
    b &= b - 1;
    return s;
}
