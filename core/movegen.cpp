// Pseudo-legal move generation in the engine's fixed order. Every writer stops at the
// end of the caller's list, so an artificial position with more moves than a list
// holds cannot write past it.
#include "movegen.h"

#include <cassert>
#include <type_traits>

#include "tables.h"

namespace {

// Writers: a batch that fits is written without a test per move; one that may not
// fit is written move by move up to the list's end.
inline ScoredMove* emit(ScoredMove* list, const ScoredMove* end, Move m) {
    if (list < end) *list++ = ScoredMove{m, 0};
    return list;
}

inline bool batch_fits(const ScoredMove* list, const ScoredMove* end, Bitboard targets, int per_target = 1) {
    return popcount(targets) * per_target <= end - list;
}

// One move per destination in targets, from a pawn that is `offset` squares behind it.
inline ScoredMove* emit_pawn_moves(ScoredMove* list, const ScoredMove* end, Bitboard targets, int offset) {
    if (batch_fits(list, end, targets)) {
        while (targets) {
            const Square to = pop_lsb(targets);
            *list++ = ScoredMove{encode_move(to - offset, to), 0};
        }
        return list;
    }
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
    if (batch_fits(list, end, targets)) {
        while (targets) *list++ = ScoredMove{encode_move(from, pop_lsb(targets)), 0};
        return list;
    }
    while (targets) list = emit(list, end, encode_move(from, pop_lsb(targets)));
    return list;
}

// Shifts a set one step along a signed offset (positive toward rank 8).
constexpr Bitboard shift_by(Bitboard b, int offset) { return offset > 0 ? b << offset : b >> -offset; }

template <PieceType P>
inline Bitboard slider_attacks(Square s, Bitboard occ) {
    if constexpr (P == BISHOP) return bishop_attacks(s, occ);
    else if constexpr (P == ROOK) return rook_attacks(s, occ);
    else return bishop_attacks(s, occ) | rook_attacks(s, occ);
}

template <Color C, PieceType P>
inline ScoredMove* slider_moves(const Position& pos, ScoredMove* list, const ScoredMove* end, Bitboard target) {
    const Bitboard occ = pos.occupancy();
    Bitboard sliders = pos.pieces(C, P);
    while (sliders) {
        const Square from = pop_lsb(sliders);
        list = emit_piece_moves(list, end, from, slider_attacks<P>(from, occ) & target);
    }
    return list;
}

// The pawns among `pawns` that can take en passant. A FEN may name any square, so the
// capture is allowed only onto an empty square with their pawn behind it.
template <Color Us>
inline Bitboard en_passant_takers(const Position& pos, Bitboard pawns) {
    const uint32_t ep = pos.st->ep_square;
    if (ep == NO_SQUARE || pos.board[ep] != 0) return 0;
    const Square cap = static_cast<Square>(ep) - (Us == WHITE ? 8 : -8);
    if (cap < 0 || cap >= 64 || pos.board[cap] != make_piece(Us ^ 1, PAWN)) return 0;
    return pawns & pawn_attacks[Us ^ 1][ep];
}

template <Color C>
inline ScoredMove* castling_moves(const Position& pos, ScoredMove* list, const ScoredMove* end) {
    struct Record {
        CastlingRights right;
        Square king_to, rook;
    };
    constexpr Square KingHome = C == WHITE ? SQ_E1 : SQ_E8;
    constexpr Record ks = C == WHITE ? Record{WHITE_OO, SQ_G1, SQ_H1} : Record{BLACK_OO, SQ_G8, SQ_H8};
    constexpr Record qs = C == WHITE ? Record{WHITE_OOO, SQ_C1, SQ_A1} : Record{BLACK_OOO, SQ_C8, SQ_A8};
    constexpr CastlingRights Ours = ks.right | qs.right;
    if (!(pos.st->castling_rights & Ours) || pos.board[KingHome] != make_piece(C, KING)) return list;

    const Bitboard occ = pos.occupancy();
    for (const Record& r : {ks, qs}) {
        if (!(pos.st->castling_rights & r.right)) continue;
        if (pos.board[r.rook] != make_piece(C, ROOK)) continue;
        if (between_squares[KingHome][r.rook] & occ) continue;
        const int step = r.king_to > KingHome ? 1 : -1;
        bool attacked = false;
        for (Square s = KingHome;; s += step) {
            if (pos.attacked_by(C ^ 1, s, occ)) {
                attacked = true;
                break;
            }
            if (s == r.king_to) break;
        }
        if (!attacked) list = emit(list, end, encode_move(KingHome, r.king_to, MOVE_CASTLING));
    }
    return list;
}

// What a generator call produces: every pseudo-legal move (evasions in check); only the
// moves onto an enemy piece and en passant; or the quiet moves that can give check
// (a superset, in generation order: destinations on a check square of the moving
// kind, every quiet move of a piece that blocks a line to the enemy king, every
// promotion onto an empty square and castling). The last two are for positions that
// are not in check.
enum GenType { GEN_ALL, GEN_CAPTURES, GEN_QUIET_CHECKS };

template <Color Us, GenType Type>
ScoredMove* generate(const Position& pos, ScoredMove* list, const ScoredMove* end) {
    constexpr Color Them = Us ^ 1;
    constexpr int Up = Us == WHITE ? 8 : -8;
    constexpr int CaptureFileUp = Us == WHITE ? 9 : -9;   // toward file h for White, file a for Black
    constexpr int CaptureFileDown = Us == WHITE ? 7 : -7;  // toward file a for White, file h for Black
    constexpr Bitboard NotFileUp = Us == WHITE ? ~FILE_H_BB : ~FILE_A_BB;    // pawns that can take +-9
    constexpr Bitboard NotFileDown = Us == WHITE ? ~FILE_A_BB : ~FILE_H_BB;  // pawns that can take +-7
    constexpr Bitboard PromotionFromRank = Us == WHITE ? RANK_7_BB : RANK_2_BB;
    constexpr Bitboard DoublePushRank = Us == WHITE ? RANK_4_BB : RANK_5_BB;

    const PlyState* st = pos.st;
    const Square ksq = pos.king_square(Us);
    const Bitboard checkers = Type == GEN_ALL ? st->checkers : 0;
    const Bitboard ours = pos.by_color[Us];
    const Bitboard empty = ~pos.occupancy();

    if (!more_than_one(checkers)) {
        // target: where pieces may go; enemies: the pieces that may be taken.
        Bitboard target, enemies;
        if constexpr (Type == GEN_ALL) {
            target = checkers ? between_squares[ksq][lsb(checkers)] | checkers : ~ours;
            enemies = pos.by_color[Them] & target;
        } else if constexpr (Type == GEN_CAPTURES) {
            target = enemies = pos.by_color[Them];
        } else {
            target = empty;
            enemies = 0;
        }
        // Quiet checks: blockers of the enemy king's lines may go anywhere, the others
        // only to the check squares of their kind.
        const Bitboard discoverers = Type == GEN_QUIET_CHECKS ? st->blockers[Them] & ours : 0;
        auto piece_target = [&](PieceType kind, Square from) {
            if constexpr (Type == GEN_QUIET_CHECKS)
                return (discoverers & square_bb(from)) ? target : target & pos.check_squares(kind);
            else
                return target;
        };

        const Bitboard pawns = pos.pieces(Us, PAWN);
        const Bitboard promoting = pawns & PromotionFromRank;
        const Bitboard others = pawns & ~PromotionFromRank;

        if constexpr (Type != GEN_CAPTURES) {
            const Bitboard single = shift_by(others, Up) & empty;
            const Bitboard dbl = shift_by(single, Up) & empty & DoublePushRank;
            if constexpr (Type == GEN_ALL) {
                list = emit_pawn_moves(list, end, single & target, Up);
                list = emit_pawn_moves(list, end, dbl & target, 2 * Up);
            } else {
                const Bitboard dc = others & discoverers;
                list = emit_pawn_moves(list, end, single & (pos.check_squares(PAWN) | shift_by(dc, Up)), Up);
                list = emit_pawn_moves(list, end, dbl & (pos.check_squares(PAWN) | shift_by(dc, 2 * Up)), 2 * Up);
            }
        }

        if (promoting) {
            if constexpr (Type != GEN_CAPTURES)
                list = emit_promotions(list, end, shift_by(promoting, Up) & empty & target, Up);
            if constexpr (Type != GEN_QUIET_CHECKS) {
                list = emit_promotions(list, end, shift_by(promoting & NotFileUp, CaptureFileUp) & enemies,
                                       CaptureFileUp);
                list = emit_promotions(list, end, shift_by(promoting & NotFileDown, CaptureFileDown) & enemies,
                                       CaptureFileDown);
            }
        }
        if constexpr (Type != GEN_QUIET_CHECKS) {
            list = emit_pawn_moves(list, end, shift_by(others & NotFileUp, CaptureFileUp) & enemies, CaptureFileUp);
            list = emit_pawn_moves(list, end, shift_by(others & NotFileDown, CaptureFileDown) & enemies,
                                   CaptureFileDown);

            Bitboard takers = en_passant_takers<Us>(pos, others);
            while (takers)
                list = emit(list, end, encode_move(pop_lsb(takers), static_cast<Square>(st->ep_square), MOVE_EN_PASSANT));
        }

        Bitboard knights = pos.pieces(Us, KNIGHT);
        while (knights) {
            const Square from = pop_lsb(knights);
            list = emit_piece_moves(list, end, from, piece_attacks[KNIGHT][from] & piece_target(KNIGHT, from));
        }
        const Bitboard occ = ~empty;
        auto sliders = [&](auto kind_tag) {
            constexpr PieceType P = decltype(kind_tag)::value;
            Bitboard pieces = pos.pieces(Us, P);
            while (pieces) {
                const Square from = pop_lsb(pieces);
                list = emit_piece_moves(list, end, from, slider_attacks<P>(from, occ) & piece_target(P, from));
            }
        };
        sliders(std::integral_constant<PieceType, BISHOP>{});
        sliders(std::integral_constant<PieceType, ROOK>{});
        sliders(std::integral_constant<PieceType, QUEEN>{});
        if constexpr (Type != GEN_CAPTURES)
            if (!checkers) list = castling_moves<Us>(pos, list, end);
    }

    if (ksq != NO_SQUARE) {
        Bitboard targets;
        if constexpr (Type == GEN_ALL) targets = ~ours;
        else if constexpr (Type == GEN_CAPTURES) targets = pos.by_color[Them];
        else targets = (st->blockers[Them] & square_bb(ksq)) ? empty : empty & pos.check_squares(KING);
        list = emit_piece_moves(list, end, ksq, piece_attacks[KING][ksq] & targets);
    }
    return list;
}

// The number of moves generate<Us, GEN_ALL> writes that is_legal accepts, from the same
// sets without writing them. A non-king move other than en passant is accepted unless
// its piece is pinned and leaves the line through its square and the king: since a
// pinned piece stands on a line with the king, that line is the only place it may go.
// En passant and king steps take the full test, castling is always accepted.
template <Color Us>
int count_legal(const Position& pos) {
    constexpr Color Them = Us ^ 1;
    constexpr int Up = Us == WHITE ? 8 : -8;
    constexpr int CaptureFileUp = Us == WHITE ? 9 : -9;
    constexpr int CaptureFileDown = Us == WHITE ? 7 : -7;
    constexpr Bitboard NotFileUp = Us == WHITE ? ~FILE_H_BB : ~FILE_A_BB;
    constexpr Bitboard NotFileDown = Us == WHITE ? ~FILE_A_BB : ~FILE_H_BB;
    constexpr Bitboard PromotionFromRank = Us == WHITE ? RANK_7_BB : RANK_2_BB;
    constexpr Bitboard DoublePushRank = Us == WHITE ? RANK_4_BB : RANK_5_BB;

    const PlyState* st = pos.st;
    const Square ksq = pos.king_square(Us);
    const Bitboard checkers = st->checkers;
    const Bitboard ours = pos.by_color[Us];
    const Bitboard occ = pos.occupancy();
    const Bitboard empty = ~occ;
    const Bitboard pinned = st->blockers[Us] & ours;
    int count = 0;

    if (!more_than_one(checkers)) {
        const Bitboard target = checkers ? between_squares[ksq][lsb(checkers)] | checkers : ~ours;
        const Bitboard enemies = pos.by_color[Them] & target;
        // Pawn moves onto the squares of targets from `offset` behind, less those of pinned pawns leaving their line.
        auto pawn_moves = [&](Bitboard targets, int offset) {
            int n = popcount(targets);
            Bitboard from_pinned = targets & shift_by(pinned, offset);
            while (from_pinned) {
                const Square to = pop_lsb(from_pinned);
                if (!(line_squares[to - offset][to] & square_bb(ksq))) --n;
            }
            return n;
        };

        const Bitboard pawns = pos.pieces(Us, PAWN);
        const Bitboard promoting = pawns & PromotionFromRank;
        const Bitboard others = pawns & ~PromotionFromRank;
        const Bitboard single = shift_by(others, Up) & empty;
        count += pawn_moves(single & target, Up);
        count += pawn_moves(shift_by(single, Up) & empty & target & DoublePushRank, 2 * Up);
        if (promoting) {
            count += 4 * pawn_moves(shift_by(promoting, Up) & empty & target, Up);
            count += 4 * pawn_moves(shift_by(promoting & NotFileUp, CaptureFileUp) & enemies, CaptureFileUp);
            count += 4 * pawn_moves(shift_by(promoting & NotFileDown, CaptureFileDown) & enemies, CaptureFileDown);
        }
        count += pawn_moves(shift_by(others & NotFileUp, CaptureFileUp) & enemies, CaptureFileUp);
        count += pawn_moves(shift_by(others & NotFileDown, CaptureFileDown) & enemies, CaptureFileDown);

        Bitboard takers = en_passant_takers<Us>(pos, others);
        while (takers)
            count += pos.is_legal(encode_move(pop_lsb(takers), static_cast<Square>(st->ep_square), MOVE_EN_PASSANT));

        // A knight's jump never stays on a line through its square, so a pinned knight has no legal move.
        Bitboard knights = pos.pieces(Us, KNIGHT) & ~pinned;
        while (knights) count += popcount(piece_attacks[KNIGHT][pop_lsb(knights)] & target);
        auto sliders = [&](auto kind_tag) {
            constexpr PieceType P = decltype(kind_tag)::value;
            Bitboard pieces = pos.pieces(Us, P);
            while (pieces) {
                const Square from = pop_lsb(pieces);
                Bitboard to = slider_attacks<P>(from, occ) & target;
                if (pinned & square_bb(from)) to &= line_squares[from][ksq];
                count += popcount(to);
            }
        };
        sliders(std::integral_constant<PieceType, BISHOP>{});
        sliders(std::integral_constant<PieceType, ROOK>{});
        sliders(std::integral_constant<PieceType, QUEEN>{});
        if (!checkers) {
            ScoredMove castles[2];
            count += static_cast<int>(castling_moves<Us>(pos, castles, castles + 2) - castles);
        }
    }

    Bitboard steps = piece_attacks[KING][ksq] & ~ours;
    const Bitboard without_king = occ ^ square_bb(ksq);
    while (steps) count += !pos.attacked_by(Them, pop_lsb(steps), without_king);
    return count;
}

template <GenType Type>
ScoredMove* generate_for_side(const Position& pos, ScoredMove* list) {
    const ScoredMove* end = list + MAX_MOVES;
    return pos.side_to_move == WHITE ? generate<WHITE, Type>(pos, list, end) : generate<BLACK, Type>(pos, list, end);
}

}  // namespace

template <Color C, PieceType P>
ScoredMove* generate_slider_moves(const Position& pos, ScoredMove* list, Bitboard target, const ScoredMove* end) {
    static_assert(P == BISHOP || P == ROOK || P == QUEEN);
    if (!end) end = list + MAX_MOVES;
    return slider_moves<C, P>(pos, list, end, target);
}

template <Color C>
ScoredMove* generate_castling(const Position& pos, ScoredMove* list, const ScoredMove* end) {
    if (!end) end = list + MAX_MOVES;
    return castling_moves<C>(pos, list, end);
}

template ScoredMove* generate_slider_moves<WHITE, BISHOP>(const Position&, ScoredMove*, Bitboard, const ScoredMove*);
template ScoredMove* generate_slider_moves<WHITE, ROOK>(const Position&, ScoredMove*, Bitboard, const ScoredMove*);
template ScoredMove* generate_slider_moves<WHITE, QUEEN>(const Position&, ScoredMove*, Bitboard, const ScoredMove*);
template ScoredMove* generate_slider_moves<BLACK, BISHOP>(const Position&, ScoredMove*, Bitboard, const ScoredMove*);
template ScoredMove* generate_slider_moves<BLACK, ROOK>(const Position&, ScoredMove*, Bitboard, const ScoredMove*);
template ScoredMove* generate_slider_moves<BLACK, QUEEN>(const Position&, ScoredMove*, Bitboard, const ScoredMove*);
template ScoredMove* generate_castling<WHITE>(const Position&, ScoredMove*, const ScoredMove*);
template ScoredMove* generate_castling<BLACK>(const Position&, ScoredMove*, const ScoredMove*);

ScoredMove* generate_moves(const Position& pos, ScoredMove* list) { return generate_for_side<GEN_ALL>(pos, list); }

ScoredMove* generate_captures(const Position& pos, ScoredMove* list) {
    assert(!pos.st->checkers);
    return generate_for_side<GEN_CAPTURES>(pos, list);
}

ScoredMove* generate_quiet_check_candidates(const Position& pos, ScoredMove* list) {
    assert(!pos.st->checkers);
    return generate_for_side<GEN_QUIET_CHECKS>(pos, list);
}


int count_legal_moves(const Position& pos) {
    assert(pos.king_square(pos.side_to_move) != NO_SQUARE && moves_fit_in_list(pos));
    return pos.side_to_move == WHITE ? count_legal<WHITE>(pos) : count_legal<BLACK>(pos);
}
