// "position": set up the start position or a FEN, then play the listed moves.
#include <bit>
#include <cctype>
#include <stdexcept>
#include <string>

#include "engine.h"
#include "movegen.h"

// 'b' .. 'r' minus 'b': b bishop, n knight, r rook, every other letter a queen.
const int32_t uci_promotion_piece[17] = {
    BISHOP, QUEEN, QUEEN, QUEEN, QUEEN, QUEEN, QUEEN, QUEEN, QUEEN,
    QUEEN, QUEEN, QUEEN, KNIGHT, QUEEN, QUEEN, QUEEN, ROOK,
};

Move move_from_uci(const Position& pos, std::string_view text) {
    if (text.size() < 4) return MOVE_NONE;
    const int from_file = text[0] - 'a';
    const int from_rank = text[1] - '1';
    const int to_file = text[2] - 'a';
    const int to_rank = text[3] - '1';
    for (const int v : {from_file, from_rank, to_file, to_rank})
        if (v < 0 || v > 7) return MOVE_NONE;
    const Square from = make_square(from_file, from_rank);
    const Square to = make_square(to_file, to_rank);
    const Move m = encode_move(from, to);

    if (text.size() >= 5) {
        const int k = std::tolower(static_cast<unsigned char>(text[4]));
        const PieceType piece = (k >= 'b' && k <= 'r') ? uci_promotion_piece[k - 'b'] : QUEEN;
        return encode_promotion(from, to, piece);
    }
    const PieceType kind = type_of(pos.board[from]);
    if (kind == KING && (from_file - to_file == 2 || to_file - from_file == 2))
        return static_cast<Move>(m | MOVE_CASTLING);
    if (kind == PAWN && static_cast<uint32_t>(to) == pos.st->ep_square && pos.board[to] == 0)
        return static_cast<Move>(m | MOVE_EN_PASSANT);
    return m;
}

// Whether a search may run on the position: one king a side, no pawn on a back rank,
// and the side that just moved not left in check. The FEN reader takes more than
// that; outside these limits a search could capture a king and then play on a board
// without one.
bool position_is_playable(const Position& pos) {
    constexpr Bitboard back_ranks = 0xFF000000000000FFULL;
    for (const Color c : {WHITE, BLACK})
        if (std::popcount(pos.pieces(c, KING)) != 1) return false;
    if (pos.by_type[PAWN] & back_ranks) return false;
    const Color us = pos.side_to_move;
    const Color them = us ^ 1;
    return (pos.square_attackers(pos.king_square(them), pos.occupancy()) & pos.by_color[us]) == 0;
}

void Engine::set_position(std::istream& words) {
    std::string word;
    words >> word;
    if (word == "startpos") {
        pos.set_startpos();
        std::string next;
        if (words >> next) word = next;
    } else if (word == "fen") {
        std::string fen;
        std::string next;
        while (words >> next) {
            word = next;
            if (next == "moves") break;
            fen += next;
            fen += ' ';
        }
        // Check the FEN on a spare board first, so a rejected one leaves the game
        // position as it was.
        try {
            spare_.set_fen(fen);
        } catch (const std::invalid_argument& e) {
            send_line(std::string("info string ") + e.what());
            return;
        }
        if (!position_is_playable(spare_)) {
            send_line("info string illegal position: " + fen);
            return;
        }
        pos.set_fen(fen);
    } else {
        return;
    }
    if (word != "moves" && word != "startpos") return;

    ScoredMove list[MAX_MOVES];
    while (words >> word) {
        // Keep room on the state stack for the deepest search above the last move.
        if (pos.remaining_states() <= SEARCH_STATE_RESERVE) pos.keep_recent_states(GAME_HISTORY_KEPT);
        const Move m = move_from_uci(pos, word);
        if (m == MOVE_NONE) return;
        const ScoredMove* end = generate_moves(pos, list);
        const ScoredMove* it = list;
        while (it != end && it->move != m) ++it;
        if (it == end || !pos.is_legal(m)) return;
        pos.make_move(m);
    }
}
