#pragma once
// King safety: the pawn shelter (with enemy pawn storm) in front of the king and
// the attack of enemy pieces on its neighbourhood. Middle-game values only.
#include <cstdint>

#include "eval_types.h"
#include "position.h"
#include "types.h"

// Shelter penalty (>= 0) that c's king would have on sq (sq may be NO_SQUARE).
int32_t king_shelter_at(const Position& pos, Color c, Square sq);
ScorePair king_shelter(const Position& pos, Color c);  // (mg <= 0, 0)
ScorePair king_attack(const Position& pos, Color c);   // (mg <= 0, 0)
ScorePair king_safety(const Position& pos, Color c);   // shelter + attack
// king_attack if attack, plus king_shelter if shelter, testing the gate once.
ScorePair king_safety_terms(const Position& pos, Color c, bool attack, bool shelter);
