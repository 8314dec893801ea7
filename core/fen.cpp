// FEN reading (lenient: defaults for missing trailing fields) and writing.
#include <algorithm>
#include <cstdint>
#include <sstream>
#include <stdexcept>

#include "position.h"
#include "zobrist.h"

namespace {

PieceType kind_of_letter(char upper) {
    switch (upper) {
        case 'P': return PAWN;
        case 'N': return KNIGHT;
        case 'B': return BISHOP;
        case 'R': return ROOK;
        case 'Q': return QUEEN;
        case 'K': return KING;
        default: return NO_PIECE_TYPE;
    }
}

}  // namespace

// Resets every board array and restarts the state stack at states[0] with a default PlyState. The
// en-passant square is set to NO_SQUARE after that reset, so an empty position has no en-passant
// square.
void Position::clear() {
    std::fill(std::begin(board), std::end(board), 0);
    for (auto& files : pawn_file_bits) std::fill(std::begin(files), std::end(files), uint8_t{0});
    std::fill(std::begin(by_type), std::end(by_type), Bitboard{0});
    std::fill(std::begin(by_color), std::end(by_color), Bitboard{0});
    state_index = 0;
    st = &states[0];
    *st = PlyState{};
    st->ep_square = NO_SQUARE;
}

// Throws std::invalid_argument only when the placement or side field is missing, or when the
// placement holds an unknown letter or a piece off the board. Any side field other than "w" means
// Black to move.
void Position::set_fen(const std::string& fen) {
    clear();

    std::istringstream in(fen);
    std::string placement, side, castling = "-", ep = "-";
    // 64-bit, so that any counter of up to 18 digits is read as the number it is.
    int64_t halfmove = 0, fullmove = 1;
    if (!(in >> placement >> side)) throw std::invalid_argument("bad FEN: " + fen);
    // Each trailing field is read only if the one before it was read. The first missing or
    // unreadable field leaves it and all later ones at their defaults. Example: "8/8/8/8/8/8/8/K6k
    // w" gives no castling, no en passant, halfmove 0 and fullmove 1.
    if (in >> castling && in >> ep && in >> halfmove) in >> fullmove;

    int rank = 7, file = 0;
    for (const char c : placement) {
        if (c == '/') {
            rank = std::max(rank - 1, -1);  // stays negative; only a later piece makes it an error
            file = 0;
        } else if (c >= '0' && c <= '9') {
            file = std::min(file + (c - '0'), 8);  // runs past h are accepted unless a piece follows
        } else {
            const bool lower = c >= 'a' && c <= 'z';
            // A lowercase letter is shifted to uppercase for the lookup and gives a Black piece.
            // Example: 'n' becomes 'N', so a black knight.
            const PieceType kind = kind_of_letter(lower ? static_cast<char>(c - 'a' + 'A') : c);
            if (kind == NO_PIECE_TYPE || rank < 0 || file > 7) throw std::invalid_argument("bad FEN placement: " + fen);
            add_piece(make_piece(lower ? BLACK : WHITE, kind), make_square(file, rank));
            ++file;
        }
    }

    side_to_move = side == "w" ? WHITE : BLACK;

    // Letters other than KQkq are ignored. Repeated letters OR the same bit again, so they change
    // nothing.
    for (const char c : castling) {
        if (c == 'K') st->castling_rights |= WHITE_OO;
        else if (c == 'Q') st->castling_rights |= WHITE_OOO;
        else if (c == 'k') st->castling_rights |= BLACK_OO;
        else if (c == 'q') st->castling_rights |= BLACK_OOO;
    }

    st->ep_square = NO_SQUARE;
    // Only the file letter and rank digit are checked, not whether a pawn could have made that
    // push. Example: "e3" gives 4 + 8*2 = 20.
    if (ep.size() >= 2 && ep[0] >= 'a' && ep[0] <= 'h' && ep[1] >= '1' && ep[1] <= '8')
        st->ep_square = static_cast<uint32_t>((ep[0] - 'a') + 8 * (ep[1] - '1'));

    // A negative halfmove counter counts as 0, a huge one as the bound: both stay
    // numbers that read back as written.
    st->rule50 = static_cast<uint32_t>(std::clamp<int64_t>(halfmove, 0, MAX_FEN_HALFMOVE));
    st->plies_from_null = 0;

    // Fullmove 0 or below gives ply 0; the upper bound keeps the parity of the side to move.
    const int64_t ply = 2 * std::clamp<int64_t>(fullmove, 0, MAX_FEN_FULLMOVE) - 2 + (side_to_move == BLACK ? 1 : 0);
    game_ply = static_cast<int32_t>(std::max<int64_t>(ply, 0));

    // The side key is folded in when White is to move. Castling is keyed by the whole rights mask
    // and en passant by its file (square & 7), the same indices make_move XORs.
    if (side_to_move == WHITE) st->key ^= zobrist_side;
    st->key ^= zobrist_castling[st->castling_rights];
    if (st->ep_square != NO_SQUARE) st->key ^= zobrist_ep[st->ep_square & 7];

    // Check information needs the final placement and side to move, so this runs last.
    update_check_info();
}

void Position::set_startpos() { set_fen(START_FEN); }

// Ranks are written from 8 down to 1, and each run of empty squares becomes one digit. Example: a
// rank with only a white pawn on e reads "4P3".
std::string Position::to_fen() const {
    std::string fen;
    for (int rank = 7; rank >= 0; --rank) {
        int empty = 0;
        for (int file = 0; file < 8; ++file) {
            const Piece p = board[make_square(file, rank)];
            if (p == 0) {
                ++empty;
                continue;
            }
            if (empty) fen += static_cast<char>('0' + empty);
            empty = 0;
            const char letter = PIECE_LETTERS_UPPER[type_of(p)];
            fen += color_of(p) == BLACK ? static_cast<char>(letter - 'A' + 'a') : letter;
        }
        if (empty) fen += static_cast<char>('0' + empty);
        if (rank > 0) fen += '/';
    }
    fen += side_to_move == WHITE ? " w " : " b ";
    if (st->castling_rights == 0) {
        fen += '-';
    } else {
        if (st->castling_rights & WHITE_OO) fen += 'K';
        if (st->castling_rights & WHITE_OOO) fen += 'Q';
        if (st->castling_rights & BLACK_OO) fen += 'k';
        if (st->castling_rights & BLACK_OOO) fen += 'q';
    }
    fen += ' ';
    if (st->ep_square == NO_SQUARE) {
        fen += '-';
    } else {
        fen += static_cast<char>('a' + (st->ep_square & 7));
        fen += static_cast<char>('1' + (st->ep_square >> 3));
    }
    fen += ' ' + std::to_string(std::min<int64_t>(st->rule50, MAX_FEN_HALFMOVE)) + ' ' +
           std::to_string(std::min(fullmove_number(), MAX_FEN_FULLMOVE));
    return fen;
}
