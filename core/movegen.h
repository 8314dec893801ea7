#pragma once
// Pseudo-legal move generation in a fixed order: pawn pushes, double pushes,
// promotions, pawn captures, en passant, knights, bishops, rooks, queens, castling,
// king. In check only evasions (blocks, captures of the checker, king moves) come out.
#include "position.h"
#include "types.h"

// Writes the moves of the side to move from list (a list of MAX_MOVES slots, never
// written past) and returns the end of what was written.
ScoredMove* generate_moves(const Position& pos, ScoredMove* list);

// For a position not in check, the parts of generate_moves' output in its order:
// generate_captures gives the moves onto an enemy piece (capturing promotions, pawn
// captures, knight, bishop, rook, queen and king captures) and en passant;
// generate_quiet_check_candidates gives the other moves that can give check, a
// superset of those that do: moves onto a check square of the moving kind, every
// quiet move of a piece that blocks a line to the enemy king, every promotion onto an
// empty square, and castling. Both stop at list + MAX_MOVES.
ScoredMove* generate_captures(const Position& pos, ScoredMove* list);
ScoredMove* generate_quiet_check_candidates(const Position& pos, ScoredMove* list);

// True when the side to move cannot have more pseudo-legal moves than a list holds,
// judged from its piece counts; generate_moves then never stops early, and its output
// splits exactly into the lists above.
inline bool moves_fit_in_list(const Position& pos) {
    const Color us = pos.side_to_move;
    const Bitboard pawns = pos.pieces(us, PAWN);
    const Bitboard promoting = pawns & (us == WHITE ? RANK_7_BB : RANK_2_BB);
    // Most moves per piece: a pawn 4 (push, double push, two captures; en passant takes
    // the place of a capture), a pawn before promotion 12, knight 8, bishop 13, rook 14,
    // queen 27, king 8 and two castlings.
    const int bound = 4 * popcount(pawns & ~promoting) + 12 * popcount(promoting) +
                      8 * popcount(pos.pieces(us, KNIGHT)) + 13 * popcount(pos.pieces(us, BISHOP)) +
                      14 * popcount(pos.pieces(us, ROOK)) + 27 * popcount(pos.pieces(us, QUEEN)) +
                      10 * popcount(pos.pieces(us, KING));
    return bound <= MAX_MOVES;
}

// The number of moves generate_moves would write that Position::is_legal accepts,
// counted from the generator's sets without writing a move. For a side to move that
// has a king and whose moves fit in a list (moves_fit_in_list).
int count_legal_moves(const Position& pos);

// Moves of colour C's pieces of slider kind P (BISHOP, ROOK or QUEEN) whose
// destination is in target; returns the end of what was written. Nothing is written
// at or past end; a null end stands for list + MAX_MOVES, so pass the list's real end
// when list points into a partly filled list.
template <Color C, PieceType P>
ScoredMove* generate_slider_moves(const Position& pos, ScoredMove* list, Bitboard target,
                                  const ScoredMove* end = nullptr);

// Castling moves of colour C, king side first (at most two; nothing at or past end,
// a null end standing for list + MAX_MOVES).
template <Color C>
ScoredMove* generate_castling(const Position& pos, ScoredMove* list, const ScoredMove* end = nullptr);

extern template ScoredMove* generate_slider_moves<WHITE, BISHOP>(const Position&, ScoredMove*, Bitboard,
    const ScoredMove*);
extern template ScoredMove* generate_slider_moves<WHITE, ROOK>(const Position&, ScoredMove*, Bitboard,
    const ScoredMove*);
extern template ScoredMove* generate_slider_moves<WHITE, QUEEN>(const Position&, ScoredMove*, Bitboard,
    const ScoredMove*);
extern template ScoredMove* generate_slider_moves<BLACK, BISHOP>(const Position&, ScoredMove*, Bitboard,
    const ScoredMove*);
extern template ScoredMove* generate_slider_moves<BLACK, ROOK>(const Position&, ScoredMove*, Bitboard,
    const ScoredMove*);
extern template ScoredMove* generate_slider_moves<BLACK, QUEEN>(const Position&, ScoredMove*, Bitboard,
    const ScoredMove*);
extern template ScoredMove* generate_castling<WHITE>(const Position&, ScoredMove*, const ScoredMove*);
extern template ScoredMove* generate_castling<BLACK>(const Position&, ScoredMove*, const ScoredMove*);
