#pragma once
// Endgame knowledge: insufficient material, the normalised view of a one-pawn
// ending and recognisers of drawn one-pawn endings. Pure functions.
#include <cstdint>

#include "position.h"
#include "types.h"

// Squares of a one-pawn ending turned so that the pawn side's pawn stands on
// files a-d and runs toward rank 8. A missing king normalises to a value off
// the board (64, 71, -8 or -1).
struct EndgameSquares {
    int32_t own_king = NO_SQUARE;
    int32_t own_piece = NO_SQUARE;
    int32_t own_pawn = NO_SQUARE;
    int32_t enemy_king = NO_SQUARE;
    int32_t enemy_piece = NO_SQUARE;
    bool own_to_move = false;
};

// is_insufficient_material once pawns, rooks and queens are known to be gone.
bool is_insufficient_minor_material(const Position& pos);

// True when neither side can possibly mate. Any pawn, rook or queen answers at once.
inline bool is_insufficient_material(const Position& pos) {
    if (pos.by_type[PAWN] | pos.by_type[ROOK] | pos.by_type[QUEEN]) return false;
    return is_insufficient_minor_material(pos);
}

// Fills and returns out for the given pawn side.
EndgameSquares* normalize_endgame(EndgameSquares* out, const Position& pos, Color pawn_side);

// The recognisers take normalised squares. Any king argument off the board (a
// missing king) makes them answer false.
bool is_kqkp_draw(const EndgameSquares& e);
bool is_krkp_draw(Square own_king, Square own_pawn, Square enemy_king, Square enemy_piece,
                  bool own_to_move);
bool bishop_covers_pawn_path(Square pawn, Square blocker, Square bishop);
bool knight_covers_pawn_path(Square pawn, Square knight);
bool is_krpkr_draw(Square own_king, Square own_piece, Square own_pawn, Square enemy_king,
                   Square enemy_piece);
