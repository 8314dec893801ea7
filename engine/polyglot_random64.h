#pragma once
// The published Random64 table of the Polyglot book key.
#include <cstdint>

inline constexpr int POLYGLOT_RANDOM_COUNT = 781;
inline constexpr int POLYGLOT_CASTLING_OFFSET = 768;
inline constexpr int POLYGLOT_EN_PASSANT_OFFSET = 772;
inline constexpr int POLYGLOT_TURN_OFFSET = 780;

extern const uint64_t polyglot_random64[POLYGLOT_RANDOM_COUNT];
