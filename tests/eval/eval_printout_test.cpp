// The "eval" printout: terms computed with every switch on, then the saved
// switches back and the pawn cache cleared before the knowledge lines.
#include <map>
#include <sstream>
#include <string>

#include "eval_extras.h"
#include "eval_test_support.h"
#include "evaluate.h"
#include "modes.h"

namespace {

class EvalPrintout : public EvalTest {
protected:
    // Label (text before the first run of two blanks or the W/B marker) -> rest.
    std::map<std::string, std::string> print(const std::string& fen) {
        testing::internal::CaptureStdout();
        print_eval(fen);
        const std::string out = testing::internal::GetCapturedStdout();
        std::map<std::string, std::string> lines;
        std::istringstream in(out);
        std::string line;
        while (std::getline(in, line)) {
            const auto space = line.find(' ');
            lines[line.substr(0, space)] = line.substr(line.find_first_not_of(' ', space));
        }
        return lines;
    }
};

const char* const kFen = "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10";

TEST_F(EvalPrintout, KnowledgeLinesUseTheRestoredSwitches) {
    EvalFlags custom{};
    custom.mobility = true;
    custom.king_safety = false;
    use_flags(custom);

    const auto lines = print(kFen);
    EXPECT_EQ(eval_flags, custom);

    Position& pos = at(kFen);
    use_flags(custom);
    const int32_t knowledge = knowledge_term(pos);
    EXPECT_EQ(lines.at("knowledge"), std::to_string(knowledge));
    EXPECT_EQ(lines.at("evaluate_leaf"),
              std::to_string(evaluate_fast(WHITE, *pos.st) + knowledge));

    use_flags(flags_all(true));
    EXPECT_EQ(lines.at("extras"), "total   " + std::to_string(eval_extras(pos)));
}

TEST_F(EvalPrintout, LeavesNoEntryFilledUnderAllSwitches) {
    // Doubled, isolated a-pawns: the classic pair is non-zero only while the
    // simple pawn switches are on, as they are for the W/B lines.
    const char* fen = "4k3/8/8/8/8/P7/P7/4K3 w - - 0 1";
    Position& pos = at(fen);
    use_flags(flags_all(true));
    ASSERT_NE(probe_pawn_cache(pos).classic, ScorePair{});
    use_flags(EvalFlags{});

    print(fen);
    at(fen);
    const PawnEntry& slot = pawn_cache[pos.st->pawn_key & PAWN_CACHE_MASK];
    if (slot.valid && slot.key == pos.st->pawn_key) {
        EXPECT_EQ(slot.classic, ScorePair{});
    }
}

TEST_F(EvalPrintout, MalformedFenThrowsBeforeTouchingTheSwitches) {
    const EvalFlags before = eval_flags;
    EXPECT_THROW(print_eval("rnbqkbnr/ppxppppp w"), std::invalid_argument);
    EXPECT_EQ(eval_flags, before);
}

}  // namespace
