// Make and unmake: the new state starts as a copy of the current one and the piece
// primitives update pieces, sums and keys; unmake moves pieces home and steps back.
#include <cassert>
#include <cstddef>
#include <cstring>

#include "position.h"
#include "tables.h"
#include "zobrist.h"

// Applies m without checking it, so the caller must pass a move that is valid in this position.
// The pieces, sums and key are updated through move_piece, remove_piece and add_piece.
void Position::make_move(Move m) {
    // Callers keep game line plus search within the stack (remaining_states()).
    assert(state_index + 1 < STATE_STACK_SIZE);
    const Color us = side_to_move;
    const Square from = move_from(m), to = move_to(m);
    const MoveKind kind = move_kind(m);

    // Everything before the check squares carries over; those are worked out when asked for.
    std::memcpy(static_cast<void*>(&states[state_index + 1]), st, offsetof(PlyState, check_squares));
    ++state_index;
    st = &states[state_index];
    ++st->rule50;
    ++st->plies_from_null;
    st->last_move = m;
    st->captured = 0;
    ++game_ply;

    // The old en-passant file key is removed before a double push can add a new one. Without that,
    // the stale file would stay in the key.
    if (st->ep_square != NO_SQUARE) {
        st->key ^= zobrist_ep[st->ep_square & 7];
        st->ep_square = NO_SQUARE;
    }

    // Squares whose contents change, and whether a king moves or is taken.
    Bitboard changed = square_bb(from) | square_bb(to);
    bool king_touched = false;
    // A castling move is encoded by the king's squares, and the rook's squares are derived from
    // the king's destination.
    if (kind == MOVE_CASTLING) {
        Square rook_from, rook_to;
        castling_rook_squares(to, rook_from, rook_to);
        move_piece(from, to);
        move_piece(rook_from, rook_to);
        king_touched = true;
    } else {
        const PieceType k = type_of(board[from]);
        // Capturing a king also counts as touching one. The target is read before it is removed.
        king_touched = k == KING || type_of(board[to]) == KING;
        if (kind == MOVE_EN_PASSANT) {
            // The captured pawn stands beside the destination, on the mover's side of it. Example:
            // White e5xd6 has to = 43, so cap = 35 (d5).
            const Square cap = us == WHITE ? to - 8 : to + 8;
            changed |= square_bb(cap);
            st->captured = static_cast<uint32_t>(board[cap]);
            remove_piece(cap);
            move_piece(from, to);
        } else {
            if (board[to] != 0) {
                st->captured = static_cast<uint32_t>(board[to]);
                remove_piece(to);
                st->rule50 = 0;
            }
            move_piece(from, to);
            // The pawn is moved first and then swapped for the promoted piece on the same square.
            if (kind == MOVE_PROMOTION) {
                remove_piece(to);
                add_piece(make_piece(us, promotion_type(m)), to);
            }
        }
        if (k == PAWN) {
            st->rule50 = 0;
            // Example: e2-e4 has from = 12 and to = 28, so the en-passant square is 20 (e3).
            if (to - from == (us == WHITE ? 16 : -16)) {
                st->ep_square = static_cast<uint32_t>(us == WHITE ? from + 8 : from - 8);
                st->key ^= zobrist_ep[st->ep_square & 7];
            }
        }
    }

    // Touching a king or rook home square, by moving from it or capturing on it, clears the rights
    // that castling_mask gives that square. The key swaps the old rights entry for the new one.
    const uint32_t lost = castling_mask[from] | castling_mask[to];
    if (st->castling_rights & lost) {
        const uint32_t old_rights = st->castling_rights;
        st->castling_rights = old_rights & ~lost;
        st->key ^= zobrist_castling[old_rights] ^ zobrist_castling[st->castling_rights];
    }

    st->key ^= zobrist_side;
    side_to_move = us ^ 1;
    // Moving or capturing a king needs a full recompute. Otherwise only lines through the changed
    // squares are refreshed.
    if (king_touched) update_check_info();
    else update_check_info_after(changed);
}

// Must receive the same move the last make_move applied. The side is flipped back first, so us is
// the mover. Key, rule50, rights and en passant need no undo because stepping back to the previous
// state restores them.
void Position::unmake_move(Move m) {
    side_to_move ^= 1;
    --game_ply;
    const Color us = side_to_move;
    const Square from = move_from(m), to = move_to(m);
    const MoveKind kind = move_kind(m);

    if (kind == MOVE_CASTLING) {
        Square rook_from, rook_to;
        castling_rook_squares(to, rook_from, rook_to);
        move_piece(to, from);
        move_piece(rook_to, rook_from);
    } else if (kind == MOVE_PROMOTION) {
        remove_piece(to);
        add_piece(make_piece(us, PAWN), to);
        move_piece(to, from);
        // The captured piece read from the state being left goes back on the destination square.
        if (st->captured) add_piece(static_cast<Piece>(st->captured), to);
    } else {
        move_piece(to, from);
        if (st->captured) {
            // The captured pawn goes back beside the destination, as it was taken in make_move.
            const Square cap = kind == MOVE_EN_PASSANT ? (us == WHITE ? to - 8 : to + 8) : to;
            add_piece(static_cast<Piece>(st->captured), cap);
        }
    }

    --state_index;
    st = &states[state_index];
}

void Position::make_null_move() {
    assert(state_index + 1 < STATE_STACK_SIZE);
    // Unlike make_move, the whole state is copied, including the check squares, before they are
    // recomputed.
    states[state_index + 1] = *st;
    ++state_index;
    st = &states[state_index];
    ++st->rule50;
    st->last_move = MOVE_NULL;
    st->captured = 0;
    // Reset to 0 on a null move, where make_move only increments it.
    st->plies_from_null = 0;
    ++game_ply;
    if (st->ep_square != NO_SQUARE) {
        st->key ^= zobrist_ep[st->ep_square & 7];
        st->ep_square = NO_SQUARE;
    }
    side_to_move ^= 1;
    st->key ^= zobrist_side;
    update_check_info();
}

void Position::unmake_null_move() {
    side_to_move ^= 1;
    --game_ply;
    --state_index;
    st = &states[state_index];
}
