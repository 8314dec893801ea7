#include "board.h"

#include <cstring>

namespace compact {

Board board;

namespace {

int8_t piece_from_letter(char c) {
    bool black = c >= 'a' && c <= 'z';
    char upper = black ? static_cast<char>(c - 'a' + 'A') : c;
    int8_t code = 0;
    switch (upper) {
        case 'P': code = PAWN; break;
        case 'N': code = KNIGHT; break;
        case 'B': code = BISHOP; break;
        case 'R': code = ROOK; break;
        case 'Q': code = QUEEN; break;
        case 'K': code = KING; break;
        default: return 0;
    }
    return black ? static_cast<int8_t>(-code) : code;
}

const char* skip_spaces(const char* p) {
    while (*p == ' ') ++p;
    return p;
}

}  // namespace

void set_fen(const char* fen) {
    std::memset(board.squares, 0, sizeof board.squares);
    board.white_to_move = 0;
    board.castling = 0;
    board.ep_square = NO_SQUARE;

    const char* p = fen;
    int rank = 7;
    int file = 0;
    for (; *p != '\0' && *p != ' '; ++p) {
        char c = *p;
        if (c == '/') {
            if (rank > -1) --rank;  // bounded: any further rank is off the board anyway
            file = 0;
        } else if (c >= '1' && c <= '8') {
            file += c - '0';
            if (file > 16) file = 16;  // past the last file; keeps the counter from growing
        } else {
            // Every other character stores a piece code (0 for unknown ones). Cells off the
            // 8x8 board are never read, so such writes are dropped instead of touching memory
            // outside the 128-cell array or wrapping onto the next rank.
            if (rank >= 0 && file <= 7) board.squares[rank * 16 + file] = piece_from_letter(c);
            if (file < 16) ++file;
        }
    }
    if (*p == '\0') return;  // placement only: Black to move, no rights, no en passant

    p = skip_spaces(p);
    board.white_to_move = (*p == 'w') ? 1 : 0;
    if (*p == '\0') return;
    while (*p != '\0' && *p != ' ') ++p;
    if (*p == '\0') return;

    p = skip_spaces(p);
    for (; *p != '\0' && *p != ' '; ++p) {
        switch (*p) {
            case 'K': board.castling |= WHITE_SHORT; break;
            case 'Q': board.castling |= WHITE_LONG; break;
            case 'k': board.castling |= BLACK_SHORT; break;
            case 'q': board.castling |= BLACK_LONG; break;
            default: break;
        }
    }
    if (*p == '\0') return;

    p = skip_spaces(p);
    if (*p == '\0' || *p == '-') return;
    // The value is only ever compared with squares, so it needs no range check.
    board.ep_square = (p[0] - 'a') + 16 * (p[1] - '1');
}

void move_to_uci(const Move* move, char* out) {
    if (move->from == 0 && move->to == 0) {
        std::memcpy(out, "0000", 5);
        return;
    }
    out[0] = static_cast<char>('a' + (move->from & 7));
    out[1] = static_cast<char>('1' + (move->from >> 4));
    out[2] = static_cast<char>('a' + (move->to & 7));
    out[3] = static_cast<char>('1' + (move->to >> 4));
    int n = 4;
    if (move->flag == FLAG_PROMOTION) {
        char letter = 'q';
        if (move->promo == KNIGHT) letter = 'n';
        else if (move->promo == BISHOP) letter = 'b';
        else if (move->promo == ROOK) letter = 'r';
        out[n++] = letter;
    }
    out[n] = '\0';
}

uint32_t position_hash() {
    uint32_t h = 2166136261u;
    for (int sq = 0; sq < 128; ++sq) {
        if (!on_board(sq)) continue;
        h = (h ^ static_cast<uint8_t>(board.squares[sq])) * 16777619u;
    }
    h = (h ^ static_cast<uint32_t>(board.white_to_move)) * 16777619u;
    h = (h ^ static_cast<uint32_t>(board.castling)) * 16777619u;
    return h;
}

}  // namespace compact
