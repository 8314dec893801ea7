#pragma once
// Helpers shared by brelvin's test areas.
#include <string>

// Builds the global lookup tables once per process.
void ensure_tables();

// The same position with colours exchanged: ranks flipped, piece case swapped,
// side to move, castling rights and en-passant square exchanged.
std::string mirror_fen(const std::string& fen);
