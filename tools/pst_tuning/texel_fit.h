#pragma once
// Logistic ("Texel") fit of the piece-square entries to game outcomes: the
// predicted score of White is 1 / (1 + 10^(-K * eval / 400)), and the fit
// minimises the mean squared difference from the results.
#include <cstdint>
#include <vector>

#include "tuning_set.h"

// Middle-game entries first (kind * 64 + square), then end-game entries.
inline constexpr int PARAM_COUNT = 2 * ENTRY_COUNT;

struct FitRange {
    const TuningSet* set;
    std::vector<uint32_t> indices;  // positions of set that belong to this range
};

// The engine's own evaluation of a position for integer tables: truncated blend,
// integer draw scaling. White's point of view.
int32_t exact_eval(const TuningSet& set, const TrainingPosition& tp, const int32_t* params);

// Mean squared error of the integer tables over the range.
double exact_error(const FitRange& range, const int32_t* params, double k);

// The K that makes the given integer tables fit best (golden-section search).
double fit_scaling_constant(const FitRange& range, const int32_t* params);

struct FitSettings {
    double k = 1.0;
    int iterations = 3000;
    double learning_rate = 0.5;   // centipawns per step, Adam
    double l2 = 0.0;              // pull toward 0, per entry, in error units per cp^2
    int32_t low = -47;
    int32_t high = 50;
    int threads = 4;
};

// Projected Adam on the continuous model. fixed[i] entries keep their start value;
// the others stay within [low, high]. Deterministic, whatever the thread count.
void fit_tables(const FitRange& range, const FitSettings& settings, const std::vector<bool>& fixed,
                std::vector<double>& params, void (*progress)(int iteration, double error));
