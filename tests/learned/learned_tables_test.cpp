// The committed "learned" piece-square set: its given rows, bounds and zero rows,
// that the rest was really fitted, and how selecting it reaches the running sums.
#include <gtest/gtest.h>

#include <cstring>

#include "movegen.h"
#include "position.h"
#include "pst.h"

namespace {

struct GivenRow {
    const char* name;
    const int32_t (*table)[64];
    PieceType kind;
    int rank;  // 0 = rank 1
    int32_t values[8];
};

const GivenRow GIVEN_ROWS[] = {
    {"mg pawn rank 7", learned_mg_table, PAWN, 6, {37, 8, -38, 22, 10, 33, 6, -21}},
    {"mg pawn rank 2", learned_mg_table, PAWN, 1, {0, 0, 0, -5, 0, 0, 0, 0}},
    {"mg king rank 8", learned_mg_table, KING, 7, {0, 0, 0, 0, 0, 0, 0, 0}},
    {"mg king rank 7", learned_mg_table, KING, 6, {0, 0, 0, 0, 0, 0, 0, 0}},
    {"mg king rank 6", learned_mg_table, KING, 5, {0, 36, 0, 0, 0, 0, 30, 0}},
    {"mg king rank 1", learned_mg_table, KING, 0, {-9, 0, 9, -8, 0, -14, 1, -4}},
    {"eg king rank 8", learned_eg_table, KING, 7, {35, 22, 25, 17, 32, 12, 43, 36}},
    {"eg pawn rank 7", learned_eg_table, PAWN, 6, {16, 22, 21, 21, 28, 24, 27, 11}},
};

bool is_given(const int32_t (*table)[64], PieceType kind, int rank) {
    for (const GivenRow& row : GIVEN_ROWS)
        if (row.table == table && row.kind == kind && row.rank == rank) return true;
    return false;
}

// Sum of table values over the pieces, White minus mirrored Black.
int32_t table_sum(const Position& pos, const int32_t (*table)[64]) {
    int32_t sum = 0;
    for (Square s = 0; s < 64; ++s) {
        const Piece p = pos.board[s];
        if (p == 0) continue;
        sum += color_of(p) == WHITE ? table[type_of(p)][s] : -table[type_of(p)][s ^ 56];
    }
    return sum;
}

struct RestorePesto {
    ~RestorePesto() { select_pst_tables(true); }
};

}  // namespace

TEST(LearnedTables, GivenRowsStandExactly) {
    for (const GivenRow& row : GIVEN_ROWS) {
        SCOPED_TRACE(row.name);
        for (int file = 0; file < 8; ++file) EXPECT_EQ(row.values[file], row.table[row.kind][row.rank * 8 + file]);
    }
}

TEST(LearnedTables, BoundsAndZeroRows) {
    for (const auto* table : {learned_mg_table, learned_eg_table}) {
        for (Square s = 0; s < 64; ++s) {
            EXPECT_EQ(0, table[0][s]) << "kind 0, square " << s;
            for (PieceType k = PAWN; k <= KING; ++k) {
                EXPECT_GE(table[k][s], -47) << "kind " << k << ", square " << s;
                EXPECT_LE(table[k][s], 50) << "kind " << k << ", square " << s;
            }
        }
        for (int file = 0; file < 8; ++file) {
            EXPECT_EQ(0, table[PAWN][file]);
            EXPECT_EQ(0, table[PAWN][56 + file]);
        }
    }
}

// The entries outside the given rows come from the fit: a placeholder of zeros (or
// a constant) would pass the bounds test but not this one. Squares a piece seldom
// reaches may fit to 0, so only every kind's having values and the whole being
// mostly non-zero are required.
TEST(LearnedTables, FittedEntriesCarryValues) {
    int fitted = 0, nonzero = 0;
    for (const auto* table : {learned_mg_table, learned_eg_table}) {
        for (PieceType k = PAWN; k <= KING; ++k) {
            int kind_nonzero = 0;
            for (Square s = 0; s < 64; ++s) {
                const int rank = s / 8;
                if (is_given(table, k, rank) || (k == PAWN && (rank == 0 || rank == 7))) continue;
                ++fitted;
                if (table[k][s] != 0) ++nonzero, ++kind_nonzero;
            }
            EXPECT_GT(kind_nonzero, 4) << "kind " << k << (table == learned_mg_table ? " mg" : " eg");
        }
    }
    EXPECT_GT(nonzero, fitted / 2);
}

TEST(LearnedTables, SelectorSwitchesBothLiveTables) {
    RestorePesto restore;
    select_pst_tables(false);
    EXPECT_EQ(0u, pst_is_pesto);
    EXPECT_EQ(0, std::memcmp(pst_mg_table, learned_mg_table, sizeof pst_mg_table));
    EXPECT_EQ(0, std::memcmp(pst_eg_table, learned_eg_table, sizeof pst_eg_table));
    select_pst_tables(true);
    EXPECT_EQ(1u, pst_is_pesto);
    EXPECT_EQ(0, std::memcmp(pst_mg_table, pesto_mg_table, sizeof pst_mg_table));
    EXPECT_EQ(0, std::memcmp(pst_eg_table, pesto_eg_table, sizeof pst_eg_table));
}

TEST(LearnedTables, PositionsSetUpAfterTheSwitchSumTheLearnedSet) {
    RestorePesto restore;
    const char* const fens[] = {
        "r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N2N2/PP2BPPP/R2QKB1R w KQ - 4 9",
        "8/5pk1/6p1/3P4/1r6/6P1/5PK1/3R4 b - - 0 40",
        "4k3/8/8/8/8/8/4P3/4K3 w - - 0 1",
    };
    Position before;
    before.set_fen(fens[0]);
    const int32_t pesto_mg = before.st->pst_mg, pesto_eg = before.st->pst_eg;
    ASSERT_EQ(table_sum(before, pesto_mg_table), pesto_mg);

    select_pst_tables(false);
    EXPECT_EQ(pesto_mg, before.st->pst_mg);  // sums of an existing position stay
    EXPECT_EQ(pesto_eg, before.st->pst_eg);
    for (const char* fen : fens) {
        SCOPED_TRACE(fen);
        Position pos;
        pos.set_fen(fen);
        EXPECT_EQ(table_sum(pos, learned_mg_table), pos.st->pst_mg);
        EXPECT_EQ(table_sum(pos, learned_eg_table), pos.st->pst_eg);
    }
    Position first;
    first.set_fen(fens[0]);
    EXPECT_NE(pesto_mg, first.st->pst_mg);

    // Moves made under the learned set keep the sums equal to a fresh set-up.
    Position line;
    line.set_fen(fens[0]);
    for (int ply = 0; ply < 12; ++ply) {
        ScoredMove list[MAX_MOVES];
        const ScoredMove* end = generate_moves(line, list);
        const ScoredMove* pick = list;
        while (pick != end && !line.is_legal(pick->move)) ++pick;
        ASSERT_NE(pick, end);
        line.make_move(pick->move);
    }
    Position fresh;
    fresh.set_fen(line.to_fen());
    EXPECT_EQ(fresh.st->pst_mg, line.st->pst_mg);
    EXPECT_EQ(fresh.st->pst_eg, line.st->pst_eg);
}
