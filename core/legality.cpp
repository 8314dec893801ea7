// Legality of a pseudo-legal move, pseudo-legality of an arbitrary (stored) move,
// and whether a move gives check, all without making the move.
#include "movegen.h"
#include "position.h"
#include "tables.h"

// En passant and king moves; the other cases are inline in position.h.
bool Position::is_legal_slow(Move m) const {
    const Color us = side_to_move, them = us ^ 1;
    const Square from = move_from(m), to = move_to(m);

    if (move_kind(m) == MOVE_EN_PASSANT) {
        const Square ksq = king_square(us);
        if (ksq == NO_SQUARE) return true;
        // Both pawns leave their squares at once, which can open a rank as well as a diagonal.
        const Square cap = us == WHITE ? to - 8 : to + 8;
        const Bitboard theirs = by_color[them] & ~square_bb(cap);
        const Bitboard occ = (occupancy() ^ square_bb(from) ^ square_bb(cap)) | square_bb(to);
        return !(square_attackers(ksq, occ) & theirs);
    }
    // A king move: the king leaves the occupancy, so a checking slider also covers the square behind it.
    return !attacked_by(them, to, occupancy() ^ square_bb(from));
}

bool Position::is_pseudo_legal(Move m) const {
    if (m == MOVE_NONE || m == MOVE_NULL) return false;
    const Color us = side_to_move, them = us ^ 1;
    const Square from = move_from(m), to = move_to(m);
    const MoveKind kind = move_kind(m);
    const Piece p = board[from];
    if (p == 0 || color_of(p) != us) return false;
    if (by_color[us] & square_bb(to)) return false;
    const PieceType k = type_of(p);
    const Bitboard occ = occupancy();

    if (kind == MOVE_CASTLING) {
        // Exactly the castling moves the generator would produce here.
        if (k != KING || st->checkers) return false;
        ScoredMove castles[2];
        const ScoredMove* const end = us == WHITE ? generate_castling<WHITE>(*this, castles, castles + 2)
                                                  : generate_castling<BLACK>(*this, castles, castles + 2);
        for (const ScoredMove* c = castles; c != end; ++c)
            if (move_from(c->move) == from && move_to(c->move) == to) return true;
        return false;
    }

    if (k == PAWN) {
        if (kind == MOVE_EN_PASSANT) {
            const Square cap = us == WHITE ? to - 8 : to + 8;
            // The captured pawn must really be there; a FEN can name any en-passant square.
            return static_cast<uint32_t>(to) == st->ep_square && board[to] == 0 &&
                   (pawn_attacks[us][from] & square_bb(to)) && cap >= 0 && cap < 64 &&
                   board[cap] == make_piece(them, PAWN);
        }
        const bool last_rank = rank_of(to) == (us == WHITE ? 7 : 0);
        if ((kind == MOVE_PROMOTION) != last_rank) return false;
        if (pawn_attacks[us][from] & square_bb(to)) return (by_color[them] & square_bb(to)) != 0;
        const int forward = us == WHITE ? 8 : -8;
        if (to == from + forward) return board[to] == 0;
        if (to == from + 2 * forward)
            return rank_of(from) == (us == WHITE ? 1 : 6) && board[to] == 0 && board[from + forward] == 0;
        return false;
    }

    // Only pawns capture en passant: making such a move with another piece would remove
    // whatever stands behind the destination.
    if (kind == MOVE_PROMOTION || kind == MOVE_EN_PASSANT) return false;
    return (attacks_by_type(k, from, occ) & square_bb(to)) != 0;
}

// Every kind of move, rule by rule; move_gives_check (position.h) answers normal moves
// from the check squares and blockers alone and comes here for the other kinds.
bool Position::gives_check_slow(Move m) const {
    const Color us = side_to_move, them = us ^ 1;
    const Square ksq = king_square(them);
    if (ksq == NO_SQUARE) return false;
    const Square from = move_from(m), to = move_to(m);
    const MoveKind kind = move_kind(m);
    const Bitboard occ = occupancy();
    const Bitboard king_bb = square_bb(ksq);
    const bool discovered = (st->blockers[them] & square_bb(from)) && !(line_squares[from][to] & king_bb);

    if (kind == MOVE_PROMOTION)
        return (attacks_by_type(promotion_type(m), to, occ ^ square_bb(from)) & king_bb) || discovered;

    const PieceType k = type_of(board[from]);
    const Bitboard direct = k == PAWN ? pawn_attacks[us][to] : attacks_by_type(k, to, occ);
    if (direct & king_bb) return true;
    if (discovered) return true;

    if (kind == MOVE_CASTLING) {
        Square rook_home, rook_to;
        castling_rook_squares(to, rook_home, rook_to);
        const Bitboard occ2 = (occ & ~square_bb(from) & ~square_bb(rook_home)) | square_bb(rook_to) | square_bb(to);
        return (rook_attacks(rook_to, occ2) & king_bb) != 0;
    }
    if (kind == MOVE_EN_PASSANT) {
        const Square cap = us == WHITE ? to - 8 : to + 8;
        const Bitboard occ2 = (occ & ~square_bb(from) & ~square_bb(cap)) | square_bb(to);
        return (rook_attacks(ksq, occ2) & by_color[us] & (by_type[ROOK] | by_type[QUEEN])) ||
               (bishop_attacks(ksq, occ2) & by_color[us] & (by_type[BISHOP] | by_type[QUEEN]));
    }
    return false;
}
