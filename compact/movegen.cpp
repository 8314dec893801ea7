/*
 * Generates pseudo-legal moves for the side to move into the shared move_list, and makes and
 * unmakes them on the global board. Each generate_moves call overwrites move_list from index 0, so
 * a caller needing its moves across another generation must copy them first. make_move records in
 * an Undo the captured piece and its square, the castling rights and the en-passant square.
 * unmake_move restores these, so Undos must be replayed most recent first. is_square_attacked
 * looks outward from a square and serves check, castling and king-ring tests alike.
 */
#include "movegen.h"

namespace compact {

Move move_list[MAX_MOVES];
int32_t move_count = 0;

// Offsets are in 0x88 steps: +16 is one rank up and +1 one file right, so 17 is up-right. Knight
// offsets combine them, with 33 being two ranks up and one file right.
const int32_t rook_dirs[4] = {16, -16, 1, -1};
const int32_t bishop_dirs[4] = {17, 15, -17, -15};
const int32_t king_dirs[8] = {16, -16, 1, -1, 17, 15, -17, -15};
const int32_t knight_dirs[8] = {33, 31, 18, 14, -33, -31, -18, -14};

namespace {

constexpr int WHITE_KING_HOME = 0x04;
constexpr int BLACK_KING_HOME = 0x74;

inline void add_move(int from, int to, int promo, int flag) {
    // Moves beyond MAX_MOVES are dropped, so move_count never passes the array's size.
    if (move_count >= MAX_MOVES) return;
    Move& m = move_list[move_count++];
    m.from = static_cast<uint8_t>(from);
    m.to = static_cast<uint8_t>(to);
    m.promo = static_cast<uint8_t>(promo);
    m.flag = static_cast<uint8_t>(flag);
}

inline void add_promotions(int from, int to) {
    // Adds queen, rook, bishop and knight promotions, in that order, between the same two squares.
    for (int kind = QUEEN; kind >= KNIGHT; --kind) add_move(from, to, kind, FLAG_PROMOTION);
}

// Sign of a piece relative to the side to move: >0 own, <0 enemy, 0 empty.
inline bool is_enemy(int8_t piece, bool white) { return white ? piece < 0 : piece > 0; }

void pawn_moves(int sq, bool white) {
    const int forward = white ? 16 : -16;
    const int start_rank = white ? 1 : 6;
    const int promo_rank = white ? 7 : 0;
    const int8_t* cells = board.squares;
    int ahead = sq + forward;
    if (!on_board(ahead)) return;
    if (cells[ahead] == 0) {
        if ((ahead >> 4) == promo_rank) {
            add_promotions(sq, ahead);
        } else {
            add_move(sq, ahead, 0, FLAG_NORMAL);
            int two = ahead + forward;
            // The first step was already found empty. From the start rank, two lands on the fourth
            // rank from the mover's side, which is always on the board.
            if ((sq >> 4) == start_rank && cells[two] == 0) add_move(sq, two, 0, FLAG_DOUBLE_PUSH);
        }
    }
    // White captures toward +15 (up-left) and +17 (up-right); Black toward -17 and -15.
    const int captures[2] = {white ? sq + 15 : sq - 17, white ? sq + 17 : sq - 15};
    for (int t : captures) {
        if (!on_board(t)) continue;
        if (is_enemy(cells[t], white)) {
            if ((t >> 4) == promo_rank) add_promotions(sq, t);
            else add_move(sq, t, 0, FLAG_NORMAL);
        } else if (board.ep_square >= 0 && t == board.ep_square && cells[t] == 0) {
            // The empty-cell test only matters for artificial FEN text: an en-passant
            // capture onto an occupied cell could not be unmade.
            add_move(sq, t, 0, FLAG_EN_PASSANT);
        }
    }
}

// Used for knights and kings: one step per offset, onto an empty cell or an enemy piece.
void step_moves(int sq, bool white, const int32_t* dirs, int count) {
    for (int i = 0; i < count; ++i) {
        int t = sq + dirs[i];
        if (!on_board(t)) continue;
        int8_t target = board.squares[t];
        if (target == 0 || is_enemy(target, white)) add_move(sq, t, 0, FLAG_NORMAL);
    }
}

// Each ray stops at the first occupied cell, which is taken only when it holds an enemy piece.
void slide_moves(int sq, bool white, const int32_t* dirs, int count) {
    for (int i = 0; i < count; ++i) {
        for (int t = sq + dirs[i]; on_board(t); t += dirs[i]) {
            int8_t target = board.squares[t];
            if (target == 0) {
                add_move(sq, t, 0, FLAG_NORMAL);
                continue;
            }
            if (is_enemy(target, white)) add_move(sq, t, 0, FLAG_NORMAL);
            break;
        }
    }
}

// Castling needs the king on its home cell, the right still set, the king not attacked, the path
// empty, and the two cells it crosses unattacked. On the long side the b-file cell must be empty
// but not safe, since the king never passes it.
void castling_moves(int sq, bool white) {
    const int home = white ? WHITE_KING_HOME : BLACK_KING_HOME;
    if (sq != home) return;
    // enemy is the by_white argument, so 0 asks whether Black attacks.
    const int enemy = white ? 0 : 1;
    if (is_square_attacked(home, enemy)) return;
    const int8_t* cells = board.squares;
    const int short_right = white ? WHITE_SHORT : BLACK_SHORT;
    const int long_right = white ? WHITE_LONG : BLACK_LONG;
    if ((board.castling & short_right) && cells[home + 1] == 0 && cells[home + 2] == 0 &&
        !is_square_attacked(home + 1, enemy) && !is_square_attacked(home + 2, enemy) &&
        (cells[home + 3] == ROOK || cells[home + 3] == -ROOK)) {
        add_move(home, home + 2, 0, FLAG_CASTLING);
    }
    if ((board.castling & long_right) && cells[home - 1] == 0 && cells[home - 2] == 0 && cells[home - 3] == 0 &&
        !is_square_attacked(home - 1, enemy) && !is_square_attacked(home - 2, enemy) &&
        (cells[home - 4] == ROOK || cells[home - 4] == -ROOK)) {
        add_move(home, home - 2, 0, FLAG_CASTLING);
    }
}

}  // namespace

// Scans cells from a1 upward, so moves come out grouped by origin square. Queens reuse king_dirs
// as sliding rays.
int32_t generate_moves() {
    move_count = 0;
    const bool white = board.white_to_move != 0;
    for (int sq = 0; sq < 0x78; ++sq) {
        if (!on_board(sq)) continue;
        int8_t piece = board.squares[sq];
        if (piece == 0 || is_enemy(piece, white)) continue;
        switch (white ? piece : -piece) {
            case PAWN: pawn_moves(sq, white); break;
            case KNIGHT: step_moves(sq, white, knight_dirs, 8); break;
            case BISHOP: slide_moves(sq, white, bishop_dirs, 4); break;
            case ROOK: slide_moves(sq, white, rook_dirs, 4); break;
            case QUEEN: slide_moves(sq, white, king_dirs, 8); break;
            case KING:
                step_moves(sq, white, king_dirs, 8);
                castling_moves(sq, white);
                break;
            default: break;
        }
    }
    return move_count;
}

// Returns 1 when a piece of the given colour attacks s. It checks knight and king offsets, the two
// cells a pawn would capture from, then the first piece on each diagonal and straight ray. s
// itself is never read, so empty squares a king would cross are tested the same way.
int32_t is_square_attacked(int32_t s, int32_t by_white) {
    const int8_t sign = by_white ? 1 : -1;
    const int8_t* cells = board.squares;
    for (int32_t d : knight_dirs) {
        int t = s + d;
        if (on_board(t) && cells[t] == sign * KNIGHT) return 1;
    }
    for (int32_t d : king_dirs) {
        int t = s + d;
        if (on_board(t) && cells[t] == sign * KING) return 1;
    }
    // A White pawn attacking s sits one rank below, at s - 15 or s - 17; a Black pawn sits at s +
    // 15 or s + 17.
    const int pawn_sources[2] = {by_white ? s - 15 : s + 15, by_white ? s - 17 : s + 17};
    for (int t : pawn_sources) {
        if (on_board(t) && cells[t] == sign * PAWN) return 1;
    }
    for (int32_t d : bishop_dirs) {
        for (int t = s + d; on_board(t); t += d) {
            int8_t p = cells[t];
            if (p == 0) continue;
            if (p == sign * BISHOP || p == sign * QUEEN) return 1;
            break;
        }
    }
    for (int32_t d : rook_dirs) {
        for (int t = s + d; on_board(t); t += d) {
            int8_t p = cells[t];
            if (p == 0) continue;
            if (p == sign * ROOK || p == sign * QUEEN) return 1;
            break;
        }
    }
    return 0;
}

namespace {

// A move that starts or ends on a corner takes that corner's right with it.
inline int corner_right(int sq) {
    switch (sq) {
        case 0x00: return WHITE_LONG;
        case 0x07: return WHITE_SHORT;
        case 0x70: return BLACK_LONG;
        case 0x77: return BLACK_SHORT;
        default: return 0;
    }
}

}  // namespace

void make_move(const Move* move, Undo* undo) {
    int8_t* cells = board.squares;
    const bool white = board.white_to_move != 0;
    undo->move = *move;
    undo->castling = board.castling;
    undo->ep_square = board.ep_square;

    const int from = move->from;
    const int to = move->to;
    const int8_t piece = cells[from];

    int captured_square = to;
    // For en passant the captured pawn sits one rank behind the target from the mover's view.
    // White capturing onto d6 (0x53) removes the pawn on d5 (0x43).
    if (move->flag == FLAG_EN_PASSANT) captured_square = white ? to - 16 : to + 16;
    undo->captured_square = captured_square;
    undo->captured = cells[captured_square];
    cells[captured_square] = 0;

    if (move->promo != 0) cells[to] = static_cast<int8_t>(white ? move->promo : -move->promo);
    else cells[to] = piece;
    cells[from] = 0;

    // Castling moves the rook as well. Short castling takes to + 1 to to - 1 (e1g1 moves h1 to
    // f1); long castling takes to - 2 to to + 1 (e1c1 moves a1 to d1).
    if (move->flag == FLAG_CASTLING) {
        if (from < to) {
            cells[to - 1] = cells[to + 1];
            cells[to + 1] = 0;
        } else {
            cells[to + 1] = cells[to - 2];
            cells[to - 2] = 0;
        }
    }

    // After a double push the en-passant square is the cell the pawn skipped, so e2e4 sets e3
    // (0x24); every other move clears it.
    board.ep_square = move->flag == FLAG_DOUBLE_PUSH ? (white ? from + 16 : from - 16) : NO_SQUARE;

    // A king move drops both of its side's rights, and a rook leaving a corner drops that corner's
    // right.
    if (piece == KING) board.castling &= ~(WHITE_SHORT | WHITE_LONG);
    else if (piece == -KING) board.castling &= ~(BLACK_SHORT | BLACK_LONG);
    else if (piece == ROOK || piece == -ROOK) board.castling &= ~corner_right(from);
    // Any move landing on a corner also drops that corner's right, so capturing a rook at home
    // removes the opponent's right.
    board.castling &= ~corner_right(to);

    board.white_to_move ^= 1;
}

// Reverses make_move. The side flips back first so white names the mover. The moving piece, or a
// pawn for a promotion, returns to from, and the captured piece goes back to its own cell, which
// differs from to for en passant.
void unmake_move(const Undo* undo) {
    int8_t* cells = board.squares;
    board.white_to_move ^= 1;
    const bool white = board.white_to_move != 0;
    const Move& m = undo->move;
    const int from = m.from;
    const int to = m.to;
    if (m.promo != 0) cells[from] = white ? static_cast<int8_t>(PAWN) : static_cast<int8_t>(-PAWN);
    else cells[from] = cells[to];
    cells[to] = 0;
    cells[undo->captured_square] = undo->captured;
    if (m.flag == FLAG_CASTLING) {
        if (from < to) {
            cells[to + 1] = cells[to - 1];
            cells[to - 1] = 0;
        } else {
            cells[to - 2] = cells[to + 1];
            cells[to + 1] = 0;
        }
    }
    board.castling = undo->castling;
    board.ep_square = undo->ep_square;
}

// Stops at the first move that passes the king test. move_list still holds this position's moves
// afterwards.
bool has_legal_move() {
    // Make, the king test and unmake leave move_list alone: no copy needed.
    const int n = generate_moves();
    for (int i = 0; i < n; ++i) {
        Undo undo;
        make_move(&move_list[i], &undo);
        const bool legal = mover_king_safe();
        unmake_move(&undo);
        if (legal) return true;
    }
    return false;
}

// Returns the first cell from a1 upward holding the given code, or NO_SQUARE (-1) when no cell
// does.
int32_t find_king(int8_t code) {
    for (int sq = 0; sq < 0x78; ++sq) {
        if (on_board(sq) && board.squares[sq] == code) return sq;
    }
    return NO_SQUARE;
}

}  // namespace compact
