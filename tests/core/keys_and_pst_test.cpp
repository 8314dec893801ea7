// Hash keys (the splitmix64 stream and how a position's key is composed), move
// text, and the piece-square sets with their selector.
#include <gtest/gtest.h>

#include "core_test_util.h"
#include "position.h"
#include "pst.h"
#include "zobrist.h"

namespace {

// Reference splitmix64 step: the state advances by the increment first, then that advanced value
// is mixed and returned, so the key tables can be checked draw by draw against an independent copy
// of the stream.
uint64_t splitmix_draw(uint64_t& state) {
    state += 0x9E3779B97F4A7C15ULL;
    uint64_t z = state;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

// Rebuilds the key from the board and state fields alone, without the incremental updates in
// make_move, so a mismatch points at the incremental path.
uint64_t key_from_scratch(const Position& pos) {
    uint64_t key = 0;
    for (Square s = 0; s < 64; ++s)
        if (pos.board[s]) key ^= zobrist_psq[pos.board[s]][s];
    // A single lookup covers all rights because the table is indexed by the whole rights mask,
    // whose entries are XORs of the single-right entries.
    key ^= zobrist_castling[pos.st->castling_rights];
    // Only the file enters the key: e3 is square 20, and 20 & 7 gives file 4.
    if (pos.st->ep_square != NO_SQUARE) key ^= zobrist_ep[pos.st->ep_square & 7];
    if (pos.side_to_move == WHITE) key ^= zobrist_side;
    return key;
}

}  // namespace

TEST(Keys, DrawOrderOfTheStream) {
    uint64_t state = 0x4252454C;
    // The first draw mixes the advanced state, not the seed.
    EXPECT_EQ(splitmix_draw(state), zobrist_psq[make_piece(WHITE, PAWN)][0]);
    uint64_t s2 = 0x4252454C;
    // The 767 skipped draws plus this one make 768, which fills 12 piece rows of 64 squares, so
    // the black king on the last square takes the last psq draw; the 8 files, the 4 single rights
    // and the side entry follow in that order.
    for (int i = 0; i < 767; ++i) splitmix_draw(s2);
    EXPECT_EQ(splitmix_draw(s2), zobrist_psq[make_piece(BLACK, KING)][63]);
    for (int f = 0; f < 8; ++f) EXPECT_EQ(splitmix_draw(s2), zobrist_ep[f]);
    EXPECT_EQ(splitmix_draw(s2), zobrist_castling[WHITE_OO]);
    EXPECT_EQ(splitmix_draw(s2), zobrist_castling[WHITE_OOO]);
    EXPECT_EQ(splitmix_draw(s2), zobrist_castling[BLACK_OO]);
    EXPECT_EQ(splitmix_draw(s2), zobrist_castling[BLACK_OOO]);
    EXPECT_EQ(splitmix_draw(s2), zobrist_side);

    // Rows 0, 7, 8 and 15 take no draws and stay zero.
    for (int row : {0, 7, 8, 15})
        for (Square s = 0; s < 64; ++s) EXPECT_EQ(0u, zobrist_psq[row][s]);
    EXPECT_EQ(0u, zobrist_castling[0]);
    // Combined masks are not drawn: mask 15 is the XOR of the four single-bit entries, mask 10
    // that of entries 2 and 8, and the empty mask is zero.
    EXPECT_EQ(zobrist_castling[1] ^ zobrist_castling[2] ^ zobrist_castling[4] ^ zobrist_castling[8], zobrist_castling[15]);
    EXPECT_EQ(zobrist_castling[2] ^ zobrist_castling[8], zobrist_castling[10]);
}

TEST(Keys, KeyComposition) {
    Position pos;
    EXPECT_EQ(key_from_scratch(pos), pos.st->key);
    pos.make_move(find_move(pos, "e2e4"));
    EXPECT_EQ(key_from_scratch(pos), pos.st->key);
    EXPECT_EQ(20u, pos.st->ep_square);  // set although no Black pawn can take
    pos.make_move(find_move(pos, "g8f6"));
    EXPECT_EQ(NO_SQUARE, static_cast<Square>(pos.st->ep_square));
    EXPECT_EQ(key_from_scratch(pos), pos.st->key);

    // An en-passant square nobody can use still changes the key.
    Position a, b;
    a.set_fen("4k3/8/8/8/4P3/8/8/4K3 b - e3 0 1");
    b.set_fen("4k3/8/8/8/4P3/8/8/4K3 b - - 0 1");
    EXPECT_NE(a.st->key, b.st->key);
    // The unusable e3 square adds exactly the file-4 entry.
    EXPECT_EQ(a.st->key ^ zobrist_ep[4], b.st->key);
    // The pawn key ignores en passant and the side to move and has no king entries, so with one
    // pawn it is just that pawn's entry for e4, square 28.
    EXPECT_EQ(a.st->pawn_key, b.st->pawn_key);
    EXPECT_EQ(zobrist_psq[make_piece(WHITE, PAWN)][28], a.st->pawn_key);
}

TEST(MoveText, Encodings) {
    EXPECT_EQ("0000", move_to_uci(MOVE_NONE));
    EXPECT_EQ("0000", move_to_uci(MOVE_NULL));
    EXPECT_EQ("b1c1", move_to_uci(encode_move(1, 2)));
    // Bits 0-5 hold the origin and bits 6-11 the target; 0x7000 sets kind 1 in bits 14-15 plus 3
    // in bits 12-13 for a queen, and 0x4000 has 0 there for a knight.
    EXPECT_EQ("g7h8q", move_to_uci(static_cast<Move>(54 | 63 << 6 | 0x7000)));
    EXPECT_EQ("g7h8r", move_to_uci(static_cast<Move>(54 | 63 << 6 | 0x6000)));
    EXPECT_EQ("g7h8b", move_to_uci(static_cast<Move>(54 | 63 << 6 | 0x5000)));
    EXPECT_EQ("g7h8n", move_to_uci(static_cast<Move>(54 | 63 << 6 | 0x4000)));
    // 0xC184 is 4 | 6 << 6 | 3 << 14, e1 to g1 with kind 3, as the encoder confirms below;
    // castling prints as the king's move.
    EXPECT_EQ("e1g1", move_to_uci(0xC184));
    EXPECT_EQ("e1c1", move_to_uci(0xC084));
    EXPECT_EQ("e8g8", move_to_uci(0xCFBC));
    EXPECT_EQ("e8c8", move_to_uci(0xCEBC));
    EXPECT_EQ("h8a1", move_to_uci(encode_move(63, 0)));
    EXPECT_EQ("e5d6", move_to_uci(encode_move(36, 43, MOVE_EN_PASSANT)));
    // Promotion bits of other kinds are not printed.
    EXPECT_EQ("e2e4", move_to_uci(static_cast<Move>(encode_move(12, 28) | 0x3000)));
    EXPECT_EQ(0xC184, encode_move(SQ_E1, SQ_G1, MOVE_CASTLING));
    EXPECT_EQ(54 | 63 << 6 | 0x7000, encode_promotion(54, 63, QUEEN));
}

TEST(PieceSquare, OrientationOfBothSets) {
    EXPECT_EQ(1u, pst_is_pesto);
    const int mg_pawn_rank7[8] = {98, 134, 61, 95, 68, 126, 34, -11};
    const int mg_knight_rank1[8] = {-105, -21, -58, -33, -17, -28, -19, -23};
    const int eg_pawn_rank7[8] = {178, 173, 158, 134, 147, 132, 165, 187};
    const int mg_king_rank1[8] = {-15, 36, 12, -54, 8, -28, 24, 14};
    const int eg_king_rank8[8] = {-74, -35, -18, -18, -11, 15, 4, -17};
    const int l_mg_pawn_rank7[8] = {37, 8, -38, 22, 10, 33, 6, -21};
    const int l_mg_king_rank6[8] = {0, 36, 0, 0, 0, 0, 30, 0};
    const int l_mg_king_rank1[8] = {-9, 0, 9, -8, 0, -14, 1, -4};
    const int l_eg_king_rank8[8] = {35, 22, 25, 17, 32, 12, 43, 36};
    const int l_eg_pawn_rank7[8] = {16, 22, 21, 21, 28, 24, 27, 11};
    // Squares count from a1 = 0, so rank 1 is 0-7, rank 6 is 40-47, rank 7 is 48-55 and rank 8 is
    // 56-63, each listed from file a to h.
    for (int f = 0; f < 8; ++f) {
        EXPECT_EQ(mg_pawn_rank7[f], pesto_mg_table[PAWN][48 + f]);
        EXPECT_EQ(mg_knight_rank1[f], pesto_mg_table[KNIGHT][f]);
        EXPECT_EQ(eg_pawn_rank7[f], pesto_eg_table[PAWN][48 + f]);
        EXPECT_EQ(mg_king_rank1[f], pesto_mg_table[KING][f]);
        EXPECT_EQ(eg_king_rank8[f], pesto_eg_table[KING][56 + f]);
        EXPECT_EQ(l_mg_pawn_rank7[f], learned_mg_table[PAWN][48 + f]);
        EXPECT_EQ(f == 3 ? -5 : 0, learned_mg_table[PAWN][8 + f]);
        EXPECT_EQ(l_mg_king_rank6[f], learned_mg_table[KING][40 + f]);
        EXPECT_EQ(l_mg_king_rank1[f], learned_mg_table[KING][f]);
        EXPECT_EQ(0, learned_mg_table[KING][48 + f]);
        EXPECT_EQ(0, learned_mg_table[KING][56 + f]);
        EXPECT_EQ(l_eg_king_rank8[f], learned_eg_table[KING][56 + f]);
        EXPECT_EQ(l_eg_pawn_rank7[f], learned_eg_table[PAWN][48 + f]);
    }
    // Every set leaves type row 0 at zero, and also pawn entries on ranks 1 and 8.
    for (const auto* table : {&pesto_mg_table, &pesto_eg_table, &learned_mg_table, &learned_eg_table}) {
        for (Square s = 0; s < 64; ++s) EXPECT_EQ(0, (*table)[0][s]);
        for (int f = 0; f < 8; ++f) {
            EXPECT_EQ(0, (*table)[PAWN][f]);
            EXPECT_EQ(0, (*table)[PAWN][56 + f]);
        }
    }
}

TEST(PieceSquare, SelectorAndRunningSums) {
    Position pos;
    EXPECT_EQ(0, pos.st->pst_mg);
    EXPECT_EQ(0, pos.st->pst_eg);
    EXPECT_EQ(0, pos.st->mat);
    EXPECT_EQ(6766, pos.st->ph_mat);

    // Kings on e1 and e8 cancel (e8 ^ 56 = e1); only the pawn remains, mirrored for Black.
    pos.set_fen("4k3/8/8/8/8/8/4P3/4K3 w - - 0 1");
    EXPECT_EQ(pst_mg_table[PAWN][12], pos.st->pst_mg);
    EXPECT_EQ(pst_eg_table[PAWN][12], pos.st->pst_eg);
    // A lone White pawn gives mat 82, and ph_mat falls to 0, so kings and pawns add nothing to it.
    EXPECT_EQ(82, pos.st->mat);
    EXPECT_EQ(0, pos.st->ph_mat);
    Position black_pawn;
    black_pawn.set_fen("4k3/4p3/8/8/8/8/8/4K3 w - - 0 1");
    // e7 is square 52 and 52 ^ 56 is 12, so the Black pawn reads White's e2 entry, negated.
    EXPECT_EQ(-pst_mg_table[PAWN][12], black_pawn.st->pst_mg);
    EXPECT_EQ(-82, black_pawn.st->mat);
    const int32_t before = pos.st->pst_mg;

    // The selector changes global state that every later Position reads; the destructor restores
    // the pesto set even if the test returns early.
    struct RestorePesto {
        ~RestorePesto() { select_pst_tables(true); }
    } restore;
    select_pst_tables(false);
    EXPECT_EQ(0u, pst_is_pesto);
    EXPECT_EQ(before, pos.st->pst_mg);  // existing sums are not recomputed
    Position learned;
    learned.set_fen("4k3/8/8/8/8/8/4P3/4K3 w - - 0 1");
    // A position set up after the switch sums from the learned tables.
    EXPECT_EQ(learned_mg_table[PAWN][12], learned.st->pst_mg);
    EXPECT_EQ(learned_eg_table[PAWN][12], learned.st->pst_eg);
    select_pst_tables(true);
    EXPECT_EQ(1u, pst_is_pesto);
    EXPECT_EQ(pesto_mg_table[KNIGHT][0], pst_mg_table[KNIGHT][0]);
}
