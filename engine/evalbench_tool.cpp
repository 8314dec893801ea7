// "evalbench": nanoseconds per evaluation call over ten fixed positions, under the
// switches of the command line, under eleven fixed configurations, and per component.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "eval_types.h"
#include "evaluate.h"
#include "modes.h"
#include "pawn_cache.h"
#include "position.h"

namespace {

// One row of the report: make builds its switches and name labels the row.
struct EvalConfig {
    const char* name;
    EvalFlags (*make)();
};

EvalFlags all_off() {
    EvalFlags f;
    for (auto field : EVAL_FLAG_FIELDS) f.*field = false;
    return f;
}

// Every switch is off except the one given by member pointer, so each row measures one term on top
// of the baseline.
EvalFlags only(bool EvalFlags::* field) {
    EvalFlags f = all_off();
    f.*field = true;
    return f;
}

EvalFlags eval_config_baseline() { return all_off(); }
EvalFlags eval_config_mobility() { return only(&EvalFlags::mobility); }
EvalFlags eval_config_trapped() { return only(&EvalFlags::trapped); }
EvalFlags eval_config_kingattack() { return only(&EvalFlags::king_attack); }
EvalFlags eval_config_kingshelter() { return only(&EvalFlags::king_shelter); }
EvalFlags eval_config_kingsafety() { return only(&EvalFlags::king_safety); }
EvalFlags eval_config_pawnstruct2() { return only(&EvalFlags::pawnstruct2); }
EvalFlags eval_config_passers2() { return only(&EvalFlags::passers2); }
EvalFlags eval_config_rookqueen() { return only(&EvalFlags::rookqueen); }
EvalFlags eval_config_drawmul() { return only(&EvalFlags::drawmul); }
EvalFlags eval_config_all() {
    EvalFlags f;
    for (auto field : EVAL_FLAG_FIELDS) f.*field = true;
    return f;
}

// Baseline must stay first, because the report divides every row's best time by best[0]. A new row
// needs only an entry here, since CONFIG_COUNT and best follow the array's size.
constexpr EvalConfig eval_configs[] = {
    {"baseline", eval_config_baseline},       {"mobility", eval_config_mobility},
    {"trapped", eval_config_trapped},         {"kingattack", eval_config_kingattack},
    {"kingshelter", eval_config_kingshelter}, {"kingsafety", eval_config_kingsafety},
    {"pawnstruct2", eval_config_pawnstruct2}, {"passers2", eval_config_passers2},
    {"rookqueen", eval_config_rookqueen},     {"drawmul", eval_config_drawmul},
    {"all", eval_config_all},
};
constexpr int CONFIG_COUNT = sizeof(eval_configs) / sizeof(eval_configs[0]);

constexpr const char* evalbench_positions[] = {
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
    "r1bqkbnr/pppp1ppp/2n5/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R b KQkq - 4 4",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    "r1bq1rk1/pp2bppp/2n2n2/2pp4/3P4/2N1PN2/PPQ1BPPP/R1B2RK1 w - - 0 9",
    "2rq1rk1/pp1bppbp/2np1np1/8/3NP3/2N1BP2/PPPQ2PP/2KR1B1R w - - 0 11",
    "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10",
    "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
    "8/5k2/8/8/3p4/3P4/5K2/8 w - - 0 1",
    "4rrk1/1pp1qppp/p1np1n2/8/2B1P3/2N2N2/PPP1QPPP/3R1RK1 w - - 0 14",
    "r1bqk2r/pppp1ppp/2n2n2/2b1p3/2B1P3/3P1N2/PPP2PPP/RNBQK2R w KQkq - 0 5",
};
constexpr int POSITION_COUNT = sizeof(evalbench_positions) / sizeof(evalbench_positions[0]);

// The start value for every best-of minimum, and what timed returns when passes is 0, so a
// zero-pass run prints this value instead of dividing by zero.
constexpr double NO_TIME = 1e18;

struct SwitchWord {
    const char* word;
    bool EvalFlags::* field;
};
// Each command-line word is compared with every entry, and a match turns that switch on in the
// global eval_flags; nothing here turns a switch off.
constexpr SwitchWord switch_words[] = {
    {"kingsafety", &EvalFlags::king_safety}, {"kingattack", &EvalFlags::king_attack},
    {"kingshelter", &EvalFlags::king_shelter}, {"mobility", &EvalFlags::mobility},
    {"trapped", &EvalFlags::trapped},         {"pawnstruct2", &EvalFlags::pawnstruct2},
    {"passers2", &EvalFlags::passers2},       {"rookqueen", &EvalFlags::rookqueen},
    {"drawmul", &EvalFlags::drawmul},
};

using Clock = std::chrono::steady_clock;

// Owns the ten parsed positions and one checksum that adds up every value of every run, timed or
// not.
class Bench {
public:
    explicit Bench(int32_t passes) : passes_(passes) {
        for (int i = 0; i < POSITION_COUNT; ++i) {
            positions_[i] = std::make_unique<Position>();
            positions_[i]->set_fen(evalbench_positions[i]);
        }
    }

    // N passes over the positions, every value into the checksum; returns the
    // time per call, or NO_TIME when there were no calls to divide by.
    template <typename Value>
    double timed(Value value) {
        const auto start = Clock::now();
        run(value);
        const auto stop = Clock::now();
        if (passes_ <= 0) return NO_TIME;
        const double ns = static_cast<double>(
            std::chrono::duration_cast<std::chrono::nanoseconds>(stop - start).count());
        return ns / (static_cast<double>(passes_) * POSITION_COUNT);
    }

    template <typename Value>
    void run(Value value) {
        // Each result of value is converted to int64_t and added to the checksum. run does no
        // timing itself, so it also serves as the untimed run below.
        for (int32_t pass = 0; pass < passes_; ++pass)
            for (const auto& pos : positions_) checksum_ += value(*pos);
    }

    int64_t checksum() const { return checksum_; }

private:
    int32_t passes_;
    std::unique_ptr<Position> positions_[POSITION_COUNT];
    int64_t checksum_ = 0;
};

}  // namespace

// Words are read in order. "all" and switch names turn switches on, and any other word is parsed
// as the pass count, so the last such word wins.
void run_evalbench(const std::vector<std::string>& words) {
    int32_t passes = 2000;
    for (const std::string& word : words) {
        if (word == "all") {
            for (auto field : EVAL_FLAG_FIELDS) eval_flags.*field = true;
            continue;
        }
        bool matched = false;
        for (const SwitchWord& s : switch_words) {
            if (word == s.word) {
                eval_flags.*(s.field) = true;
                matched = true;
            }
        }
        // std::atoi gives 0 for a word that is not a number, so an unknown word sets the pass
        // count to 0 and nothing is timed.
        if (!matched) passes = std::atoi(word.c_str());
    }
    // A negative count runs nothing, exactly like 0.
    passes = std::max(passes, 0);

    Bench bench(passes);
    auto full = [](const Position& pos) { return evaluate(pos); };

    double overall = NO_TIME;
    // Measured first, under the switches from the command line, before the configuration loop
    // replaces eval_flags; this is the ns_per_eval of the last line.
    for (int rep = 0; rep < 5; ++rep) overall = std::min(overall, bench.timed(full));

    // One untimed run per configuration before any timing, so no timed round is a configuration's
    // first run in the process.
    for (const EvalConfig& config : eval_configs) {
        eval_flags = config.make();
        clear_pawn_cache();
        bench.run(full);
    }

    double best[CONFIG_COUNT];
    std::fill(best, best + CONFIG_COUNT, NO_TIME);
    // Round-robin: each repetition cycles through all configurations and each keeps its lowest
    // time. The pawn cache is cleared before each one so it holds no entries from the previous
    // configuration.
    for (int rep = 0; rep < 5; ++rep) {
        for (int i = 0; i < CONFIG_COUNT; ++i) {
            eval_flags = eval_configs[i].make();
            clear_pawn_cache();
            best[i] = std::min(best[i], bench.timed(full));
        }
    }

    std::printf("per-configuration cost, one process, round-robin best of 5:\n");
    // Ratio to the baseline row. With zero passes every time is NO_TIME, so every ratio prints 1.
    for (int i = 0; i < CONFIG_COUNT; ++i)
        std::printf("  %-12s %7.2f ns   %5.2fx baseline\n", eval_configs[i].name, best[i],
                    best[i] / best[0]);

    // Components are timed with every switch off, and eval_flags stays off when the function
    // returns.
    eval_flags = all_off();
    std::printf("\ncomponent breakdown (ns per call):\n");

    auto component = [&](const char* label, auto value) {
        double t = NO_TIME;
        for (int rep = 0; rep < 3; ++rep) t = std::min(t, bench.timed(value));
        std::printf("  %-24s %7.2f ns\n", label, t);
    };
    component("evaluate_fast (mat+PST)",
              [](const Position& pos) { return evaluate_fast(pos.side_to_move, *pos.st); });
    component("king_danger x2",
              [](const Position& pos) { return king_danger_white(pos) - king_danger_black(pos); });
    component("passed_pawn_bonus x2", [](const Position& pos) {
        return passed_pawn_bonus_white(pos) - passed_pawn_bonus_black(pos);
    });
    component("development_score x2", [](const Position& pos) {
        return development_score_white(pos) - development_score_black(pos);
    });
    component("knowledge_term (all 3)", [](const Position& pos) { return knowledge_term(pos); });
    component("evaluate (full)", full);

    // evals counts the calls of one timed round, which is passes times ten. The checksum covers
    // every run above, including the untimed runs and the components.
    std::printf("evals %lld  ns_per_eval %.2f  checksum %lld\n",
                static_cast<long long>(passes) * POSITION_COUNT, overall,
                static_cast<long long>(bench.checksum()));
}
