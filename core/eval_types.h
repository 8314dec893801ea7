#pragma once
// Shared vocabulary of the evaluation: score pairs, the game-phase blend and the
// switch record that decides which terms the full evaluation adds.
#include <algorithm>
#include <cstdint>

// A middle-game and an end-game value kept together until blended once.
struct ScorePair {
    int32_t mg = 0;
    int32_t eg = 0;

    constexpr ScorePair() = default;
    constexpr ScorePair(int32_t m, int32_t e) : mg(m), eg(e) {}

    constexpr ScorePair& operator+=(ScorePair o) { mg += o.mg; eg += o.eg; return *this; }
    constexpr ScorePair& operator-=(ScorePair o) { mg -= o.mg; eg -= o.eg; return *this; }
    friend constexpr ScorePair operator+(ScorePair a, ScorePair b) { return a += b; }
    friend constexpr ScorePair operator-(ScorePair a, ScorePair b) { return a -= b; }
    friend constexpr bool operator==(ScorePair a, ScorePair b) { return a.mg == b.mg && a.eg == b.eg; }
};

// Phase material at or below which only end-game values count, and the span
// above it over which the weight rises to the pure middle game.
inline constexpr int32_t PHASE_ENDGAME_MAT = 2700;
inline constexpr double PHASE_SPAN = 4066.0;

// Weight t of the middle game: 1 = pure middle game, 0 = pure end game.
constexpr double phase_weight(int32_t ph_mat) {
    if (ph_mat <= PHASE_ENDGAME_MAT) return 0.0;
    return std::min(1.0, (ph_mat - PHASE_ENDGAME_MAT) / PHASE_SPAN);
}

// trunc(mg*t + eg*(1-t)) in double precision; the cast truncates toward zero.
constexpr int32_t blend(int32_t mg, int32_t eg, double t) {
    return static_cast<int32_t>(mg * t + eg * (1.0 - t));
}
constexpr int32_t blend(ScorePair p, double t) { return blend(p.mg, p.eg, t); }

// The 18 evaluation switches, in UCI option order (EvalDoubledPawns .. EvalDrawMul).
struct EvalFlags {
    bool doubled_pawns = false;   // EvalDoubledPawns
    bool isolated_pawns = false;  // EvalIsolatedPawns
    bool backward_pawns = false;  // EvalBackwardPawns
    bool outposts = false;        // EvalOutposts
    bool rook_placement = false;  // EvalRookPlacement
    bool bishop_pair = false;     // EvalBishopPair
    bool king_passer = false;     // EvalKingPasser
    bool minor_center = false;    // EvalMinorCenter
    bool mobility = false;        // EvalMobility
    bool king_safety = true;      // EvalKingSafety
    bool king_attack = false;     // EvalKingAttack
    bool king_shelter = false;    // EvalKingShelter
    bool no_development = false;  // EvalNoDevelopment
    bool trapped = false;         // EvalTrapped
    bool pawnstruct2 = true;      // EvalPawnStruct2
    bool passers2 = true;         // EvalPassers2
    bool rookqueen = true;        // EvalRookQueen
    bool drawmul = true;          // EvalDrawMul

    friend bool operator==(const EvalFlags&, const EvalFlags&) = default;
};
static_assert(sizeof(EvalFlags) == 18, "one byte per switch");

// Number of switches; the tools and the option handler walk them in order.
inline constexpr int EVAL_FLAG_COUNT = 18;

// Fields in option order, so tools can walk the switches by index.
inline constexpr bool EvalFlags::* EVAL_FLAG_FIELDS[EVAL_FLAG_COUNT] = {
    &EvalFlags::doubled_pawns, &EvalFlags::isolated_pawns, &EvalFlags::backward_pawns,
    &EvalFlags::outposts,      &EvalFlags::rook_placement, &EvalFlags::bishop_pair,
    &EvalFlags::king_passer,   &EvalFlags::minor_center,   &EvalFlags::mobility,
    &EvalFlags::king_safety,   &EvalFlags::king_attack,    &EvalFlags::king_shelter,
    &EvalFlags::no_development, &EvalFlags::trapped,       &EvalFlags::pawnstruct2,
    &EvalFlags::passers2,      &EvalFlags::rookqueen,      &EvalFlags::drawmul,
};

// The live switches read by every evaluation (defined in eval_flags.cpp).
extern EvalFlags eval_flags;
