// Coordinate text of a move.
#include "types.h"

std::string move_to_uci(Move m) {
    // An empty or null move prints as the placeholder "0000" rather than as squares.
    if (m == MOVE_NONE || m == MOVE_NULL) return "0000";
    const Square from = move_from(m), to = move_to(m);
    // File 0..7 maps to 'a'..'h' and rank 0..7 to '1'..'8'; file 4, rank 1 gives "e2".
    std::string text{static_cast<char>('a' + file_of(from)), static_cast<char>('1' + rank_of(from)),
                     static_cast<char>('a' + file_of(to)), static_cast<char>('1' + rank_of(to))};
    // Promotions add a fifth, lowercase piece letter.
    if (move_kind(m) == MOVE_PROMOTION) text += PIECE_LETTERS_LOWER[promotion_type(m)];
    return text;
}
