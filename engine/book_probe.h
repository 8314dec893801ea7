#pragma once
// Polyglot key of a position and the weighted random choice of a book move.
#include <cstdint>
#include <optional>

#include "polyglot_random64.h"
#include "types.h"

class Position;
class Engine;
class OpeningBook;

// Entries at least this heavy are preferred over the rest.
inline constexpr int32_t BOOK_PREFERRED_WEIGHT = 20;
inline constexpr uint64_t BOOK_RNG_SEED = 0x2545F4914F6CDD1DULL;

struct BookMove {
    Move move;
    int32_t weight;
};

uint64_t polyglot_key(const Position& pos);

// One xorshift64* step: advances `state` and returns the scrambled output.
uint64_t book_rng_next(uint64_t& state);

// Draws a legal book move for `pos`; advances `rng` only when it draws.
std::optional<BookMove> probe_book(const Position& pos, const OpeningBook& book, uint64_t& rng);

// The same on the engine's position, book and book_rng.
std::optional<BookMove> probe_book(Engine& engine);
