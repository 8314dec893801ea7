// Draw scaling: material caps, lone majors, rook pawns with the wrong bishop,
// recognised one-pawn draws and opposite-coloured bishops.
#include "draw_multiplier.h"

#include <algorithm>
#include <cstdlib>

#include "bitboard.h"
#include "endgame.h"
#include "tables.h"

namespace {

constexpr uint32_t NO_CAP = 16;
constexpr Bitboard DARK_SQUARES = 0xAA55AA55AA55AA55ULL;

struct Material {
    int pawns, knights, bishops, rooks, queens;
    int total() const { return pawns + knights + bishops + rooks + queens; }
    int units() const { return knights + bishops + 2 * rooks + 4 * queens; }
    int majors() const { return rooks + 2 * queens; }
    int pieces() const { return knights + bishops + rooks + queens; }
};

Material count_material(const Position& pos, Color c) {
    const Bitboard own = pos.by_color[c];
    return {popcount(pos.by_type[PAWN] & own), popcount(pos.by_type[KNIGHT] & own),
            popcount(pos.by_type[BISHOP] & own), popcount(pos.by_type[ROOK] & own),
            popcount(pos.by_type[QUEEN] & own)};
}

// How much of X's advantage can count, from the material alone.
uint32_t material_cap(const Material& x, const Material& y) {
    const int u = x.units();
    const int uy = y.units();
    if (x.pawns == 0) {
        if (u == 1) return 0;
        if (u == 2 && x.knights == 2) return (y.pawns >= 1 && uy == 0) ? 1 : 0;
        if (u == 2 && x.bishops == 2) {
            if (uy == 1 && y.knights == 1) return 8;
            return uy == 0 ? NO_CAP : 2;
        }
        return (u - uy <= 1 && x.majors() <= 2) ? 2 : NO_CAP;
    }
    if (x.pawns == 1) {
        int uy_adj;
        if (y.knights + y.bishops > 0)
            uy_adj = uy - 1;
        else if (y.rooks > 0)
            uy_adj = uy - 2;
        else
            return NO_CAP;
        if (u == 1) return 4;
        if (u == 2 && x.knights == 2) return 4;
        return (u - uy_adj <= 1 && x.majors() <= 2) ? 8 : NO_CAP;
    }
    return NO_CAP;
}

constexpr int square_color(int32_t s) { return ((s & 7) ^ (s >> 3)) & 1; }

// True when c holds exactly the given men besides its king.
bool has_exactly(const Material& m, int p, int n, int b, int r, int q) {
    return m.pawns == p && m.knights == n && m.bishops == b && m.rooks == r && m.queens == q;
}

// detect_known_draws on material the caller has already counted.
void known_draws(const Position& pos, const PawnEntry& entry, const Material mat[2], uint32_t scale[2]) {
    for (Color s = WHITE; s <= BLACK; ++s) {
        const Color o = s ^ 1;
        const Material& m = mat[s];
        const Square ek = pos.king_square(o);  // NO_SQUARE: file 0, rank index 8
        const Bitboard own_pawns = pos.by_type[PAWN] & pos.by_color[s];
        const Bitboard own_bishops = pos.by_type[BISHOP] & pos.by_color[s];
        const bool other_has_piece = mat[o].pieces() >= 1;

        // A: pawns on one file, defending king in front, bishop of the wrong colour.
        if (m.knights == 0 && m.rooks == 0 && m.queens == 0 && m.bishops <= 1 && m.pawns >= 1 &&
            other_has_piece && entry.singlefile[s] >= 0 && entry.singlefile[s] == file_of(ek)) {
            const Bitboard file_pawns = own_pawns & file_bb(entry.singlefile[s]);
            if (file_pawns) {
                const bool ahead = s == WHITE ? rank_of(ek) > rank_of(63 - std::countl_zero(file_pawns))
                                              : rank_of(ek) < rank_of(lsb(file_pawns));
                const Bitboard ek_colour = square_color(ek) ? ~DARK_SQUARES : DARK_SQUARES;
                if (ahead && !(own_bishops & ek_colour)) scale[s] = 1;
            }
        }

        // B: knight and pawn, the pawn blockaded by the king before its seventh rank.
        if (m.total() == 2 && m.knights == 1 && m.pawns == 1 && other_has_piece) {
            const Square p = lsb(own_pawns);
            const bool ahead = file_of(ek) == file_of(p) &&
                               (s == WHITE ? rank_of(ek) > rank_of(p) : rank_of(ek) < rank_of(p));
            const bool not_past_sixth = s == WHITE ? rank_of(p) <= 5 : rank_of(p) >= 2;
            if (ahead && not_past_sixth) scale[s] = 1;
        }
    }

    // One-pawn endings: the pawn side is the one holding the pawn.
    const Material& w = mat[WHITE];
    const Material& b = mat[BLACK];
    auto only_pawn = [](const Material& m) { return has_exactly(m, 1, 0, 0, 0, 0); };
    auto only = [](const Material& m, int n, int bi, int r, int q) { return has_exactly(m, 0, n, bi, r, q); };

    Color pawn_side = WHITE;
    enum { NONE, KQKP, KRKP, KBKP, KNKP, KRPKR, KBPKB, KNPK } kind = NONE;
    if (only_pawn(w) && only(b, 0, 0, 0, 1)) { kind = KQKP; pawn_side = WHITE; }
    else if (only(w, 0, 0, 0, 1) && only_pawn(b)) { kind = KQKP; pawn_side = BLACK; }
    else if (only_pawn(w) && only(b, 0, 0, 1, 0)) { kind = KRKP; pawn_side = WHITE; }
    else if (only(w, 0, 0, 1, 0) && only_pawn(b)) { kind = KRKP; pawn_side = BLACK; }
    else if (only_pawn(w) && only(b, 0, 1, 0, 0)) { kind = KBKP; pawn_side = WHITE; }
    else if (only(w, 0, 1, 0, 0) && only_pawn(b)) { kind = KBKP; pawn_side = BLACK; }
    else if (only_pawn(w) && only(b, 1, 0, 0, 0)) { kind = KNKP; pawn_side = WHITE; }
    else if (only(w, 1, 0, 0, 0) && only_pawn(b)) { kind = KNKP; pawn_side = BLACK; }
    else if (has_exactly(w, 1, 0, 0, 1, 0) && only(b, 0, 0, 1, 0)) { kind = KRPKR; pawn_side = WHITE; }
    else if (only(w, 0, 0, 1, 0) && has_exactly(b, 1, 0, 0, 1, 0)) { kind = KRPKR; pawn_side = BLACK; }
    else if (has_exactly(w, 1, 0, 1, 0, 0) && only(b, 0, 1, 0, 0)) { kind = KBPKB; pawn_side = WHITE; }
    else if (only(w, 0, 1, 0, 0) && has_exactly(b, 1, 0, 1, 0, 0)) { kind = KBPKB; pawn_side = BLACK; }
    else if (has_exactly(w, 1, 1, 0, 0, 0) && only(b, 0, 0, 0, 0)) { kind = KNPK; pawn_side = WHITE; }
    else if (only(w, 0, 0, 0, 0) && has_exactly(b, 1, 1, 0, 0, 0)) { kind = KNPK; pawn_side = BLACK; }
    if (kind == NONE) return;

    EndgameSquares e;
    normalize_endgame(&e, pos, pawn_side);
    bool drawn = false;
    switch (kind) {
        case KQKP: drawn = is_kqkp_draw(e); break;
        case KRKP:
            drawn = is_krkp_draw(e.own_king, e.own_pawn, e.enemy_king, e.enemy_piece, e.own_to_move);
            break;
        case KBKP: drawn = bishop_covers_pawn_path(e.own_pawn, e.enemy_king, e.enemy_piece); break;
        case KNKP: drawn = knight_covers_pawn_path(e.own_pawn, e.enemy_piece); break;
        case KRPKR:
            drawn = is_krpkr_draw(e.own_king, e.own_piece, e.own_pawn, e.enemy_king, e.enemy_piece);
            break;
        case KBPKB:
            // Only bishops on opposite colours; compared on the normalised board.
            drawn = e.own_piece != NO_SQUARE && e.enemy_piece != NO_SQUARE &&
                    square_color(e.own_piece) != square_color(e.enemy_piece) &&
                    bishop_covers_pawn_path(e.own_pawn, e.enemy_king, e.enemy_piece);
            break;
        case KNPK:
            // The defending king (if any) near the corner of a rook pawn.
            drawn = e.own_pawn == 48 && e.enemy_king >= 0 && e.enemy_king <= 63 &&
                    square_distance[e.enemy_king][56] <= 1;
            break;
        case NONE: break;
    }
    if (drawn) scale[WHITE] = scale[BLACK] = 1;
}

}  // namespace

void detect_known_draws(const Position& pos, const PawnEntry& entry, uint32_t scale[2]) {
    const Material mat[2] = {count_material(pos, WHITE), count_material(pos, BLACK)};
    known_draws(pos, entry, mat, scale);
}

void draw_multiplier(const Position& pos, uint32_t scale[2]) {
    PawnEntryRef entry(pos);
    draw_multiplier(pos, scale, entry);
}

void draw_multiplier(const Position& pos, uint32_t scale[2], PawnEntryRef& entry_ref) {
    // Every rule below needs a side with at most one pawn or without knights, rooks
    // and queens; while both sides keep two pawns and such a piece, nothing is scaled.
    const Bitboard pawns = pos.by_type[PAWN];
    const Bitboard not_bishops = pos.by_type[KNIGHT] | pos.by_type[ROOK] | pos.by_type[QUEEN];
    const Bitboard white = pos.by_color[WHITE];
    const Bitboard black = pos.by_color[BLACK];
    if (more_than_one(pawns & white) && more_than_one(pawns & black) && (not_bishops & white) && (not_bishops & black)) {
        scale[WHITE] = scale[BLACK] = NO_CAP;
        return;
    }

    const Material mat[2] = {count_material(pos, WHITE), count_material(pos, BLACK)};
    const Material& w = mat[WHITE];
    const Material& b = mat[BLACK];

    scale[WHITE] = material_cap(w, b);
    scale[BLACK] = material_cap(b, w);

    // Lone queen against lone queen, or lone rook against lone rook.
    if (w.total() == 1 && b.total() == 1 &&
        ((w.queens == 1 && b.queens == 1) || (w.rooks == 1 && b.rooks == 1))) {
        scale[WHITE] = scale[BLACK] = 0;
    }

    const uint32_t cap[2] = {scale[WHITE], scale[BLACK]};
    const PawnEntry& entry = entry_ref.get();

    // Rook pawns with a bishop that cannot control the promotion square.
    for (Color s = WHITE; s <= BLACK; ++s) {
        const Material& m = mat[s];
        const int file = entry.singlefile[s];
        if (m.knights || m.rooks || m.queens || m.pawns == 0 || (file != 0 && file != 7)) continue;
        const Square q = s == WHITE ? file + 56 : file;
        // A missing defending king reads the all-zero row of the distance table.
        const Square ek = pos.king_square(s ^ 1);
        const Bitboard q_colour = square_color(q) ? ~DARK_SQUARES : DARK_SQUARES;
        const Bitboard bishops = pos.by_type[BISHOP] & pos.by_color[s];
        if (square_distance[ek][q] <= 1 && !(bishops & q_colour)) scale[s] = 0;
    }

    known_draws(pos, entry, mat, scale);

    scale[WHITE] = std::min(scale[WHITE], cap[WHITE]);
    scale[BLACK] = std::min(scale[BLACK], cap[BLACK]);

    // Opposite-coloured bishops and nothing else but pawns.
    if (w.knights + w.rooks + w.queens == 0 && b.knights + b.rooks + b.queens == 0 &&
        w.bishops == 1 && b.bishops == 1 && std::abs(w.pawns - b.pawns) <= 2) {
        const Square wb = lsb(pos.by_type[BISHOP] & pos.by_color[WHITE]);
        const Square bb = lsb(pos.by_type[BISHOP] & pos.by_color[BLACK]);
        if (square_color(wb) != square_color(bb)) {
            for (Color s = WHITE; s <= BLACK; ++s)
                if (scale[s] == NO_CAP) scale[s] = 8;
        }
    }
}
