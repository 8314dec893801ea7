// King safety: pawn shelter with enemy storm, and piece attacks on the king zone.
// Both count only while the enemy still has a queen and one more piece.
#include "king_safety.h"

#include <algorithm>

#include "bitboard.h"
#include "pawn_structure.h"
#include "tables.h"

namespace {

constexpr int32_t storm_penalty[3] = {10, 30, 60};
constexpr int32_t king_attack_units[7] = {0, 0, 1, 1, 2, 4, 0};
constexpr int32_t attack_weight[16] = {0, 0, 128, 192, 224, 240, 248, 252,
                                       254, 255, 256, 256, 256, 256, 256, 256};

// The enemy of c has a queen and at least two pieces.
bool gate(const Position& pos, Color c) {
    const Color e = c ^ 1;
    if (pos.pieces(e, QUEEN) == 0) return false;
    const Bitboard pieces = pos.by_color[e] &
                            (pos.by_type[KNIGHT] | pos.by_type[BISHOP] | pos.by_type[ROOK] | pos.by_type[QUEEN]);
    return more_than_one(pieces);
}

// c's pawns on a file as a set of relative ranks.
uint32_t relative_file(const Position& pos, Color c, int f) {
    const uint8_t b = pos.pawn_file_bits[c][f];
    return c == WHITE ? b : bit_reverse_table[b];
}

// Shelter of one file by the own pawns' relative-rank byte, for a king on relative
// rank k: the least advanced pawn at or above k; none gives 36.
struct ShelterTables {
    uint8_t shelter[9][256];  // row 8: a king off the board, every file bare
    uint8_t storm[256];  // by the enemy's byte, seen from the enemy's side
};

constexpr ShelterTables make_shelter_tables() {
    ShelterTables t{};
    for (int b = 0; b < 256; ++b) t.shelter[8][b] = 36;
    for (int k = 0; k < 8; ++k) {
        for (int b = 0; b < 256; ++b) {
            int v = 36;
            for (int r = k; r < 8; ++r) {
                if (b & (1 << r)) {
                    v = 36 - (7 - r) * (7 - r);
                    if (v < 0) v = 0;
                    break;
                }
            }
            t.shelter[k][b] = static_cast<uint8_t>(v);
        }
    }
    for (int b = 1; b < 256; ++b) {
        int d = 7;
        while (!(b & (1 << d))) --d;  // the most advanced pawn
        t.storm[b] = static_cast<uint8_t>(d >= 3 && d <= 5 ? storm_penalty[d - 3] : 0);
    }
    return t;
}

constexpr ShelterTables shelter_tables = make_shelter_tables();

// Shelter row for a king on relative rank k; off the board every file is bare.
inline const uint8_t* shelter_row(int k) { return shelter_tables.shelter[(k < 0 || k > 7) ? 8 : k]; }

// Shelter penalty for c's king on file f with relative rank k.
int32_t shelter_penalty(const Position& pos, Color c, int f, int k) {
    const uint8_t* row = shelter_row(k);
    const Color e = c ^ 1;
    int32_t penalty = 2 * row[relative_file(pos, c, f)];
    int32_t storm = shelter_tables.storm[relative_file(pos, e, f)];
    if (f > 0) {
        penalty += row[relative_file(pos, c, f - 1)];
        storm += shelter_tables.storm[relative_file(pos, e, f - 1)];
    }
    if (f < 7) {
        penalty += row[relative_file(pos, c, f + 1)];
        storm += shelter_tables.storm[relative_file(pos, e, f + 1)];
    }
    if (penalty == 0) penalty = 11;
    return penalty + storm;
}

// Relative rank of a king square for c; a missing king (square 64) lies off the board.
inline int king_rank(Color c, Square sq) {
    return sq == NO_SQUARE ? (c == WHITE ? 8 : -1) : (c == WHITE ? rank_of(sq) : 7 - rank_of(sq));
}

// king_shelter once the gate has passed.
ScorePair shelter_pair(const Position& pos, Color c) {
    const Square ks = pos.king_square(c);
    const int32_t cur = shelter_penalty(pos, c, file_of(ks), king_rank(c, ks));
    int32_t best = cur;
    const uint32_t rights = pos.st->castling_rights;
    // The castled squares g1/g8 and b1/b8 lie on c's first rank.
    if (rights & (c == WHITE ? WHITE_OO : BLACK_OO)) best = std::min(best, shelter_penalty(pos, c, 6, 0));
    if (rights & (c == WHITE ? WHITE_OOO : BLACK_OOO)) best = std::min(best, shelter_penalty(pos, c, 1, 0));
    return {-((best + cur) / 2), 0};
}

// king_attack once the gate has passed: enemy knights, bishops, rooks and queens
// whose attacks reach the king's neighbourhood. A slider whose empty-board attacks
// miss the zone cannot reach it, so its lookup is skipped.
ScorePair attack_pair(const Position& pos, Color c) {
    const Bitboard zone = king_zone[pos.king_square(c)];
    if (zone == 0) return {};
    const Bitboard occ = pos.occupancy();
    const Bitboard enemy = pos.by_color[c ^ 1];
    int32_t count = 0;
    int32_t units = 0;
    // Its empty-board attacks must reach the zone before the real lookup is made.
    auto count_attackers = [&](PieceType kind, auto attacks) {
        for (Bitboard b = pos.by_type[kind] & enemy; b; b &= b - 1) {
            const Square s = lsb(b);
            if ((piece_attacks[kind][s] & zone) && (attacks(s) & zone)) {
                ++count;
                units += king_attack_units[kind];
            }
        }
    };
    count_attackers(KNIGHT, [](Square s) { return piece_attacks[KNIGHT][s]; });
    count_attackers(BISHOP, [occ](Square s) { return bishop_attacks(s, occ); });
    count_attackers(ROOK, [occ](Square s) { return rook_attacks(s, occ); });
    count_attackers(QUEEN, [occ](Square s) { return queen_attacks(s, occ); });
    return {-(units * attack_weight[std::min(count, 15)] * 20 / 256), 0};
}

}  // namespace

int32_t king_shelter_at(const Position& pos, Color c, Square sq) {
    // A missing king (square 64) lies outside 0..7, so every file counts as bare.
    return shelter_penalty(pos, c, file_of(sq), king_rank(c, sq));
}

ScorePair king_safety_terms(const Position& pos, Color c, bool attack, bool shelter) {
    if (!gate(pos, c)) return {};
    ScorePair v{};
    if (attack) v += attack_pair(pos, c);
    if (shelter) v += shelter_pair(pos, c);
    return v;
}

ScorePair king_shelter(const Position& pos, Color c) {
    if (!gate(pos, c)) return {};
    return shelter_pair(pos, c);
}

ScorePair king_attack(const Position& pos, Color c) {
    if (!gate(pos, c)) return {};
    return attack_pair(pos, c);
}

ScorePair king_safety(const Position& pos, Color c) { return king_safety_terms(pos, c, true, true); }
