#pragma once
// Global lookup tables, filled once by init_tables() before anything else runs
// and read-only afterwards (castling_mask is filled by the first Position).
#include <cstdint>

#include "types.h"

// Magic indexing of one slider on one square:
// attacks[((occupancy & mask) * magic) >> shift].
struct MagicEntry {
    Bitboard mask;
    uint64_t magic;
    Bitboard* attacks;
    uint32_t shift;
};

inline constexpr int ROOK_TABLE_SIZE = 102400;
inline constexpr int BISHOP_TABLE_SIZE = 5248;

extern uint8_t square_distance[65][64];   // row NO_SQUARE (a missing king) is all zero
extern Bitboard pawn_attacks[2][64];
extern Bitboard piece_attacks[7][64];     // empty-board attacks; rows 0 and PAWN empty
extern Bitboard king_zone[65];            // entry NO_SQUARE is empty
extern MagicEntry rook_magics[64];
extern MagicEntry bishop_magics[64];
extern Bitboard rook_attack_table[ROOK_TABLE_SIZE];
extern Bitboard bishop_attack_table[BISHOP_TABLE_SIZE];
extern Bitboard between_squares[64][64];  // strictly between two aligned squares
extern Bitboard line_squares[64][64];     // whole line through two aligned squares
extern Bitboard adjacent_files[8];        // the file and its neighbours
extern Bitboard forward_ranks[2][8];      // ranks strictly ahead of a rank, per colour
extern uint32_t castling_mask[64];        // rights lost by a move from or to the square

extern const uint64_t magic_seeds[8];
extern const int32_t rook_directions[4];
extern const int32_t bishop_directions[4];

// Builds every table above except castling_mask, then the hash keys, then makes
// the "pesto" piece-square set live.
void init_tables();

// Searches the multipliers of one slider kind and fills its attack table.
void init_slider_magics(Bitboard* attack_table, MagicEntry* magics, const int32_t directions[4]);

inline Bitboard rook_attacks(Square s, Bitboard occupancy) {
    const MagicEntry& m = rook_magics[s];
    return m.attacks[((occupancy & m.mask) * m.magic) >> m.shift];
}

inline Bitboard bishop_attacks(Square s, Bitboard occupancy) {
    const MagicEntry& m = bishop_magics[s];
    return m.attacks[((occupancy & m.mask) * m.magic) >> m.shift];
}

inline Bitboard queen_attacks(Square s, Bitboard occupancy) {
    return rook_attacks(s, occupancy) | bishop_attacks(s, occupancy);
}

// Attacks of a kind known only at run time: magic lookups for sliders, the
// empty-board set otherwise (empty for PAWN and 0).
inline Bitboard attacks_by_type(PieceType kind, Square s, Bitboard occupancy) {
    switch (kind) {
        case BISHOP: return bishop_attacks(s, occupancy);
        case ROOK: return rook_attacks(s, occupancy);
        case QUEEN: return queen_attacks(s, occupancy);
        case KNIGHT:
        case KING: return piece_attacks[kind][s];
        default: return 0;
    }
}
