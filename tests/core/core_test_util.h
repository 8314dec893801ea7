#pragma once
// Helpers shared by the chess-core tests.
#include <string>
#include <vector>

#include "position.h"

struct FixtureLine {
    std::string fen;
    std::vector<unsigned long long> counts;  // perft at depths 1..4
};

// The positions of perft_fixture.txt with their independent counts.
const std::vector<FixtureLine>& perft_fixture();

// The generated moves of pos, in generation order.
std::vector<Move> generated_moves(const Position& pos);
// The generated moves that is_legal accepts.
std::vector<Move> legal_moves(const Position& pos);

// Finds the generated move with this coordinate text; MOVE_NONE if there is none.
Move find_move(const Position& pos, const std::string& uci);

// Everything a position holds that make/unmake must restore, for comparison.
struct Snapshot {
    std::string fen;
    int32_t board[64];
    uint8_t pawn_file_bits[2][8];
    Bitboard by_type[7];
    Bitboard by_color[2];
    int32_t game_ply, state_index;
    PlyState state;
};
Snapshot snapshot(const Position& pos);
// Field by field; reports the first differing field through gtest.
void expect_same(const Snapshot& a, const Snapshot& b, const std::string& context);
// The incremental fields of pos against a position rebuilt from its FEN.
void expect_matches_rebuild(const Position& pos, const std::string& context);
