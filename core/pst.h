#pragma once
// Material values and the two piece-square sets ("pesto" and "learned"). One set
// at a time is copied into the live tables that the Position's running sums read.
#include <cstdint>

#include "types.h"

inline constexpr int32_t piece_value[7] = {0, 82, 337, 365, 477, 1025, 0};

// Source sets, a1-first from White's side; a Black piece reads [kind][square ^ 56].
extern const int32_t pesto_mg_table[7][64];
extern const int32_t pesto_eg_table[7][64];
extern const int32_t learned_mg_table[7][64];
extern const int32_t learned_eg_table[7][64];

// Live tables.
extern int32_t pst_mg_table[7][64];
extern int32_t pst_eg_table[7][64];
extern uint32_t pst_is_pesto;  // 1 while "pesto" is live, 0 while "learned" is

// Makes "pesto" (true) or "learned" (false) live. Existing PlyState sums are not recomputed.
void select_pst_tables(bool pesto);
