// The switchable evaluation terms: each is computed only when its switch is on,
// pairs are blended by the game phase one term at a time.
#include "eval_extras.h"

#include "bitboard.h"
#include "passed_pawn_bonus.h"

namespace {

// The set seen from the other side of the board: rank r becomes rank 7 - r.
constexpr Bitboard flip_ranks(Bitboard b) {
    Bitboard out = 0;
    for (int r = 0; r < 8; ++r) out |= ((b >> (8 * r)) & 0xFF) << (8 * (7 - r));
    return out;
}

}  // namespace

int32_t bishop_pair(const Position& pos, Color c) { return more_than_one(pos.pieces(c, BISHOP)) ? 30 : 0; }

int32_t trapped_pieces(const Position& pos, Color c) {
    // Patterns are written for Black's pieces on board squares; White's are the
    // same squares mirrored across the middle of the board.
    const int flip = c == WHITE ? 56 : 0;
    const Color e = c ^ 1;
    auto own = [&](PieceType k, Square s) { return pos.board[s ^ flip] == make_piece(c, k); };
    auto enemy_pawn = [&](Square s) { return pos.board[s ^ flip] == make_piece(e, PAWN); };
    auto occupied = [&](Square s) { return pos.board[s ^ flip] != 0; };
    constexpr Square a2 = 8, b3 = 17, b1 = 1, c2 = 10, h2 = 15, g3 = 22, g1 = 6, f2 = 13;
    constexpr Square a3 = 16, b4 = 25, h3 = 23, g4 = 30;
    constexpr Square c8 = 58, d7 = 51, d6 = 43, f8 = 61, e7 = 52, e6 = 44;
    constexpr Square g8 = 62, h8 = 63, h7 = 55, b8 = 57, a8 = 56, a7 = 48;

    // Every pattern needs a bishop or the king on one of these squares.
    constexpr Bitboard bishop_squares = square_bb(a2) | square_bb(b1) | square_bb(h2) | square_bb(g1) |
                                        square_bb(a3) | square_bb(h3) | square_bb(c8) | square_bb(f8);
    constexpr Bitboard king_squares = square_bb(f8) | square_bb(g8) | square_bb(c8) | square_bb(b8);
    constexpr Bitboard pattern_squares[2][2] = {{flip_ranks(bishop_squares), flip_ranks(king_squares)},
                                                {bishop_squares, king_squares}};
    if (!(pos.pieces(c, BISHOP) & pattern_squares[c][0]) && !(pos.pieces(c, KING) & pattern_squares[c][1]))
        return 0;

    int32_t p = 0;
    if ((own(BISHOP, a2) && enemy_pawn(b3)) || (own(BISHOP, b1) && enemy_pawn(c2))) p += 100;
    if ((own(BISHOP, h2) && enemy_pawn(g3)) || (own(BISHOP, g1) && enemy_pawn(f2))) p += 100;
    if (own(BISHOP, a3) && enemy_pawn(b4)) p += 50;
    if (own(BISHOP, h3) && enemy_pawn(g4)) p += 50;
    if (own(BISHOP, c8) && own(PAWN, d7) && occupied(d6)) p += 50;
    if (own(BISHOP, f8) && own(PAWN, e7) && occupied(e6)) p += 50;
    const bool short_side = (own(KING, f8) || own(KING, g8)) && (own(ROOK, g8) || own(ROOK, h8) || own(ROOK, h7));
    const bool long_side = (own(KING, c8) || own(KING, b8)) && (own(ROOK, a8) || own(ROOK, a7) || own(ROOK, b8));
    if (short_side || long_side) p += 50;
    return p;
}

int32_t eval_extras_terms(const Position& pos) {
    PawnEntryRef entry(pos);
    return eval_extras_terms(pos, entry);
}

int32_t eval_extras_terms(const Position& pos, PawnEntryRef& entry_ref) {
    const EvalFlags& fl = eval_flags;
    if (!(fl.doubled_pawns || fl.isolated_pawns || fl.backward_pawns || fl.outposts || fl.rook_placement ||
          fl.bishop_pair || fl.king_passer || fl.minor_center || fl.mobility || fl.king_safety ||
          fl.king_attack || fl.king_shelter || fl.trapped || fl.pawnstruct2 || fl.passers2 || fl.rookqueen))
        return 0;
    const double t = phase_weight(pos.st->ph_mat);
    int32_t v = 0;

    if (fl.pawnstruct2 || fl.doubled_pawns || fl.isolated_pawns || fl.backward_pawns) {
        const PawnEntry& entry = entry_ref.get();
        v = blend(fl.pawnstruct2 ? entry.pawnstruct2 : entry.classic, t);
    }
    if (fl.outposts) v += outposts_white(pos) - outposts_black(pos);
    if (fl.rookqueen)
        v += blend(rook_queen(pos, WHITE, entry_ref.get()) - rook_queen(pos, BLACK, entry_ref.get()), t);
    else if (fl.rook_placement)
        v += rook_placement(pos, WHITE) - rook_placement(pos, BLACK);
    if (fl.passers2) {
        const PawnEntry& entry = entry_ref.get();
        // Without a passed pawn both pairs are (0, 0), which blends to 0.
        if (entry.passedfiles[WHITE] | entry.passedfiles[BLACK])
            v += blend(passers2(pos, WHITE, entry) - passers2(pos, BLACK, entry), t);
    }
    if (fl.bishop_pair) v += bishop_pair(pos, WHITE) - bishop_pair(pos, BLACK);
    if (fl.minor_center) v += minor_center(pos, WHITE) - minor_center(pos, BLACK);
    if (fl.king_passer) v += king_passer(pos);
    if (fl.mobility) v += blend(mobility(pos, WHITE) - mobility(pos, BLACK), t);

    if (fl.king_safety || fl.king_attack || fl.king_shelter) {
        const bool attack = fl.king_safety || fl.king_attack;
        const bool shelter = fl.king_safety || fl.king_shelter;
        v += blend(king_safety_terms(pos, WHITE, attack, shelter) - king_safety_terms(pos, BLACK, attack, shelter), t);
    }
    if (fl.trapped)
        v += static_cast<int32_t>((trapped_pieces(pos, BLACK) - trapped_pieces(pos, WHITE)) * t);
    return v;
}

int32_t eval_extras(const Position& pos) {
    int32_t v = eval_extras_terms(pos);
    // The detailed passed-pawn term stands in for the plain bonus the driver adds.
    if (eval_flags.passers2) v -= passed_pawn_bonus_white(pos) - passed_pawn_bonus_black(pos);
    return v;
}
