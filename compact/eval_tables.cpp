/*
 * Holds the constant data the evaluation reads: material values and piece-square bonuses by piece
 * kind, distances to the centre, and passed-pawn bonuses. Each 64-entry table is laid out for
 * White with a1 at index 0. evaluate converts a 0x88 square to file + 8 * rank and flips it with ^
 * 56 for Black, so one table serves both colours. pst_tables lets the evaluation select a piece's
 * table by its kind with a single index.
 */
#include "eval_tables.h"

namespace compact {

// Indexed by piece kind. The king's 0 keeps kings out of the material balance.
const int32_t piece_value[7] = {0, 100, 320, 330, 500, 900, 0};

// Rows run from rank 1 up to rank 8, so the source reads upside down against a diagram.
const int8_t pawn_table[64] = {
      0,   0,   0,   0,   0,   0,   0,   0,  // rank 1
      0,   4,  -1, -25, -24,   5,  15,   3,  // rank 2
      6,  -4,  -4,  -2,  13,  -6,  -6,  10,  // rank 3
      5,   4,   6,  15,  20,  -1,  -1,  -7,  // rank 4
      9,   8,  12,  27,  19,  10,   1,   6,  // rank 5
     11,  11,  20,  31,  31,  21,  10,   9,  // rank 6
     52,  50,  50,  50,  50,  50,  50,  49,  // rank 7
      0,   0,   0,   0,   0,   0,   0,   0,  // rank 8
};

const int8_t knight_table[64] = {
    -50, -39, -30, -30, -31, -29, -43, -50,  // rank 1
    -40, -20,  -1,   1,   5,   3, -21, -40,  // rank 2
    -30,   4,   0,  17,  14,   7,   7, -29,  // rank 3
    -30,  -1,  14,  23,  21,  16,   0, -24,  // rank 4
    -30,   6,  16,  20,  20,  15,   1, -29,  // rank 5
    -30,   2,  11,  15,  16,  10,   0, -30,  // rank 6
    -40, -20,   1,   0,   0,   0, -20, -40,  // rank 7
    -50, -40, -30, -30, -30, -30, -40, -50,  // rank 8
};

const int8_t bishop_table[64] = {
    -22, -10, -10, -10, -10, -18, -10, -20,  // rank 1
    -10,   7,   2,  -1,   2,   1,   9, -10,  // rank 2
    -10,  11,  15,  10,   8,  11,  12,  -9,  // rank 3
    -10,   0,  10,   9,   9,  12,   0,  -8,  // rank 4
     -9,   6,   4,   8,  10,   5,   4, -10,  // rank 5
    -11,   0,   5,  12,  10,   6,  -1, -11,  // rank 6
    -10,  -1,   0,   0,   0,   0,   1, -10,  // rank 7
    -20, -10, -10,  -9, -10, -10, -11, -20,  // rank 8
};

const int8_t rook_table[64] = {
     -4,  -2,  -1,  11,   6,  13,  -2,  -8,  // rank 1
    -10,  -3,   0,  -1,  -1,  -1,  -1,  -5,  // rank 2
     -7,   0,   0,  -1,   1,   0,   0,  -5,  // rank 3
     -5,   0,  -2,   0,  -1,   0,   0,  -5,  // rank 4
     -5,  -1,   0,   0,   1,   0,  -1,  -5,  // rank 5
     -5,   0,   1,   0,  -1,   0,   1,  -5,  // rank 6
      6,   8,  12,  11,  10,  10,  10,   5,  // rank 7
      0,   0,   0,   0,   1,   0,   0,   0,  // rank 8
};

const int8_t queen_table[64] = {
    -20, -10,  -8,  -5,  -7, -10, -11, -18,  // rank 1
    -10,   1,   4,   1,  -1,   0,   0, -10,  // rank 2
    -10,   4,   5,   5,   4,   5,   0, -10,  // rank 3
      1,  -1,   5,   5,   6,   5,   1,  -4,  // rank 4
     -5,  -1,   5,   5,   5,   5,   1,  -5,  // rank 5
    -10,   0,   5,   5,   5,   4,  -1, -10,  // rank 6
    -10,   1,   0,   0,   0,   0,   0,  -9,  // rank 7
    -20, -10, -10,  -5,  -5, -10, -10, -20,  // rank 8
};

// Middlegame king values. The back-rank corners score highest (39 on g1), and the ranks from 4
// upward reach -50 in the centre.
const int8_t king_table[64] = {
     20,  29,   8,  -1,   1,   9,  39,  22,  // rank 1
     20,  20,   0,  -1,  -3,   0,  17,  21,  // rank 2
    -10, -20, -20, -21, -22, -20, -21, -10,  // rank 3
    -20, -30, -30, -40, -39, -30, -30, -20,  // rank 4
    -30, -39, -40, -50, -50, -40, -40, -30,  // rank 5
    -30, -40, -40, -50, -50, -40, -40, -30,  // rank 6
    -30, -40, -40, -50, -50, -40, -40, -30,  // rank 7
    -30, -40, -40, -50, -50, -40, -40, -30,  // rank 8
};

// Endgame king values reward the centre (41 on d4) and punish the corners (-50 on a1).
const int8_t king_endgame_table[64] = {
    -50, -30, -30, -30, -30, -30, -30, -49,  // rank 1
    -30, -30,   0,   0,   0,   0, -29, -30,  // rank 2
    -30, -10,  20,  29,  29,  20, -10, -30,  // rank 3
    -30, -10,  30,  41,  40,  30, -10, -30,  // rank 4
    -30, -10,  30,  40,  40,  30, -10, -30,  // rank 5
    -30, -10,  20,  30,  30,  20, -10, -30,  // rank 6
    -30, -20, -10,   0,   0, -10, -20, -30,  // rank 7
    -50, -40, -30, -20, -20, -30, -40, -50,  // rank 8
};

// The KING entry is the middlegame table. evaluate switches to king_endgame_table by adding the
// difference between the two tables once few pieces remain.
const int8_t* const pst_tables[7] = {nullptr,     pawn_table, knight_table, bishop_table,
                                     rook_table,  queen_table, king_table};

namespace {

// Adds the file steps and rank steps to the nearest centre cell: indices 0..3 measure to 3, and
// 4..7 measure to 4. So a1 (index 0) gives 3 + 3 = 6, and e4 (index 28) gives 0.
constexpr int8_t distance_to_centre(int index) {
    int file = index & 7;
    int rank = index >> 3;
    int df = file <= 3 ? 3 - file : file - 4;
    int dr = rank <= 3 ? 3 - rank : rank - 4;
    return static_cast<int8_t>(df + dr);
}

}  // namespace

// Each ROW expands to the eight entries of one rank, so entry i holds distance_to_centre(i) for i
// = 0..63 in order.
const int8_t centre_distance[64] = {
#define ROW(r)                                                                                        \
    distance_to_centre(r * 8 + 0), distance_to_centre(r * 8 + 1), distance_to_centre(r * 8 + 2),     \
        distance_to_centre(r * 8 + 3), distance_to_centre(r * 8 + 4), distance_to_centre(r * 8 + 5), \
        distance_to_centre(r * 8 + 6), distance_to_centre(r * 8 + 7)
    ROW(0), ROW(1), ROW(2), ROW(3), ROW(4), ROW(5), ROW(6), ROW(7)
#undef ROW
};

// White indexes this by 0x88 rank, and Black by 7 - rank. A pawn one step from promotion earns
// 140, and ranks 0 and 7 earn nothing.
const int32_t passed_bonus[8] = {0, 0, 20, 40, 70, 110, 140, 0};

}  // namespace compact
