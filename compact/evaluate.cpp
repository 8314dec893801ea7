/*
 * Computes a static score in one pass over the 0x88 board. The pass sums material and piece-square
 * values with White positive, records each king's cell, and counts each side's knights to queens
 * and its bishops. Those counts then decide the extra terms: the endgame king table, a bishop-pair
 * bonus, and a mop-up bonus that pulls the kings together and pushes the losing king from the
 * centre. With ten or fewer such pieces, a second pass adds passed-pawn and rook terms. Finally
 * the White-positive total is turned to the side to move's view.
 */
#include "evaluate.h"

#include "board.h"
#include "eval_tables.h"

namespace compact {

namespace {

constexpr int ENDGAME_PIECES = 3;       // at most this many pieces: endgame king table
constexpr int LATE_TERMS_PIECES = 10;   // at most this many pieces: passers and rook terms
constexpr int MOP_UP_MATERIAL = 400;

// Converts a 0x88 square to a 0..63 table index: e4 = 0x34 gives 4 + 8 * 3 = 28.
inline int cell_index(int sq) { return (sq & 7) + 8 * (sq >> 4); }
inline int abs_int(int v) { return v < 0 ? -v : v; }

// True when no enemy pawn stands ahead of the pawn on its file or an adjacent one.
bool is_passed(int sq, bool white) {
    const int file = sq & 7;
    const int rank = sq >> 4;
    const int8_t enemy_pawn = white ? -PAWN : PAWN;
    // The scan covers the pawn's own file and both neighbours, skipping files past a or h.
    for (int f = file - 1; f <= file + 1; ++f) {
        if (f < 0 || f > 7) continue;
        if (white) {
            for (int r = rank + 1; r <= 7; ++r)
                if (board.squares[r * 16 + f] == enemy_pawn) return false;
        } else {
            for (int r = rank - 1; r >= 0; --r)
                if (board.squares[r * 16 + f] == enemy_pawn) return false;
        }
    }
    return true;
}

// Adds 40 for a rook on its seventh rank, then scans its whole file. The file adds 20 with no
// pawns at all, 10 with only enemy pawns, and nothing when an own pawn stands on it.
int rook_terms(int sq, bool white) {
    const int file = sq & 7;
    const int rank = sq >> 4;
    int value = 0;
    if (rank == (white ? 6 : 1)) value += 40;
    bool own_pawn = false;
    bool enemy_pawn = false;
    for (int r = 0; r < 8; ++r) {
        int8_t p = board.squares[r * 16 + file];
        if (p == PAWN) (white ? own_pawn : enemy_pawn) = true;
        else if (p == -PAWN) (white ? enemy_pawn : own_pawn) = true;
    }
    if (!own_pawn) value += enemy_pawn ? 10 : 20;
    return value;
}

}  // namespace

int32_t evaluate() {
    // The running sums are 16-bit, as in the engine's original arithmetic.
    int16_t material = 0;
    int16_t table_sum = 0;
    int white_king = 0;  // a side without a king keeps a1
    int black_king = 0;
    int white_pieces = 0, black_pieces = 0;
    int white_bishops = 0, black_bishops = 0;

    // 0x78 is one past h8 (0x77), so the loop reaches every cell that can hold a square.
    for (int sq = 0; sq < 0x78; ++sq) {
        if (!on_board(sq)) continue;
        const int8_t p = board.squares[sq];
        if (p == 0) continue;
        const int kind = kind_of(p);
        const int index = cell_index(sq);
        if (p > 0) {
            material = static_cast<int16_t>(material + piece_value[kind]);
            table_sum = static_cast<int16_t>(table_sum + pst_tables[kind][index]);
            if (kind == KING) white_king = index;
            if (kind >= KNIGHT && kind <= QUEEN) ++white_pieces;
            if (kind == BISHOP) ++white_bishops;
        } else {
            material = static_cast<int16_t>(material - piece_value[kind]);
            table_sum = static_cast<int16_t>(table_sum - pst_tables[kind][index ^ 56]);
            if (kind == KING) black_king = index;
            if (kind >= KNIGHT && kind <= QUEEN) ++black_pieces;
            if (kind == BISHOP) ++black_bishops;
        }
    }

    int16_t score = static_cast<int16_t>(material + table_sum);
    const int pieces = white_pieces + black_pieces;

    // Replaces each king's middlegame value with its endgame value by adding the difference.
    // Black's index is mirrored so it reads its own row.
    if (pieces <= ENDGAME_PIECES) {
        const int bk = black_king ^ 56;
        score = static_cast<int16_t>(score + king_endgame_table[white_king] - king_table[white_king] -
                                     (king_endgame_table[bk] - king_table[bk]));
    }

    if (white_bishops >= 2) score = static_cast<int16_t>(score + 30);
    if (black_bishops >= 2) score = static_cast<int16_t>(score - 30);

    // Applies when one side leads by at least 400 in material and the other side has no knight,
    // bishop, rook or queen left. Example: kings 2 files and 3 ranks apart give d = 5, so 16 * 9 =
    // 144, plus 47 for each step the losing king stands from the centre.
    if (abs_int(material) >= MOP_UP_MATERIAL) {
        const bool white_ahead = material > 0;
        const int loser_pieces = white_ahead ? black_pieces : white_pieces;
        if (loser_pieces == 0) {
            const int loser_king = white_ahead ? black_king : white_king;
            const int d = abs_int((white_king & 7) - (black_king & 7)) + abs_int((white_king >> 3) - (black_king >> 3));
            const int bonus = 16 * (14 - d) + 47 * centre_distance[loser_king];
            score = static_cast<int16_t>(white_ahead ? score + bonus : score - bonus);
        }
    }

    if (pieces <= LATE_TERMS_PIECES) {
        for (int sq = 0; sq < 0x78; ++sq) {
            if (!on_board(sq)) continue;
            const int8_t p = board.squares[sq];
            const int rank = sq >> 4;
            if (p == PAWN && is_passed(sq, true)) {
                score = static_cast<int16_t>(score + passed_bonus[rank]);
            } else if (p == -PAWN && is_passed(sq, false)) {
                // Black counts ranks from its own side: a Black pawn on 0x88 rank 1 gets
                // passed_bonus[6] = 140.
                score = static_cast<int16_t>(score - passed_bonus[7 - rank]);
            } else if (p == ROOK) {
                score = static_cast<int16_t>(score + rook_terms(sq, true));
            } else if (p == -ROOK) {
                score = static_cast<int16_t>(score - rook_terms(sq, false));
            }
        }
    }

    // Adds 10 for the side to move after the sign change. With White at +50, White to move returns
    // 60 and Black to move returns -40.
    const int16_t result = board.white_to_move ? static_cast<int16_t>(score + 10) : static_cast<int16_t>(10 - score);
    return result;
}

}  // namespace compact
