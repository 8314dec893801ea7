// Position construction, the piece primitives that keep every incremental
// quantity in step, the attack test and the check/pin information.
#include "position.h"

#include <algorithm>
#include <mutex>

#include "pst.h"
#include "tables.h"
#include "zobrist.h"

namespace {

// Lets the shared castling_mask table be filled exactly once, even when several threads construct
// positions at the same time.
std::once_flag castling_mask_filled;

void fill_castling_mask() {
    // Each square maps to the castling rights tied to it: a king's home square carries both of its
    // side's rights, and a rook corner carries one.
    for (uint32_t& m : castling_mask) m = 0;
    castling_mask[SQ_A1] = WHITE_OOO;
    castling_mask[SQ_E1] = WHITE_OO | WHITE_OOO;
    castling_mask[SQ_H1] = WHITE_OO;
    castling_mask[SQ_A8] = BLACK_OOO;
    castling_mask[SQ_E8] = BLACK_OO | BLACK_OOO;
    castling_mask[SQ_H8] = BLACK_OO;
}

}  // namespace

Position::Position()
    : board{}, pawn_file_bits{}, by_type{}, by_color{}, side_to_move(WHITE), game_ply(0),
      states(new PlyState[STATE_STACK_SIZE]), state_index(0), st(nullptr) {
    // Every state starts zeroed with no en passant square, so each slot begins in the same defined
    // state.
    for (int32_t i = 0; i < STATE_STACK_SIZE; ++i) {
        states[i] = PlyState{};
        states[i].ep_square = NO_SQUARE;
    }
    // The mask is filled before set_fen runs, so the start position is built with the table in
    // place.
    std::call_once(castling_mask_filled, fill_castling_mask);
    set_fen(START_FEN);
}

void Position::keep_recent_states(int32_t count) {
    // For example, with state_index 10 and count 3, states 8 to 10 are copied to 0 to 2 and
    // state_index becomes 2. st must be re-pointed because it still addresses the old slot.
    const int32_t first = state_index + 1 - count;
    std::copy(&states[first], &states[state_index + 1], &states[0]);
    state_index = count - 1;
    st = &states[state_index];
}

void Position::add_piece(Piece p, Square s) {
    const PieceType k = type_of(p);
    const Color c = color_of(p);
    board[s] = p;
    by_type[k] |= square_bb(s);
    by_color[c] |= square_bb(s);
    // Only pawns change pawn_file_bits and pawn_key, so the pawn key depends on pawn placement
    // alone.
    if (k == PAWN) {
        pawn_file_bits[c][file_of(s)] |= static_cast<uint8_t>(1u << rank_of(s));
        st->pawn_key ^= zobrist_psq[p][s];
    }
    // The sums are White minus Black; Black reads the tables at the rank-mirrored square s ^ 56
    // and subtracts.
    if (c == WHITE) {
        st->mat += piece_value[k];
        st->pst_mg += pst_mg_table[k][s];
        st->pst_eg += pst_eg_table[k][s];
    } else {
        st->mat -= piece_value[k];
        st->pst_mg -= pst_mg_table[k][s ^ 56];
        st->pst_eg -= pst_eg_table[k][s ^ 56];
    }
    // The phase material counts knights to queens of both colours with the same sign.
    if (k >= KNIGHT && k <= QUEEN) st->ph_mat += piece_value[k];
    st->key ^= zobrist_psq[p][s];
}

void Position::remove_piece(Square s) {
    const Piece p = board[s];
    const PieceType k = type_of(p);
    const Color c = color_of(p);
    board[s] = 0;
    by_type[k] &= ~square_bb(s);
    by_color[c] &= ~square_bb(s);
    // This mirrors add_piece step for step, so adding a piece and then removing it restores every
    // key and sum.
    if (k == PAWN) {
        pawn_file_bits[c][file_of(s)] &= static_cast<uint8_t>(~(1u << rank_of(s)));
        st->pawn_key ^= zobrist_psq[p][s];
    }
    if (c == WHITE) {
        st->mat -= piece_value[k];
        st->pst_mg -= pst_mg_table[k][s];
        st->pst_eg -= pst_eg_table[k][s];
    } else {
        st->mat += piece_value[k];
        st->pst_mg += pst_mg_table[k][s ^ 56];
        st->pst_eg += pst_eg_table[k][s ^ 56];
    }
    if (k >= KNIGHT && k <= QUEEN) st->ph_mat -= piece_value[k];
    st->key ^= zobrist_psq[p][s];
}

void Position::move_piece(Square from, Square to) {
    const Piece p = board[from];
    const PieceType k = type_of(p);
    const Color c = color_of(p);
    // The XOR clears from and sets to only because to is empty; material and phase material stay
    // unchanged, so only the piece-square sums move.
    const Bitboard both = square_bb(from) | square_bb(to);
    board[from] = 0;
    board[to] = p;
    by_type[k] ^= both;
    by_color[c] ^= both;
    const uint64_t key_change = zobrist_psq[p][from] ^ zobrist_psq[p][to];
    if (k == PAWN) {
        pawn_file_bits[c][file_of(from)] &= static_cast<uint8_t>(~(1u << rank_of(from)));
        pawn_file_bits[c][file_of(to)] |= static_cast<uint8_t>(1u << rank_of(to));
        st->pawn_key ^= key_change;
    }
    if (c == WHITE) {
        st->pst_mg += pst_mg_table[k][to] - pst_mg_table[k][from];
        st->pst_eg += pst_eg_table[k][to] - pst_eg_table[k][from];
    } else {
        st->pst_mg -= pst_mg_table[k][to ^ 56] - pst_mg_table[k][from ^ 56];
        st->pst_eg -= pst_eg_table[k][to ^ 56] - pst_eg_table[k][from ^ 56];
    }
    st->key ^= key_change;
}

Bitboard Position::square_attackers(Square s, Bitboard occupancy) const {
    const Bitboard rooks_queens = by_type[ROOK] | by_type[QUEEN];
    const Bitboard bishops_queens = by_type[BISHOP] | by_type[QUEEN];
    // A white pawn attacks s exactly when it stands where a black pawn on s would attack, and the
    // reverse holds for black pawns.
    return (pawn_attacks[BLACK][s] & pieces(WHITE, PAWN)) | (pawn_attacks[WHITE][s] & pieces(BLACK, PAWN)) |
           (piece_attacks[KNIGHT][s] & by_type[KNIGHT]) | (piece_attacks[KING][s] & by_type[KING]) |
           (rook_attacks(s, occupancy) & rooks_queens) | (bishop_attacks(s, occupancy) & bishops_queens);
}

namespace {

// Blockers of the king of colour c on ksq against the enemy's sliders, and those sliders.
inline void find_pins(const Position& pos, Color c, Square ksq, Bitboard occ, Bitboard& blockers, Bitboard& pinners) {
    const Color them = c ^ 1;
    blockers = 0;
    pinners = 0;
    // Enemy sliders that share an empty-board line with the king, whatever stands between them.
    const Bitboard snipers =
        pos.by_color[them] & ((piece_attacks[ROOK][ksq] & (pos.by_type[ROOK] | pos.by_type[QUEEN])) |
                              (piece_attacks[BISHOP][ksq] & (pos.by_type[BISHOP] | pos.by_type[QUEEN])));
    // The snipers are taken out of the occupancy, so a nearer sniper is not counted as the blocker
    // of one behind it on the same line.
    const Bitboard occ_without = occ ^ snipers;
    Bitboard rest = snipers;
    while (rest) {
        const Square s = pop_lsb(rest);
        const Bitboard b = occ_without & between_squares[ksq][s];
        // Exactly one piece of either colour between the king and the slider makes it a blocker
        // and the slider a pinner.
        if (b && !more_than_one(b)) {
            blockers |= b;
            pinners |= square_bb(s);
        }
    }
}

}  // namespace

// The method is const but writes through st, which points at the current state rather than into
// the object.
void Position::fill_check_squares() const {
    const Bitboard occ = occupancy();
    const Color them = side_to_move ^ 1;
    const Square ksq = king_square(them);
    Bitboard* cs = st->check_squares;
    st->check_squares_set = true;
    cs[NO_PIECE_TYPE] = 0;
    if (ksq == NO_SQUARE) {
        for (PieceType k = PAWN; k <= KING; ++k) cs[k] = 0;
        return;
    }
    // A pawn of the side to move attacks the enemy king from the squares that an enemy pawn on the
    // king's square would attack.
    cs[PAWN] = pawn_attacks[them][ksq];
    cs[KNIGHT] = piece_attacks[KNIGHT][ksq];
    cs[BISHOP] = bishop_attacks(ksq, occ);
    cs[ROOK] = rook_attacks(ksq, occ);
    cs[QUEEN] = cs[BISHOP] | cs[ROOK];
    cs[KING] = piece_attacks[KING][ksq];
}

void Position::update_check_info_after(Bitboard changed) {
    const Bitboard occ = occupancy();
    for (Color c : {WHITE, BLACK}) {
        const Square ksq = king_square(c);
        // Pins are recomputed only for a king whose queen lines touch a changed square; the other
        // king's sets keep the values copied into this state.
        if (ksq != NO_SQUARE && (piece_attacks[QUEEN][ksq] & changed))
            find_pins(*this, c, ksq, occ, st->blockers[c], st->pinners[c ^ 1]);
    }
    const Color them = side_to_move ^ 1;
    const Square ksq = king_square(side_to_move);
    if (ksq == NO_SQUARE) {
        st->checkers = 0;
    } else {
        const Bitboard theirs = by_color[them];
        const Bitboard rooks_queens = (by_type[ROOK] | by_type[QUEEN]) & theirs;
        const Bitboard bishops_queens = (by_type[BISHOP] | by_type[QUEEN]) & theirs;
        Bitboard checkers = ((pawn_attacks[side_to_move][ksq] & by_type[PAWN]) |
                             (piece_attacks[KNIGHT][ksq] & by_type[KNIGHT]) | (piece_attacks[KING][ksq] & by_type[KING])) &
                            theirs;
        // The ray lookup runs only when an enemy rook or queen shares an empty-board line with the
        // king.
        if (piece_attacks[ROOK][ksq] & rooks_queens) checkers |= rook_attacks(ksq, occ) & rooks_queens;
        if (piece_attacks[BISHOP][ksq] & bishops_queens) checkers |= bishop_attacks(ksq, occ) & bishops_queens;
        st->checkers = checkers;
    }
    // Occupancy has changed, so check_squares is rebuilt on its next use.
    st->check_squares_set = false;
}

void Position::update_check_info() {
    const Bitboard occ = occupancy();
    for (Color c : {WHITE, BLACK}) {
        const Square ksq = king_square(c);
        if (ksq == NO_SQUARE) {
            st->blockers[c] = 0;
            st->pinners[c ^ 1] = 0;
        } else {
            find_pins(*this, c, ksq, occ, st->blockers[c], st->pinners[c ^ 1]);
        }
    }
    const Square ksq = king_square(side_to_move);
    // Attackers of our king that belong to the opponent; without a king the set is empty.
    st->checkers = ksq == NO_SQUARE ? 0 : square_attackers(ksq, occ) & by_color[side_to_move ^ 1];
    st->check_squares_set = false;
}
