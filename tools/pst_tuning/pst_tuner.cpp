// Fits brelvin's "learned" piece-square set to self-play outcomes.
//
//   pst_tuner [--seed N] [--iterations N] [--rate X] [--l2 X] [--validation P]
//             [--threads N] [--write core/pst_learned.cpp] positions_*.txt
//
// The material values stay pesto's; the rows that the learned set gives from the
// start stay as they are; every other entry is fitted within -47..50, with the
// pawn rows of ranks 1 and 8 held at 0. The seed only picks the validation share.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "pst.h"
#include "table_source.h"
#include "tables.h"
#include "texel_fit.h"
#include "tuning_set.h"

namespace {

// The rows of the learned set that are given, not fitted: (table 0 mg / 1 eg, kind, rank).
struct GivenRow {
    int table;
    PieceType kind;
    int rank;
};
// Each row fixes eight entries, files a to h, at index kind * 64 + rank * 8 + file, where rank 0
// is rank 1.
constexpr GivenRow GIVEN_ROWS[] = {
    {0, PAWN, 6}, {0, PAWN, 1}, {0, KING, 6}, {0, KING, 7}, {0, KING, 5}, {0, KING, 0},
    {1, KING, 7}, {1, PAWN, 6},
};

// fit_tables counts iterations from 1, so the first line appears at iteration 250.
void print_progress(int iteration, double error) {
    if (iteration % 250 == 0) std::printf("  iteration %5d  train error %.6f\n", iteration, error);
}

int usage() {
    std::fprintf(stderr,
                 "usage: pst_tuner [--seed N] [--iterations N] [--rate X] [--l2 X] [--validation P]\n"
                 "                 [--threads N] [--write FILE] positions...\n");
    // Exit status 2 marks bad arguments. Load, model and write failures return 1.
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    uint64_t seed = 1;
    FitSettings settings;
    int validation_percent = 10;
    std::string write_path;
    std::vector<std::string> inputs;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // An option given last, with no value, fails its test below and reaches the "--" check,
        // which prints the usage.
        const bool has_value = i + 1 < argc;
        if (arg == "--seed" && has_value) seed = std::strtoull(argv[++i], nullptr, 10);
        else if (arg == "--iterations" && has_value) settings.iterations = std::atoi(argv[++i]);
        else if (arg == "--rate" && has_value) settings.learning_rate = std::atof(argv[++i]);
        else if (arg == "--l2" && has_value) settings.l2 = std::atof(argv[++i]);
        else if (arg == "--validation" && has_value) validation_percent = std::atoi(argv[++i]);
        else if (arg == "--threads" && has_value) settings.threads = std::atoi(argv[++i]);
        else if (arg == "--write" && has_value) write_path = argv[++i];
        else if (arg.rfind("--", 0) == 0) return usage();
        else inputs.push_back(arg);
    }
    if (inputs.empty() || validation_percent < 0 || validation_percent > 90) return usage();

    init_tables();  // the pesto set is live while the positions are read

    TuningSet set;
    LoadReport report;
    for (const std::string& path : inputs) {
        try {
            // Every file adds to the same set and report. The first load error stops the program.
            load_tuning_positions(path, set, report);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s\n", e.what());
            return 1;
        }
    }
    std::printf("lines %llu: kept %zu, in check %llu, tactical %llu, mate scores %llu, malformed %llu\n",
                static_cast<unsigned long long>(report.lines), set.positions.size(),
                static_cast<unsigned long long>(report.in_check), static_cast<unsigned long long>(report.tactical),
                static_cast<unsigned long long>(report.mate_scores),
                static_cast<unsigned long long>(report.malformed));
    // The fit only makes sense if the feature model reproduces the engine's evaluation, so any
    // mismatch stops the run before fitting.
    if (report.model_mismatches != 0) {
        std::fprintf(stderr, "model differs from evaluate() on %llu positions\n",
                     static_cast<unsigned long long>(report.model_mismatches));
        return 1;
    }

    // A seeded split by whole games, since positions of one game share its result;
    // mt19937_64's output is fixed by the standard, so the split is the same everywhere.
    std::vector<bool> held_out(set.games);
    std::mt19937_64 rng(seed);
    // Each game draws exactly one number, in game order, and is held out with probability
    // validation_percent / 100. For 10, rng() % 100 < 10 keeps about a tenth. The same seed and
    // games give the same split.
    for (uint32_t g = 0; g < set.games; ++g) held_out[g] = rng() % 100 < static_cast<uint64_t>(validation_percent);
    FitRange train{&set, {}}, validation{&set, {}};
    for (uint32_t i = 0; i < set.positions.size(); ++i)
        (held_out[set.positions[i].game] ? validation : train).indices.push_back(i);
    std::printf("games %u: train %zu, validation %zu positions\n", set.games, train.indices.size(),
                validation.indices.size());
    // Nothing can be fitted without training positions. An empty validation range is allowed, and
    // exact_error reports 0 for it.
    if (train.indices.empty()) return 1;

    std::vector<int32_t> pesto(PARAM_COUNT), start(PARAM_COUNT, 0);
    std::vector<bool> fixed(PARAM_COUNT, false);
    // The parameters are the middle-game entries followed by the end-game entries. e / 64 is the
    // piece kind and e % 64 the square. Kind 0 and the pawn rows on ranks 1 and 8 are fixed in
    // both halves and stay 0 in start.
    for (int e = 0; e < ENTRY_COUNT; ++e) {
        pesto[e] = pesto_mg_table[e / 64][e % 64];
        pesto[ENTRY_COUNT + e] = pesto_eg_table[e / 64][e % 64];
        const int kind = e / 64, rank = e % 64 / 8;
        if (kind == 0 || (kind == PAWN && (rank == 0 || rank == 7))) fixed[e] = fixed[ENTRY_COUNT + e] = true;
    }
    for (const GivenRow& row : GIVEN_ROWS) {
        for (int file = 0; file < 8; ++file) {
            const int e = row.kind * 64 + row.rank * 8 + file;
            const int i = row.table * ENTRY_COUNT + e;
            // Given rows take the learned set's current values and are then fixed, so the fit
            // never moves them.
            start[i] = row.table == 0 ? learned_mg_table[row.kind][e % 64] : learned_eg_table[row.kind][e % 64];
            fixed[i] = true;
        }
    }

    // K is fitted once, on the training range with the pesto values, and is then used for every
    // error and for the fit.
    settings.k = fit_scaling_constant(train, pesto.data());
    std::printf("K %.4f (fitted to the pesto set)\n", settings.k);
    // Two baselines: the pesto values, and start, which holds the given rows with every other
    // entry 0.
    std::printf("error pesto            train %.6f  validation %.6f\n", exact_error(train, pesto.data(), settings.k),
                exact_error(validation, pesto.data(), settings.k));
    std::printf("error given rows only  train %.6f  validation %.6f\n", exact_error(train, start.data(), settings.k),
                exact_error(validation, start.data(), settings.k));

    std::vector<double> params(start.begin(), start.end());
    fit_tables(train, settings, fixed, params, print_progress);
    std::vector<int32_t> learned(PARAM_COUNT);
    for (int i = 0; i < PARAM_COUNT; ++i) {
        const long rounded = std::lround(params[i]);
        // Fixed entries are copied exactly from start. The others are rounded to the nearest
        // integer and clamped to settings.low..settings.high.
        learned[i] = fixed[i] ? start[i] : static_cast<int32_t>(std::clamp<long>(rounded, settings.low, settings.high));
    }
    std::printf("error learned          train %.6f  validation %.6f\n", exact_error(train, learned.data(), settings.k),
                exact_error(validation, learned.data(), settings.k));

    if (!write_path.empty()) {
        char recipe[256];
        // snprintf cuts the recipe at 255 characters.
        std::snprintf(recipe, sizeof recipe, "Fit: %zu quiet positions, seed %llu, %d iterations, rate %g, l2 %g.",
                      set.positions.size(), static_cast<unsigned long long>(seed), settings.iterations,
                      settings.learning_rate, settings.l2);
        // Binary mode writes each '\n' unchanged on every platform.
        std::ofstream out(write_path, std::ios::binary);
        out << learned_table_source(learned.data(), recipe);
        // A failed open leaves the stream failed, and writing to it does nothing, so this one
        // check covers both an open failure and a write failure.
        if (!out) {
            std::fprintf(stderr, "cannot write %s\n", write_path.c_str());
            return 1;
        }
        std::printf("wrote %s\n", write_path.c_str());
    }
    return 0;
}
