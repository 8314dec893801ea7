#pragma once
// The board of brelvin: pieces by square and by bitboard, the side to move, and a
// stack of per-ply states that make/unmake push and pop, so unmaking restores keys,
// sums and check information without recomputation.
#include <cstdint>
#include <memory>
#include <string>

#include "bitboard.h"
#include "tables.h"
#include "types.h"

inline constexpr const char* START_FEN = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

// Rook squares of a castling move, chosen by the king's destination.
constexpr void castling_rook_squares(Square king_to, Square& rook_from, Square& rook_to) {
    switch (king_to) {
        case SQ_G1: rook_from = SQ_H1; rook_to = SQ_F1; break;
        case SQ_G8: rook_from = SQ_H8; rook_to = SQ_F8; break;
        case SQ_C1: rook_from = SQ_A1; rook_to = SQ_D1; break;
        default: rook_from = SQ_A8; rook_to = SQ_D8; break;
    }
}

inline constexpr int32_t STATE_STACK_SIZE = 4096;  // root state + at most 4095 moves and null moves
// Bounds of the two FEN counters, applied when reading and again when writing, so that every
// FEN written reads back as the same text however many moves were made after a FEN at the
// bound. A command line holds at most a few hundred thousand moves, so neither rule50 nor
// game_ply gets anywhere near overflowing.
inline constexpr int64_t MAX_FEN_HALFMOVE = int64_t{1} << 30;
inline constexpr int64_t MAX_FEN_FULLMOVE = int64_t{1} << 29;  // game_ply below 2^30 as read

// Everything a move changes besides the pieces.
struct PlyState {
    uint32_t castling_rights;
    uint32_t ep_square;        // NO_SQUARE when none
    uint32_t rule50;
    uint32_t plies_from_null;
    uint64_t key;
    uint64_t pawn_key;
    uint32_t captured;         // piece taken by the move that produced this state, else 0
    Move last_move;            // MOVE_NULL after a null move, MOVE_NONE at the root
    int32_t mat;               // material, White minus Black
    int32_t pst_mg;            // middle-game piece-square sum, White minus Black
    int32_t pst_eg;            // end-game piece-square sum, White minus Black
    int32_t ph_mat;            // knight..queen values of both colours, drives the game phase
    Bitboard checkers;         // enemy pieces attacking the king of the side to move
    Bitboard blockers[2];      // [c]: single pieces between king c and an aligned enemy slider
    Bitboard pinners[2];       // [c]: sliders of c with exactly one piece before the enemy king
    // [k]: squares from which a piece of kind k of the side to move attacks the enemy king
    // (sliders through the current occupancy); all empty when the enemy has no king.
    // Filled when first asked for (check_squares_set), through Position::check_squares.
    Bitboard check_squares[7];
    bool check_squares_set;
};

class Position {
public:
    int32_t board[64];
    uint8_t pawn_file_bits[2][8];  // [colour][file], bit r set when a pawn stands on rank r
    Bitboard by_type[7];
    Bitboard by_color[2];
    Color side_to_move;
    int32_t game_ply;
    std::unique_ptr<PlyState[]> states;
    int32_t state_index;
    PlyState* st;

    Position();  // the start position
    Position(const Position&) = delete;
    Position& operator=(const Position&) = delete;

    // FEN. set_fen throws std::invalid_argument ("bad FEN: " / "bad FEN placement: " + text).
    void set_fen(const std::string& fen);
    void set_startpos();
    std::string to_fen() const;
    // The game's move number as the FEN counts it, before the writer's bound.
    int64_t fullmove_number() const { return (int64_t{game_ply} - (side_to_move == BLACK ? 1 : 0)) / 2 + 1; }

    // Piece primitives; they keep bitboards, pawn files, keys and sums in step.
    void add_piece(Piece p, Square s);     // s must be empty
    void remove_piece(Square s);           // s must be occupied
    void move_piece(Square from, Square to);  // to must be empty

    // Pieces of both colours attacking s, sliders seen through occupancy.
    Bitboard square_attackers(Square s, Bitboard occupancy) const;
    // Whether a piece of colour c attacks s (square_attackers masked with c is not empty).
    bool attacked_by(Color c, Square s, Bitboard occupancy) const;
    void update_check_info();

    // The move must be pseudo-legal here; unmake takes the move that made the current state.
    void make_move(Move m);
    void unmake_move(Move m);
    void make_null_move();
    void unmake_null_move();

    bool is_legal(Move m) const;          // m pseudo-legal; does it leave our king safe?
    bool is_pseudo_legal(Move m) const;   // any m, e.g. from the transposition table
    bool move_gives_check(Move m) const;  // m pseudo-legal

    // Convenience readers.
    Bitboard occupancy() const { return by_color[WHITE] | by_color[BLACK]; }
    Bitboard pieces(Color c, PieceType k) const { return by_color[c] & by_type[k]; }
    // Lowest square of colour c's king, NO_SQUARE when it has none.
    Square king_square(Color c) const {
        const Bitboard k = pieces(c, KING);
        return k ? lsb(k) : NO_SQUARE;
    }
    bool in_check() const { return st->checkers != 0; }
    // Squares from which a piece of kind k of the side to move would attack the enemy king;
    // worked out once per state, when first asked for.
    Bitboard check_squares(PieceType k) const {
        if (!st->check_squares_set) fill_check_squares();
        return st->check_squares[k];
    }
    // Moves and null moves that can still be made above the current state.
    int32_t remaining_states() const { return STATE_STACK_SIZE - 1 - state_index; }
    // Keeps only the newest count states (the current one among them), moved to the
    // bottom of the stack, so that a long game can go on; the moves before them can no
    // longer be taken back. count must lie in 1 .. state_index + 1.
    void keep_recent_states(int32_t count);

private:
    void clear();
    // The cases of is_legal and move_gives_check that need more than a bit test.
    bool is_legal_slow(Move m) const;
    bool gives_check_slow(Move m) const;
    // Check and pin information after a move that changed the contents of the squares in
    // changed (from, to, the square of a pawn taken en passant) and moved or took no king:
    // the pin sets of a king none of whose lines holds such a square stay as copied.
    void update_check_info_after(Bitboard changed);
    void fill_check_squares() const;  // a cache in the current state: fills it, changes nothing else
};

inline bool Position::attacked_by(Color c, Square s, Bitboard occupancy) const {
    const Bitboard theirs = by_color[c];
    if ((pawn_attacks[c ^ 1][s] & by_type[PAWN] & theirs) || (piece_attacks[KNIGHT][s] & by_type[KNIGHT] & theirs) ||
        (piece_attacks[KING][s] & by_type[KING] & theirs))
        return true;
    const Bitboard rooks_queens = (by_type[ROOK] | by_type[QUEEN]) & theirs;
    const Bitboard bishops_queens = (by_type[BISHOP] | by_type[QUEEN]) & theirs;
    return ((piece_attacks[ROOK][s] & rooks_queens) && (rook_attacks(s, occupancy) & rooks_queens)) ||
           ((piece_attacks[BISHOP][s] & bishops_queens) && (bishop_attacks(s, occupancy) & bishops_queens));
}

// Non-king moves other than en passant are legal unless they take a pinned piece off
// its line; castling was tested when it was generated.
inline bool Position::is_legal(Move m) const {
    const Square from = move_from(m);
    const MoveKind kind = move_kind(m);
    if (kind == MOVE_CASTLING) return true;
    if (kind == MOVE_EN_PASSANT || type_of(board[from]) == KING) return is_legal_slow(m);
    // Our blockers are empty without a king, so the king square is looked up only when it exists.
    return !(st->blockers[side_to_move] & square_bb(from)) ||
           (line_squares[from][move_to(m)] & square_bb(king_square(side_to_move)));
}

// A normal move checks directly when its destination is a check square of the moving
// kind, and by discovery when it takes a blocker of the enemy king off that king's line.
inline bool Position::move_gives_check(Move m) const {
    if (move_kind(m) != MOVE_NORMAL) return gives_check_slow(m);
    const Square from = move_from(m), to = move_to(m);
    if (check_squares(type_of(board[from])) & square_bb(to)) return true;
    // The enemy's blockers are empty without an enemy king.
    return (st->blockers[side_to_move ^ 1] & square_bb(from)) &&
           !(line_squares[from][to] & square_bb(king_square(side_to_move ^ 1)));
}
