// Polyglot key of a position, conversion of book moves to the engine's moves, and the
// weighted draw among the legal ones.
#include "book_probe.h"

#include <algorithm>
#include <iterator>

#include "engine.h"
#include "movegen.h"
#include "opening_book.h"
#include "position.h"
#include "tables.h"

namespace {

// PieceType for Polyglot promotion codes 0 (none) and 1..4 (knight..queen).
constexpr int32_t polyglot_promotion_piece[5] = {0, KNIGHT, BISHOP, ROOK, QUEEN};

constexpr uint64_t BOOK_RNG_MULTIPLIER = 0x2545F4914F6CDD1DULL;

struct PolyglotCastling {
    Square from, rook, to;
    CastlingRights right;
};
// The book writes castling as the king moving onto its own rook.
constexpr PolyglotCastling polyglot_castlings[4] = {
    {SQ_E1, SQ_H1, SQ_G1, WHITE_OO},
    {SQ_E1, SQ_A1, SQ_C1, WHITE_OOO},
    {SQ_E8, SQ_H8, SQ_G8, BLACK_OO},
    {SQ_E8, SQ_A8, SQ_C8, BLACK_OOO},
};

// The engine's move for a Polyglot move in this position, or MOVE_NONE when the
// entry cannot be one (a promotion code outside the format).
Move convert_book_move(const Position& pos, uint16_t book_move) {
    const Square to = book_move & 63;          // to row * 8 + to file
    const Square from = (book_move >> 6) & 63;  // from row * 8 + from file
    const int promo = (book_move >> 12) & 7;
    if (promo != 0) {
        if (promo >= static_cast<int>(std::size(polyglot_promotion_piece))) return MOVE_NONE;
        return encode_promotion(from, to, polyglot_promotion_piece[promo]);
    }
    const PieceType moving = type_of(pos.board[from]);
    if (moving == KING) {
        for (const PolyglotCastling& c : polyglot_castlings)
            if (from == c.from && to == c.rook && (pos.st->castling_rights & c.right))
                return encode_move(from, c.to, MOVE_CASTLING);
        return encode_move(from, to);
    }
    if (moving == PAWN && static_cast<uint32_t>(to) == pos.st->ep_square && pos.board[to] == 0)
        return encode_move(from, to, MOVE_EN_PASSANT);
    return encode_move(from, to);
}

// The entry's move when it is a legal move of the position, else MOVE_NONE.
Move playable_book_move(const Position& pos, uint16_t book_move, const ScoredMove* moves,
                        const ScoredMove* moves_end) {
    const Move m = convert_book_move(pos, book_move);
    if (m == MOVE_NONE) return MOVE_NONE;
    const bool generated = std::any_of(moves, moves_end, [m](const ScoredMove& sm) { return sm.move == m; });
    return generated && pos.is_legal(m) ? m : MOVE_NONE;
}

}  // namespace

uint64_t polyglot_key(const Position& pos) {
    uint64_t key = 0;
    for (Bitboard occ = pos.occupancy(); occ; occ &= occ - 1) {
        const Square s = lsb(occ);
        const Piece p = pos.board[s];
        const int kind = 2 * (type_of(p) - 1) + (color_of(p) == WHITE ? 1 : 0);
        key ^= polyglot_random64[64 * kind + s];
    }
    const uint32_t rights = pos.st->castling_rights;
    if (rights & WHITE_OO) key ^= polyglot_random64[POLYGLOT_CASTLING_OFFSET + 0];
    if (rights & WHITE_OOO) key ^= polyglot_random64[POLYGLOT_CASTLING_OFFSET + 1];
    if (rights & BLACK_OO) key ^= polyglot_random64[POLYGLOT_CASTLING_OFFSET + 2];
    if (rights & BLACK_OOO) key ^= polyglot_random64[POLYGLOT_CASTLING_OFFSET + 3];

    // The en-passant file counts only when a pawn of the side to move could capture
    // there; a pinned pawn counts too.
    const uint32_t ep = pos.st->ep_square;
    if (ep < 64) {
        const Color us = pos.side_to_move;
        if (pawn_attacks[us ^ 1][ep] & pos.pieces(us, PAWN))
            key ^= polyglot_random64[POLYGLOT_EN_PASSANT_OFFSET + file_of(static_cast<Square>(ep))];
    }
    if (pos.side_to_move == WHITE) key ^= polyglot_random64[POLYGLOT_TURN_OFFSET];
    return key;
}

uint64_t book_rng_next(uint64_t& state) {
    uint64_t x = state;
    x ^= x >> 12;
    x ^= x << 25;
    x ^= x >> 27;
    state = x;
    return x * BOOK_RNG_MULTIPLIER;
}

std::optional<BookMove> probe_book(const Position& pos, const OpeningBook& book, uint64_t& rng) {
    const uint64_t key = polyglot_key(pos);
    const auto first = std::lower_bound(book.entries.begin(), book.entries.end(), key,
                                        [](const BookEntry& e, uint64_t k) { return e.key < k; });
    if (first == book.entries.end() || first->key != key) return std::nullopt;
    const auto last = std::find_if(first, book.entries.end(), [key](const BookEntry& e) { return e.key != key; });

    ScoredMove moves[MAX_MOVES];
    const ScoredMove* moves_end = generate_moves(pos, moves);

    // Two passes over the entries instead of candidate lists: no bound on how many
    // entries a book may hold for one key, and nothing is allocated.
    uint64_t preferred_total = 0, other_total = 0;
    bool any_preferred = false;
    for (auto e = first; e != last; ++e) {
        if (playable_book_move(pos, e->move, moves, moves_end) == MOVE_NONE) continue;
        if (e->weight >= BOOK_PREFERRED_WEIGHT) {
            any_preferred = true;
            preferred_total += e->weight;
        } else {
            other_total += e->weight;
        }
    }
    const uint64_t total = any_preferred ? preferred_total : other_total;
    if (total == 0) return std::nullopt;

    const uint64_t r = book_rng_next(rng) % total;
    uint64_t running = 0;
    for (auto e = first; e != last; ++e) {
        if ((e->weight >= BOOK_PREFERRED_WEIGHT) != any_preferred) continue;
        const Move m = playable_book_move(pos, e->move, moves, moves_end);
        if (m == MOVE_NONE) continue;
        running += e->weight;
        if (running > r) return BookMove{m, static_cast<int32_t>(e->weight)};
    }
    return std::nullopt;  // not reached: the running sum ends at total > r
}

std::optional<BookMove> probe_book(Engine& engine) {
    return probe_book(engine.pos, engine.book, engine.book_rng);
}
