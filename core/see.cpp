// Static exchange evaluation with the swap-list method: least valuable attacker
// first, x-ray attackers revealed as pieces leave the square's lines.
#include "see.h"

#include <algorithm>

#include "tables.h"

int32_t static_exchange_eval(const Position& pos, Move m) {
    const Square from = move_from(m), to = move_to(m);
    const Color mover = pos.side_to_move;
    int32_t gain[31];
    Bitboard occ;

    if (pos.board[from] == 0) return 0;
    if (move_kind(m) == MOVE_EN_PASSANT) {
        const Square cap = mover == WHITE ? to - 8 : to + 8;
        gain[0] = see_value[PAWN];
        occ = (pos.occupancy() & ~square_bb(from) & ~square_bb(cap)) | square_bb(to);
    } else {
        if (pos.board[to] == 0) return 0;
        gain[0] = see_value[type_of(pos.board[to])];
        occ = pos.occupancy() & ~square_bb(from) & ~square_bb(to);
    }
    PieceType on_square = type_of(pos.board[from]);

    // Attackers of both colours, kept up to date as pieces leave: taking a piece off
    // occ can only open the rank, file or diagonal line it stood on, so only the
    // lookup of that line kind is repeated (knights stand on no line through to).
    const Bitboard rooks_queens = pos.by_type[ROOK] | pos.by_type[QUEEN];
    const Bitboard bishops_queens = pos.by_type[BISHOP] | pos.by_type[QUEEN];
    const Bitboard orthogonal = piece_attacks[ROOK][to];
    const Bitboard diagonal = piece_attacks[BISHOP][to];
    Bitboard all = (piece_attacks[KNIGHT][to] & pos.by_type[KNIGHT]) |
                   (piece_attacks[KING][to] & pos.by_type[KING]) |
                   (pawn_attacks[BLACK][to] & pos.pieces(WHITE, PAWN)) |
                   (pawn_attacks[WHITE][to] & pos.pieces(BLACK, PAWN)) |
                   (rook_attacks(to, occ) & rooks_queens) | (bishop_attacks(to, occ) & bishops_queens);

    Color side = mover ^ 1;
    Bitboard attackers = all & pos.by_color[side] & occ;
    if (!attackers) return gain[0];

    int d = 1;
    int last;
    for (;;) {
        PieceType kind = PAWN;
        while (!(attackers & pos.by_type[kind])) ++kind;
        const Square sq = lsb(attackers & pos.by_type[kind]);
        if (d == 31) {
            last = 30;
            break;
        }
        gain[d] = see_value[on_square] - gain[d - 1];
        if (std::max(-gain[d - 1], gain[d]) < 0) {
            last = d - 1;
            break;
        }
        const Bitboard leaving = square_bb(sq);
        occ &= ~leaving;
        if (diagonal & leaving)
            all |= bishop_attacks(to, occ) & bishops_queens;
        else if (orthogonal & leaving)
            all |= rook_attacks(to, occ) & rooks_queens;
        on_square = kind;
        side ^= 1;
        ++d;
        attackers = all & pos.by_color[side] & occ;
        if (!attackers) {
            last = d - 1;
            break;
        }
    }
    for (int i = last; i >= 1; --i) gain[i - 1] = -std::max(-gain[i - 1], gain[i]);
    return gain[0];
}

bool see_loses(const Position& pos, Move m) {
    // Taking a piece worth at least the capturer never loses: the exchange can at
    // worst hand the capturer back. Pawn takes pawn en passant is such a capture.
    if (move_kind(m) == MOVE_EN_PASSANT) return false;
    const Piece victim = pos.board[move_to(m)];
    if (victim != 0 && see_value[type_of(victim)] >= see_value[type_of(pos.board[move_from(m)])]) return false;
    return static_exchange_eval(pos, m) < 0;
}
