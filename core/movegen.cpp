// Pseudo-legal move generation in the engine's fixed order. Every writer stops at the
// end of the caller's list, so an artificial position with more moves than a list
// holds cannot write past it.
#include "movegen.h"

#include "tables.h"

namespace {

inline ScoredMove* emit(ScoredMove* list, const ScoredMove* end, Move m) {
    if (list < end) *list++ = ScoredMove{m, 0};
    return list;
}

// One move per destination in targets, from a pawn that is `offset` squares behind it.
inline ScoredMove* emit_pawn_moves(ScoredMove* list, const ScoredMove* end, Bitboard targets, int offset) {
    while (targets) {
        const Square to = pop_lsb(targets);
        list = emit(list, end, encode_move(to - offset, to));
    }
    return list;
}

inline ScoredMove* emit_promotions(ScoredMove* list, const ScoredMove* end, Bitboard targets, int offset) {
    while (targets) {
        const Square to = pop_lsb(targets);
        for (PieceType k : {QUEEN, ROOK, BISHOP, KNIGHT}) list = emit(list, end, encode_promotion(to - offset, to, k));
    }
    return list;
}

inline ScoredMove* emit_piece_moves(ScoredMove* list, const ScoredMove* end, Square from, Bitboard targets) {
    while (targets) list = emit(list, end, encode_move(from, pop_lsb(targets)));
    return list;
}

// Shifts a set one step along a signed offset (positive toward rank 8).
constexpr Bitboard shift_by(Bitboard b, int offset) { return offset > 0 ? b << offset : b >> -offset; }

template <Color Us>
ScoredMove* generate_all(const Position& pos, ScoredMove* list, const ScoredMove* end) {
    constexpr Color Them = Us ^ 1;
    constexpr int Up = Us == WHITE ? 8 : -8;
    constexpr int CaptureFileUp = Us == WHITE ? 9 : -9;   // toward file h for White, file a for Black
    constexpr int CaptureFileDown = Us == WHITE ? 7 : -7;  // toward file a for White, file h for Black
    constexpr Bitboard NotFileUp = Us == WHITE ? ~FILE_H_BB : ~FILE_A_BB;    // pawns that can take +-9
    constexpr Bitboard NotFileDown = Us == WHITE ? ~FILE_A_BB : ~FILE_H_BB;  // pawns that can take +-7
    constexpr Bitboard PromotionFromRank = Us == WHITE ? RANK_7_BB : RANK_2_BB;
    constexpr Bitboard DoublePushRank = Us == WHITE ? RANK_4_BB : RANK_5_BB;

    const Square ksq = pos.king_square(Us);
    const Bitboard checkers = pos.st->checkers;
    const Bitboard ours = pos.by_color[Us];

    if (!more_than_one(checkers)) {
        const Bitboard target = checkers ? between_squares[ksq][lsb(checkers)] | checkers : ~ours;
        const Bitboard empty = ~pos.occupancy();
        const Bitboard enemies = pos.by_color[Them] & target;
        const Bitboard pawns = pos.pieces(Us, PAWN);
        const Bitboard promoting = pawns & PromotionFromRank;
        const Bitboard others = pawns & ~PromotionFromRank;

        const Bitboard single = shift_by(others, Up) & empty;
        list = emit_pawn_moves(list, end, single & target, Up);
        list = emit_pawn_moves(list, end, shift_by(single, Up) & empty & target & DoublePushRank, 2 * Up);

        if (promoting) {
            list = emit_promotions(list, end, shift_by(promoting, Up) & empty & target, Up);
            list = emit_promotions(list, end, shift_by(promoting & NotFileUp, CaptureFileUp) & enemies, CaptureFileUp);
            list = emit_promotions(list, end, shift_by(promoting & NotFileDown, CaptureFileDown) & enemies,
                                   CaptureFileDown);
        }
        list = emit_pawn_moves(list, end, shift_by(others & NotFileUp, CaptureFileUp) & enemies, CaptureFileUp);
        list = emit_pawn_moves(list, end, shift_by(others & NotFileDown, CaptureFileDown) & enemies, CaptureFileDown);

        const uint32_t ep = pos.st->ep_square;
        if (ep != NO_SQUARE) {
            // A FEN may name any square; capture only onto an empty square with their pawn behind it.
            const Square cap = static_cast<Square>(ep) - Up;
            if (pos.board[ep] == 0 && cap >= 0 && cap < 64 && pos.board[cap] == make_piece(Them, PAWN)) {
                Bitboard takers = others & pawn_attacks[Them][ep];
                while (takers) list = emit(list, end, encode_move(pop_lsb(takers), static_cast<Square>(ep), MOVE_EN_PASSANT));
            }
        }

        Bitboard knights = pos.pieces(Us, KNIGHT);
        while (knights) {
            const Square from = pop_lsb(knights);
            list = emit_piece_moves(list, end, from, piece_attacks[KNIGHT][from] & target);
        }
        list = generate_slider_moves<Us, BISHOP>(pos, list, target, end);
        list = generate_slider_moves<Us, ROOK>(pos, list, target, end);
        list = generate_slider_moves<Us, QUEEN>(pos, list, target, end);
        if (!checkers) list = generate_castling<Us>(pos, list, end);
    }

    if (ksq != NO_SQUARE) list = emit_piece_moves(list, end, ksq, piece_attacks[KING][ksq] & ~ours);
    return list;
}

}  // namespace

template <Color C, PieceType P>
ScoredMove* generate_slider_moves(const Position& pos, ScoredMove* list, Bitboard target, const ScoredMove* end) {
    static_assert(P == BISHOP || P == ROOK || P == QUEEN);
    if (!end) end = list + MAX_MOVES;
    const Bitboard occ = pos.occupancy();
    Bitboard sliders = pos.pieces(C, P);
    while (sliders) {
        const Square from = pop_lsb(sliders);
        Bitboard attacks;
        if constexpr (P == BISHOP) attacks = bishop_attacks(from, occ);
        else if constexpr (P == ROOK) attacks = rook_attacks(from, occ);
        else attacks = bishop_attacks(from, occ) | rook_attacks(from, occ);
        list = emit_piece_moves(list, end, from, attacks & target);
    }
    return list;
}

template <Color C>
ScoredMove* generate_castling(const Position& pos, ScoredMove* list, const ScoredMove* end) {
    struct Record {
        CastlingRights right;
        Square king_to, rook;
    };
    constexpr Square KingHome = C == WHITE ? SQ_E1 : SQ_E8;
    constexpr Record ks = C == WHITE ? Record{WHITE_OO, SQ_G1, SQ_H1} : Record{BLACK_OO, SQ_G8, SQ_H8};
    constexpr Record qs = C == WHITE ? Record{WHITE_OOO, SQ_C1, SQ_A1} : Record{BLACK_OOO, SQ_C8, SQ_A8};
    if (!end) end = list + MAX_MOVES;

    const Bitboard occ = pos.occupancy();
    const Bitboard theirs = pos.by_color[C ^ 1];
    for (const Record& r : {ks, qs}) {
        if (!(pos.st->castling_rights & r.right)) continue;
        if (pos.board[r.rook] != make_piece(C, ROOK) || pos.board[KingHome] != make_piece(C, KING)) continue;
        if (between_squares[KingHome][r.rook] & occ) continue;
        const int step = r.king_to > KingHome ? 1 : -1;
        bool attacked = false;
        for (Square s = KingHome;; s += step) {
            if (pos.square_attackers(s, occ) & theirs) {
                attacked = true;
                break;
            }
            if (s == r.king_to) break;
        }
        if (!attacked) list = emit(list, end, encode_move(KingHome, r.king_to, MOVE_CASTLING));
    }
    return list;
}

template ScoredMove* generate_slider_moves<WHITE, BISHOP>(const Position&, ScoredMove*, Bitboard, const ScoredMove*);
template ScoredMove* generate_slider_moves<WHITE, ROOK>(const Position&, ScoredMove*, Bitboard, const ScoredMove*);
template ScoredMove* generate_slider_moves<WHITE, QUEEN>(const Position&, ScoredMove*, Bitboard, const ScoredMove*);
template ScoredMove* generate_slider_moves<BLACK, BISHOP>(const Position&, ScoredMove*, Bitboard, const ScoredMove*);
template ScoredMove* generate_slider_moves<BLACK, ROOK>(const Position&, ScoredMove*, Bitboard, const ScoredMove*);
template ScoredMove* generate_slider_moves<BLACK, QUEEN>(const Position&, ScoredMove*, Bitboard, const ScoredMove*);
template ScoredMove* generate_castling<WHITE>(const Position&, ScoredMove*, const ScoredMove*);
template ScoredMove* generate_castling<BLACK>(const Position&, ScoredMove*, const ScoredMove*);

ScoredMove* generate_moves(const Position& pos, ScoredMove* list) {
    const ScoredMove* end = list + MAX_MOVES;
    return pos.side_to_move == WHITE ? generate_all<WHITE>(pos, list, end) : generate_all<BLACK>(pos, list, end);
}
