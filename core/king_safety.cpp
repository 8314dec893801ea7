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
    uint8_t shelter[8][256];
    uint8_t storm[256];  // by the enemy's byte, seen from the enemy's side
};

constexpr ShelterTables make_shelter_tables() {
    ShelterTables t{};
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

int32_t shelter_of_file(const Position& pos, Color c, int f, int k) {
    if (k < 0 || k > 7) return 36;
    return shelter_tables.shelter[k][relative_file(pos, c, f)];
}

int32_t storm_of_file(const Position& pos, Color c, int f) {
    return shelter_tables.storm[relative_file(pos, c ^ 1, f)];
}

}  // namespace

int32_t king_shelter_at(const Position& pos, Color c, Square sq) {
    const int f = file_of(sq);
    // A missing king (square 64) lies outside 0..7, so every file counts as bare.
    const int k = sq == NO_SQUARE ? (c == WHITE ? 8 : -1) : (c == WHITE ? rank_of(sq) : 7 - rank_of(sq));

    int32_t penalty = 2 * shelter_of_file(pos, c, f, k);
    if (f > 0) penalty += shelter_of_file(pos, c, f - 1, k);
    if (f < 7) penalty += shelter_of_file(pos, c, f + 1, k);
    if (penalty == 0) penalty = 11;

    penalty += storm_of_file(pos, c, f);
    if (f > 0) penalty += storm_of_file(pos, c, f - 1);
    if (f < 7) penalty += storm_of_file(pos, c, f + 1);
    return penalty;
}

ScorePair king_shelter(const Position& pos, Color c) {
    if (!gate(pos, c)) return {};
    const int32_t cur = king_shelter_at(pos, c, pos.king_square(c));
    int32_t best = cur;
    const uint32_t rights = pos.st->castling_rights;
    if (rights & (c == WHITE ? WHITE_OO : BLACK_OO))
        best = std::min(best, king_shelter_at(pos, c, c == WHITE ? SQ_G1 : SQ_G8));
    if (rights & (c == WHITE ? WHITE_OOO : BLACK_OOO))
        best = std::min(best, king_shelter_at(pos, c, c == WHITE ? SQ_B1 : SQ_B8));
    return {-((best + cur) / 2), 0};
}

ScorePair king_attack(const Position& pos, Color c) {
    if (!gate(pos, c)) return {};
    const Bitboard zone = king_zone[pos.king_square(c)];
    const Bitboard occ = pos.occupancy();
    const Color e = c ^ 1;
    int32_t count = 0;
    int32_t units = 0;
    for (PieceType k : {KNIGHT, BISHOP, ROOK, QUEEN}) {
        for (Bitboard b = pos.pieces(e, k); b; b &= b - 1) {
            const Square s = lsb(b);
            const Bitboard att = attacks_by_type(k, s, occ);
            if (att & zone) {
                ++count;
                units += king_attack_units[k];
            }
        }
    }
    return {-(units * attack_weight[std::min(count, 15)] * 20 / 256), 0};
}

ScorePair king_safety(const Position& pos, Color c) { return king_shelter(pos, c) + king_attack(pos, c); }
