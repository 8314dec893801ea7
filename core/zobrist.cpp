// Hash keys from a fixed splitmix64 stream, so every run draws the same keys.
#include "zobrist.h"

uint64_t zobrist_psq[16][64];
uint64_t zobrist_ep[8];
uint64_t zobrist_castling[16];
uint64_t zobrist_side;

namespace {

uint64_t splitmix64(uint64_t& state) {
    state += 0x9E3779B97F4A7C15ULL;
    uint64_t z = state;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

}  // namespace

void init_zobrist() {
    uint64_t state = 0x4252454CULL;
    for (Color c : {WHITE, BLACK})
        for (PieceType k = PAWN; k <= KING; ++k)
            for (Square s = 0; s < 64; ++s) zobrist_psq[make_piece(c, k)][s] = splitmix64(state);
    for (int f = 0; f < 8; ++f) zobrist_ep[f] = splitmix64(state);
    for (CastlingRights r : {WHITE_OO, WHITE_OOO, BLACK_OO, BLACK_OOO}) zobrist_castling[r] = splitmix64(state);
    // Combined rights are the XOR of their single-right keys, so one XOR moves between any two sets.
    for (CastlingRights r = 0; r < 16; ++r) {
        uint64_t key = 0;
        for (CastlingRights bit = 1; bit < 16; bit <<= 1)
            if (r & bit) key ^= zobrist_castling[bit];
        zobrist_castling[r] = key;
    }
    zobrist_side = splitmix64(state);
}
