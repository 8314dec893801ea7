// Insufficient material, one-pawn normalisation and drawn one-pawn endings.
#include "endgame.h"

#include <cstdlib>

#include "bitboard.h"
#include "tables.h"

namespace {

constexpr Bitboard DARK_SQUARES = 0xAA55AA55AA55AA55ULL;
constexpr Bitboard LIGHT_SQUARES = 0x55AA55AA55AA55AAULL;

constexpr bool on_board(int32_t s) { return s >= 0 && s <= 63; }

// Callers have checked both squares are on the board.
int distance(Square a, Square b) { return square_distance[a][b]; }

constexpr int sign(int v) { return (v > 0) - (v < 0); }

// A missing king normalises to a value off the board; no recogniser answers
// for such a position.
constexpr bool kings_on_board(int32_t a, int32_t b) { return on_board(a) && on_board(b); }

}  // namespace

// A side holding a knight and at most one other man, its king, against a bare king cannot mate.
// Any other knight answers false. With only bishops left, all of them on one square colour counts
// as insufficient, and so do bare kings with no bishops at all.
bool is_insufficient_minor_material(const Position& pos) {
    const Bitboard kings = pos.by_type[KING];
    const Bitboard white = pos.by_color[WHITE];
    const Bitboard black = pos.by_color[BLACK];
    const Bitboard knights = pos.by_type[KNIGHT];

    const bool white_bare = (white & ~kings) == 0;
    const bool black_bare = (black & ~kings) == 0;
    if ((knights & white) && popcount(white) <= 2 && black_bare) return true;
    if ((knights & black) && popcount(black) <= 2 && white_bare) return true;
    if (knights) return false;

    const Bitboard bishops = pos.by_type[BISHOP];
    return (bishops & LIGHT_SQUARES) == 0 || (bishops & DARK_SQUARES) == 0;
}

// Only the lowest pawn of the pawn side is used. When there is no pawn, every field keeps
// NO_SQUARE. As an example, a black pawn on e2 (square 12) mirrors to file 3 and flips to rank 6,
// giving 51, which is d7.
EndgameSquares* normalize_endgame(EndgameSquares* out, const Position& pos, Color pawn_side) {
    *out = EndgameSquares{};
    const Color c = pawn_side;
    const Color e = c ^ 1;
    const Bitboard pawns = pos.by_type[PAWN] & pos.by_color[c];
    if (!pawns) return out;

    const Square p = lsb(pawns);
    const bool mirror = file_of(p) >= 4;
    // A missing king is taken as 64 (file a, rank index 8) and turned like a
    // square, which can leave it off the board.
    auto turn = [&](int32_t s) {
        const int f = s & 7;
        const int r = s >> 3;
        return (mirror ? 7 - f : f) + 8 * (c == BLACK ? 7 - r : r);
    };

    out->own_king = turn(pos.king_square(c));
    out->own_pawn = turn(p);
    out->enemy_king = turn(pos.king_square(e));
    const Bitboard pieces = ~(pos.by_type[PAWN] | pos.by_type[KING]);
    // Only the lowest non-pawn, non-king square of each side is kept.
    if (const Bitboard own = pieces & pos.by_color[c]) out->own_piece = turn(lsb(own));
    if (const Bitboard enemy = pieces & pos.by_color[e]) out->enemy_piece = turn(lsb(enemy));
    out->own_to_move = pos.side_to_move == c;
    return out;
}

// Here own is the pawn side and the enemy holds the queen. Only a normalised pawn on a7 or c7 can
// be drawn. Distances are measured from the queen side's king, and each threshold drops by one
// when the pawn side is to move.
bool is_kqkp_draw(const EndgameSquares& e) {
    if (e.enemy_piece == NO_SQUARE || !kings_on_board(e.own_king, e.enemy_king)) return false;
    const int stm = e.own_to_move ? 1 : 0;
    const Square dk = e.own_king;
    const Square queen = e.enemy_piece;
    auto d = [&](Square x) { return distance(e.enemy_king, x); };
    constexpr Square A7 = 48, B7 = 49, C7 = 50, D7 = 51, E7 = 52;
    constexpr Square A8 = 56, B8 = 57, C8 = 58, D8 = 59, E8 = 60;

    if (e.own_pawn == A7) {
        auto king_in_corner = [&] {
            // With the queen side to move, this case holds only when the queen stands on file b.
            if (!e.own_to_move && file_of(queen) != 1) return false;
            return d(A8) > 4;
        };
        if (dk == B7 || dk == B8) return d(A8) > 4 - stm;
        if (dk == C7 || dk == C8) return queen != A8 && king_in_corner();
        if (dk == A8) return king_in_corner();
        return false;
    }

    if (e.own_pawn == C7) {
        // Queen, pawn and defending king in one line, the king beyond the pawn.
        const int df = file_of(C7) - file_of(queen);
        const int dr = rank_of(C7) - rank_of(queen);
        const bool aligned = df == 0 || dr == 0 || std::abs(df) == std::abs(dr);
        // raised means the pawn king is the next square past c7 on the queen's line. For a queen
        // on a5 (32), df = 2 and dr = 2, so the step is +9 and only d8 (59) qualifies. That raises
        // the d-file threshold from 4 to 5.
        const bool raised = aligned && dk == C7 + sign(df) + 8 * sign(dr);

        if (dk == A7 || dk == A8) {
            if (queen == C8) return false;
            if (!e.own_to_move && file_of(queen) != 1) return false;
            return d(C8) > 3;
        }
        if (dk == B7 || dk == B8) return d(C8) > (raised ? 4 : 3) - stm;
        if (dk == D7 || dk == D8) return d(C8) > (raised ? 5 : 4) - stm;
        if (dk == C8) return d(C8) > 5 - stm;
        if (dk == E7 || dk == E8) {
            if (queen == C8) return false;
            if (!e.own_to_move && file_of(queen) != 3) return false;
            return d(C8) > 4;
        }
        return false;
    }
    return false;
}

// The pawn king must be one or two squares from its pawn. n is its race to the promotion square q.
// Take pawn d5, king e5 and rook a1 with the pawn side to move: 3 + 3 gives 6, minus 1 for the
// rook off both the file and rank 8, minus 1 for the move, so n = 4. It is a draw when the rook
// king is more than 4 from d8.
bool is_krkp_draw(Square own_king, Square own_pawn, Square enemy_king, Square enemy_piece,
                  bool own_to_move) {
    const Square k = own_king, p = own_pawn, ek = enemy_king, r = enemy_piece;
    if (r == NO_SQUARE || !on_board(p) || !kings_on_board(k, ek)) return false;

    const int d = distance(k, p);
    if (d != 1 && d != 2) return false;
    if (d == 2) {
        const int rank_diff = rank_of(k) - rank_of(p);
        if (rank_diff < -1 || rank_diff > 1) return false;
        if (!own_to_move && file_of(r) != (file_of(k) + file_of(p)) / 2) return false;
    }

    const Square q = file_of(p) + 56;
    // A king directly in front of an a-file pawn is never a draw here.
    if (k == p + 8 && file_of(p) == 0) return false;
    int n = distance(k, q) + distance(p, q) + (k == q ? 1 : 0) + (k == p + 8 ? 1 : 0);
    if (file_of(r) != file_of(p) && rank_of(r) != 7) n -= 1;
    if (own_to_move) n -= 1;
    return n < distance(ek, q);
}

// Walks every square from the one ahead of the pawn up to rank 8. It answers true if the bishop
// stands on such a square, or if a diagonal step from the bishop reaches it before landing on the
// blocker. No other man stops the walk.
bool bishop_covers_pawn_path(Square pawn, Square blocker, Square bishop) {
    if (!on_board(pawn) || !on_board(bishop) || !on_board(blocker)) return false;
    const Square promotion = file_of(pawn) + 56;
    for (Square s = pawn + 8; s <= promotion; s += 8) {
        if (bishop == s) return true;
        const int df = file_of(s) - file_of(bishop);
        const int dr = rank_of(s) - rank_of(bishop);
        if (std::abs(df) != std::abs(dr)) continue;
        // Only the bishop's own king blocks the diagonal walk.
        const int step = sign(df) + 8 * sign(dr);
        for (Square w = bishop + step;; w += step) {
            if (w == s) return true;
            if (w == blocker) break;
        }
    }
    return false;
}

// Answers true when the knight stands on, or jumps to, any square the pawn still has to cross. For
// a pawn on a5 (32), only a6 and a7 (48) are checked.
bool knight_covers_pawn_path(Square pawn, Square knight) {
    if (!on_board(pawn) || !on_board(knight)) return false;
    // A rook pawn's path leaves out its corner.
    const int f = file_of(pawn);
    const Square last = (f == 0 || f == 7) ? f + 48 : f + 56;
    for (Square s = pawn + 8; s <= last; s += 8) {
        const int df = std::abs(file_of(s) - file_of(knight));
        const int dr = std::abs(rank_of(s) - rank_of(knight));
        if (knight == s || (df == 1 && dr == 2) || (df == 2 && dr == 1)) return true;
    }
    return false;
}

// There are three drawn cases. In the first, the defending king is on the promotion square and the
// enemy rook is on a file right of the pawn. In the second, the defending king is on the pawn's
// file ahead of it. In the third, the pawn is on rank 7 with its rook on the promotion square, the
// defending king is on g7 or h7, and the enemy rook is on the pawn's file; then the pawn king must
// be more than 1 away, or more than 2 when that rook stands on rank 4 or higher.
bool is_krpkr_draw(Square own_king, Square own_piece, Square own_pawn, Square enemy_king,
                   Square enemy_piece) {
    const Square k = own_king, rk = own_piece, p = own_pawn, ek = enemy_king, er = enemy_piece;
    if (rk == NO_SQUARE || er == NO_SQUARE || !on_board(p) || !kings_on_board(k, ek)) return false;
    const Square q = file_of(p) + 56;
    if (ek == q) return file_of(p) < file_of(er);
    if (file_of(ek) == file_of(p) && rank_of(p) < rank_of(ek)) return true;
    if (rk == q && rank_of(p) == 6 && (ek == 54 || ek == 55) && file_of(er) == file_of(p)) {
        const int d = distance(k, p);
        return er < 24 ? d > 1 : d > 2;
    }
    return false;
}
