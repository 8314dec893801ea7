// Builds the global lookup tables at start-up, including the magic multipliers,
// which are searched afresh at every start from fixed seeds.
#include "tables.h"

#include <algorithm>
#include <bit>
#include <cstdlib>

#include "bitboard.h"
#include "pst.h"
#include "zobrist.h"

uint8_t square_distance[65][64];
Bitboard pawn_attacks[2][64];
Bitboard piece_attacks[7][64];
Bitboard king_zone[65];
MagicEntry rook_magics[64];
MagicEntry bishop_magics[64];
Bitboard rook_attack_table[ROOK_TABLE_SIZE];
Bitboard bishop_attack_table[BISHOP_TABLE_SIZE];
Bitboard between_squares[64][64];
Bitboard line_squares[64][64];
Bitboard adjacent_files[8];
Bitboard forward_ranks[2][8];
uint32_t castling_mask[64];

const uint64_t magic_seeds[8] = {728, 10316, 55013, 32803, 12281, 15100, 16645, 255};
const int32_t rook_directions[4] = {8, 1, -8, -1};
const int32_t bishop_directions[4] = {9, -7, -9, 7};

namespace {

// File and rank steps of a direction value; rays stop at the board edge instead of wrapping.
void direction_steps(int32_t d, int& df, int& dr) {
    switch (d) {
        case 1: df = 1; dr = 0; break;
        case -1: df = -1; dr = 0; break;
        case 8: df = 0; dr = 1; break;
        case -8: df = 0; dr = -1; break;
        case 9: df = 1; dr = 1; break;
        case -9: df = -1; dr = -1; break;
        case 7: df = -1; dr = 1; break;
        default: df = 1; dr = -1; break;  // -7
    }
}

// Squares reached from s along the four directions; a ray stops after the first square in blockers.
Bitboard slider_rays(Square s, const int32_t directions[4], Bitboard blockers) {
    Bitboard result = 0;
    for (int i = 0; i < 4; ++i) {
        int df = 0, dr = 0;
        direction_steps(directions[i], df, dr);
        int f = file_of(s) + df, r = rank_of(s) + dr;
        while (f >= 0 && f < 8 && r >= 0 && r < 8) {
            const Square t = make_square(f, r);
            result |= square_bb(t);
            if (blockers & square_bb(t)) break;
            f += df;
            r += dr;
        }
    }
    return result;
}

// Set of the step targets (file, rank offsets) from s that stay on the board.
Bitboard step_targets(Square s, const int (*steps)[2], int count) {
    Bitboard result = 0;
    for (int i = 0; i < count; ++i) {
        const int f = file_of(s) + steps[i][0], r = rank_of(s) + steps[i][1];
        if (f >= 0 && f < 8 && r >= 0 && r < 8) result |= square_bb(make_square(f, r));
    }
    return result;
}

uint64_t xorshift64star(uint64_t& x) {
    x ^= x >> 12;
    x ^= x << 25;
    x ^= x >> 27;
    return x * 0x2545F4914F6CDD1DULL;
}

}  // namespace

void init_slider_magics(Bitboard* attack_table, MagicEntry* magics, const int32_t directions[4]) {
    // Epochs and the attempt counter persist across squares, so a stale entry always counts as free.
    static int32_t epoch[4096];
    for (int32_t& e : epoch) e = 0;
    int32_t attempt = 0;
    size_t offset = 0;
    for (Square s = 0; s < 64; ++s) {
        const Bitboard edges = ((RANK_1_BB | RANK_8_BB) & ~rank_bb(rank_of(s))) |
                               ((FILE_A_BB | FILE_H_BB) & ~file_bb(file_of(s)));
        MagicEntry& m = magics[s];
        m.mask = slider_rays(s, directions, 0) & ~edges;
        const int n = popcount(m.mask);
        m.shift = static_cast<uint32_t>(64 - n);
        m.attacks = attack_table + offset;
        offset += size_t{1} << n;
    }

    // Every square of a rank starts from the seed of its rank, so the eight squares of a
    // rank draw the same candidates: one walk of the stream serves them all, each square
    // keeping the first candidate that passes its tests. The subsets of a square, with
    // their reference sets, are listed once; a candidate passes or fails whatever the
    // order of the subsets, so they are tried in an order that meets a collision early.
    static Bitboard subsets[8][4096];
    static Bitboard reference[8][4096];
    int count[8];
    for (int rank = 0; rank < 8; ++rank) {
        for (int file = 0; file < 8; ++file) {
            const Square s = make_square(file, rank);
            const Bitboard mask = magics[s].mask;
            const int n = popcount(mask);
            count[file] = 1 << n;
            int i = 0;
            Bitboard subset = 0;
            do {
                // Position i of the carry-rippler order, stored at i's n-bit reversal.
                int r = 0;
                for (int b = 0; b < n; ++b) r |= ((i >> b) & 1) << (n - 1 - b);
                subsets[file][r] = subset;
                reference[file][r] = slider_rays(s, directions, subset);
                ++i;
                subset = (subset - mask) & mask;
            } while (subset != 0);
        }

        uint64_t x = magic_seeds[rank];
        Bitboard masks[8];
        for (int file = 0; file < 8; ++file) masks[file] = magics[make_square(file, rank)].mask;
        unsigned unsolved = 0xFF;
        while (unsolved) {
            const uint64_t candidate = xorshift64star(x) & xorshift64star(x) & xorshift64star(x);
            // The quick rejection for all eight squares at once, without a branch per square.
            unsigned passed = 0;
            for (int file = 0; file < 8; ++file)
                passed |= static_cast<unsigned>(popcount((candidate * masks[file]) >> 56) >= 6) << file;
            for (unsigned left = passed & unsolved; left;) {
                const int file = std::countr_zero(left);
                left &= left - 1;
                MagicEntry& m = magics[make_square(file, rank)];
                ++attempt;
                // Locals, so that the stores into the table do not force the entry to be read again.
                const unsigned shift = m.shift;
                Bitboard* const block = m.attacks;
                const Bitboard* const subset_list = subsets[file];
                const Bitboard* const reference_list = reference[file];
                const int n = count[file];
                bool ok = true;
                for (int i = 0; i < n; ++i) {
                    const size_t index = (subset_list[i] * candidate) >> shift;
                    if (epoch[index] < attempt) {
                        epoch[index] = attempt;
                        block[index] = reference_list[i];
                    } else if (block[index] != reference_list[i]) {
                        ok = false;
                        break;
                    }
                }
                if (ok) {
                    m.magic = candidate;
                    unsolved &= ~(1u << file);
                }
            }
        }
    }
}

void init_tables() {
    for (Square a = 0; a < 64; ++a)
        for (Square b = 0; b < 64; ++b)
            square_distance[a][b] = static_cast<uint8_t>(
                std::max(std::abs(file_of(a) - file_of(b)), std::abs(rank_of(a) - rank_of(b))));
    for (Square b = 0; b < 64; ++b) square_distance[NO_SQUARE][b] = 0;

    static const int knight_steps[8][2] = {{1, 2}, {2, 1}, {2, -1}, {1, -2}, {-1, -2}, {-2, -1}, {-2, 1}, {-1, 2}};
    static const int king_steps[8][2] = {{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}};
    static const int white_pawn_steps[2][2] = {{-1, 1}, {1, 1}};
    static const int black_pawn_steps[2][2] = {{-1, -1}, {1, -1}};
    for (Square s = 0; s < 64; ++s) {
        pawn_attacks[WHITE][s] = step_targets(s, white_pawn_steps, 2);
        pawn_attacks[BLACK][s] = step_targets(s, black_pawn_steps, 2);
        piece_attacks[KNIGHT][s] = step_targets(s, knight_steps, 8);
        piece_attacks[KING][s] = step_targets(s, king_steps, 8);
        king_zone[s] = piece_attacks[KING][s];
    }
    king_zone[NO_SQUARE] = 0;

    init_slider_magics(rook_attack_table, rook_magics, rook_directions);
    init_slider_magics(bishop_attack_table, bishop_magics, bishop_directions);

    for (Square s = 0; s < 64; ++s) {
        piece_attacks[BISHOP][s] = bishop_magics[s].attacks[0];
        piece_attacks[ROOK][s] = rook_magics[s].attacks[0];
        piece_attacks[QUEEN][s] = piece_attacks[BISHOP][s] | piece_attacks[ROOK][s];
    }

    for (Square a = 0; a < 64; ++a) {
        for (PieceType kind : {BISHOP, ROOK}) {
            Bitboard targets = piece_attacks[kind][a];
            while (targets) {
                const Square b = pop_lsb(targets);
                line_squares[a][b] = (attacks_by_type(kind, a, 0) & attacks_by_type(kind, b, 0)) |
                                     square_bb(a) | square_bb(b);
                between_squares[a][b] = attacks_by_type(kind, b, square_bb(a)) & attacks_by_type(kind, a, square_bb(b));
            }
        }
    }

    for (int f = 0; f < 8; ++f) {
        adjacent_files[f] = file_bb(f);
        if (f > 0) adjacent_files[f] |= file_bb(f - 1);
        if (f < 7) adjacent_files[f] |= file_bb(f + 1);
    }
    for (int r = 0; r < 8; ++r) {
        forward_ranks[WHITE][r] = 0;
        forward_ranks[BLACK][r] = 0;
        for (int q = r + 1; q < 8; ++q) forward_ranks[WHITE][r] |= rank_bb(q);
        for (int q = 0; q < r; ++q) forward_ranks[BLACK][r] |= rank_bb(q);
    }

    init_zobrist();
    select_pst_tables(true);
}
