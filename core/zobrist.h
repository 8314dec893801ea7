#pragma once
// Zobrist keys of the position key and the pawn key, drawn at start-up from a
// fixed splitmix64 stream so that every run has the same keys.
#include <cstdint>

#include "types.h"

extern uint64_t zobrist_psq[16][64];    // by piece code and square; rows 0, 7, 8, 15 stay zero
extern uint64_t zobrist_ep[8];          // by file of the en-passant square
extern uint64_t zobrist_castling[16];   // by the whole rights value; [0] = 0
extern uint64_t zobrist_side;           // in the key when White is to move

// Draws the 781 keys; a step of init_tables().
void init_zobrist();
