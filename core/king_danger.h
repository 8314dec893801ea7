#pragma once
// King danger: enemy attacks on the king's neighbourhood and missing shield pawns.
#include <cstdint>

#include "position.h"
#include "types.h"

// Danger to that side's king (>= 0); a missing king stands on NO_SQUARE.
int32_t king_danger_white(const Position& pos);
int32_t king_danger_black(const Position& pos);

// floor((dw*dw - db*db) / 64): what the evaluation subtracts, White's view.
constexpr int32_t king_danger_term(int32_t dw, int32_t db) {
    const int32_t diff = dw * dw - db * db;
    return diff >= 0 ? diff / 64 : -((-diff + 63) / 64);
}
