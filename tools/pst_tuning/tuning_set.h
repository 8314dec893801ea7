#pragma once
// Training positions for the piece-square fit. The evaluation is linear in the
// piece-square entries through the phase blend, so each position keeps only what
// the fit needs: the non-PST remainder, the phase, the draw scales and the list of
// (entry, count) features, all from White's point of view.
#include <cstdint>
#include <string>
#include <vector>

// Entry index of kind k (1..6) on square s (a1-first, White's side): k * 64 + s.
inline constexpr int ENTRY_COUNT = 7 * 64;

struct Feature {
    uint16_t entry;
    int8_t count;  // White pieces minus mirrored Black pieces on this entry
};

struct TrainingPosition {
    float result;          // 1 White won, 0.5 draw, 0 Black won
    float phase;           // middle-game weight t
    int32_t rest;          // material + knowledge terms, White's view, before draw scaling
    uint8_t scale_white;   // sixteenths of a White advantage that count
    uint8_t scale_black;
    uint32_t game;         // positions of one game share a number
    uint32_t first_feature;
    uint32_t feature_count;
};

struct TuningSet {
    std::vector<TrainingPosition> positions;
    std::vector<Feature> features;
    uint32_t games = 0;
};

struct LoadReport {
    uint64_t lines = 0;
    uint64_t malformed = 0;
    uint64_t in_check = 0;
    uint64_t tactical = 0;     // a winning capture (by SEE) or a promotion was available
    uint64_t mate_scores = 0;
    uint64_t model_mismatches = 0;  // model with the pesto set live differs from evaluate
};

// Reads "FEN | result | ply | score" lines and keeps the quiet positions. The plies
// of one game rise from line to line, so a ply that does not rise starts a new game.
// Needs the tables built; evaluates with the default switches and the "pesto" set live.
void load_tuning_positions(const std::string& path, TuningSet& set, LoadReport& report);
