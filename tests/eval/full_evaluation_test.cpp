// The full evaluation and the knowledge sum: the floor division of king danger,
// which switch removes which term, draw scaling, and colour symmetry.
#include <cstdlib>
#include <string>
#include <vector>

#include "draw_multiplier.h"
#include "eval_extras.h"
#include "eval_test_support.h"
#include "evaluate.h"

namespace {

TEST(KingDangerTerm, FloorDivisionBy64) {
    struct Case {
        int32_t dw, db, expected;
    };
    const Case cases[] = {
        {10, 0, 1},    // 100 / 64
        {0, 10, -2},   // -100 / 64 rounds down, not toward zero
        {8, 0, 1},     // 64 / 64
        {0, 8, -1},    // exactly -64
        {1, 0, 0},
        {0, 1, -1},    // -1 / 64
        {7, 7, 0},
        {90, 22, (8100 - 484) / 64},
    };
    for (const Case& c : cases)
        EXPECT_EQ(king_danger_term(c.dw, c.db), c.expected) << c.dw << " " << c.db;
}

class FullEvaluation : public EvalTest {};

const char* const kPositions[] = {
    START_FEN,
    "r1bqkbnr/pppp1ppp/2n5/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R b KQkq - 4 4",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    "2rq1rk1/pp1bppbp/2np1np1/8/3NP3/2N1BP2/PPPQ2PP/2KR1B1R w - - 0 11",
    "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10",
    "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
    "8/5k2/8/8/3p4/3P4/5K2/8 b - - 0 1",
    "rnbqkbnr/pppppppp/8/7Q/8/8/PPPPPPPP/RNB1KBNR b KQkq - 0 1",
    "6k1/5ppp/8/8/8/8/r4PPP/3R2K1 w - - 0 1",
    "4k3/8/8/8/8/8/8/3NK3 w - - 0 1",
    "1k6/8/8/P7/P7/8/8/2B1K3 b - - 0 1",
    "7k/8/8/8/b2P4/8/8/4K3 w - - 0 1",
    "4k3/p7/1b6/8/8/3B4/PPP5/4K3 b - - 0 1",
};

TEST_F(FullEvaluation, KnowledgeTermWithFloorDivision) {
    use_flags(flags_all(false));
    // dw = 10 (empty g-file beside the h-pawn), db = 0: minus floor(100 / 64) = 1.
    Position& pos = at("7K/8/7P/8/8/pp6/8/k7 w - - 0 1");
    ASSERT_EQ(king_danger_white(pos), 10);
    ASSERT_EQ(king_danger_black(pos), 0);
    EXPECT_EQ(knowledge_term(pos), 170 - 340 - 1);
    // The colour twin: dw = 0, db = 10 adds 2, so the term is not antisymmetric.
    Position& twin = at(mirror_fen("7K/8/7P/8/8/pp6/8/k7 w - - 0 1"));
    ASSERT_EQ(king_danger_black(twin), 10);
    EXPECT_EQ(knowledge_term(twin), 340 - 170 + 2);
}

TEST_F(FullEvaluation, AllSwitchesOffIsFastPlusKnowledge) {
    use_flags(flags_all(false));
    for (const char* fen : kPositions) {
        Position& pos = at(fen);
        EXPECT_EQ(eval_extras(pos), 0) << fen;
        const int32_t fast = evaluate_fast(pos.side_to_move, *pos.st);
        const int32_t k = knowledge_term(pos);
        EXPECT_EQ(evaluate(pos), pos.side_to_move == WHITE ? fast + k : fast - k) << fen;
    }
}

TEST_F(FullEvaluation, SwitchesRemoveDevelopmentAndKingDanger) {
    for (const char* fen : kPositions) {
        Position& pos = at(fen);
        const int sign = pos.side_to_move == WHITE ? 1 : -1;
        const int32_t dev = development_score_white(pos) - development_score_black(pos);
        const int32_t kd = king_danger_term(king_danger_white(pos), king_danger_black(pos));

        use_flags(flags_all(false));
        const int32_t plain = evaluate(pos);

        use_flags(flags_only(&EvalFlags::no_development));
        EXPECT_EQ(evaluate(pos), plain - sign * dev) << fen;

        // Any king-safety switch drops the quadratic king danger.
        for (auto field : {&EvalFlags::king_safety, &EvalFlags::king_attack, &EvalFlags::king_shelter}) {
            use_flags(flags_only(field));
            const int32_t extras = eval_extras(pos);
            EXPECT_EQ(evaluate(pos), plain + sign * (kd + extras)) << fen;
        }
    }
}

TEST_F(FullEvaluation, NoDevelopmentEqualsZeroDevelopment) {
    // Both sides undeveloped in different ways; with the switch the difference vanishes.
    use_flags(flags_only(&EvalFlags::no_development));
    Position& pos = at("rnbqkbnr/pppppppp/8/7Q/8/8/PPPPPPPP/RNB1KBNR w KQkq - 0 1");
    const int32_t fast = evaluate_fast(WHITE, *pos.st);
    const int32_t expected = fast + passed_pawn_bonus_white(pos) - passed_pawn_bonus_black(pos) -
                             king_danger_term(king_danger_white(pos), king_danger_black(pos));
    EXPECT_EQ(evaluate(pos), expected);
}

TEST_F(FullEvaluation, DrawScaleTruncatesTowardZero) {
    // The scaled value is trunc(total * scale / 16) of the White-relative total,
    // with scale[WHITE] for a positive and scale[BLACK] for a negative total.
    // Scales known from the recognisers: -1 marks a position whose scale is not pinned here.
    struct Case {
        const char* fen;
        int scale_white, scale_black;
    };
    const Case cases[] = {
        {"4k3/8/8/8/8/8/8/3NK3 w - - 0 1", 0, 2},
        {"4k3/8/8/8/8/8/8/3NK3 b - - 0 1", 0, 2},
        {"3qk3/8/8/8/8/8/8/3RK3 w - - 0 1", 2, 16},
        {"3rk3/8/8/8/8/8/8/3QK3 b - - 0 1", 16, 2},
        {"4k3/4p3/8/8/8/8/8/2NNK3 w - - 0 1", -1, -1},
        {"4k3/p7/1b6/8/8/3B4/PPP5/4K3 b - - 0 1", -1, -1},
        {"7k/8/8/8/b2P4/8/8/4K3 w - - 0 1", -1, -1},
        {"k7/8/8/P7/8/8/8/2B1K2n b - - 0 1", -1, -1},
        {START_FEN, 16, 16},
    };
    for (const Case& c : cases) {
        const char* fen = c.fen;
        Position& pos = at(fen);
        EvalFlags f{};
        f.drawmul = false;
        use_flags(f);
        const int sign = pos.side_to_move == WHITE ? 1 : -1;
        const int32_t total = sign * evaluate(pos);
        use_flags(EvalFlags{});
        uint32_t scale[2];
        draw_multiplier(pos, scale);
        if (c.scale_white >= 0) {
            EXPECT_EQ(scale[WHITE], static_cast<uint32_t>(c.scale_white)) << fen;
            EXPECT_EQ(scale[BLACK], static_cast<uint32_t>(c.scale_black)) << fen;
        }
        const int32_t s = static_cast<int32_t>(total > 0 ? scale[WHITE] : scale[BLACK]);
        const int32_t scaled = total * s / 16;
        EXPECT_EQ(sign * evaluate(pos), scaled) << fen << " total " << total;
    }
}

TEST_F(FullEvaluation, LoneMinorScalesToZero) {
    Position& pos = at("4k3/8/8/8/8/8/8/3NK3 w - - 0 1");
    EXPECT_EQ(evaluate(pos), 0);
    EvalFlags f{};
    f.drawmul = false;
    use_flags(f);
    EXPECT_GT(evaluate(pos), 0);
}

// Each switch alone, all off, the defaults and all on.
std::vector<std::pair<std::string, EvalFlags>> switch_combinations() {
    std::vector<std::pair<std::string, EvalFlags>> combos;
    combos.emplace_back("all off", flags_all(false));
    combos.emplace_back("defaults", EvalFlags{});
    combos.emplace_back("all on", flags_all(true));
    for (int i = 0; i < EVAL_FLAG_COUNT; ++i)
        combos.emplace_back("switch " + std::to_string(i), flags_only(EVAL_FLAG_FIELDS[i]));
    return combos;
}

TEST_F(FullEvaluation, ColourTwinsScoreTheSameForTheSideToMove) {
    for (const auto& [name, flags] : switch_combinations()) {
        // Without a king-safety switch the quadratic king danger is floored, so a
        // twin may round one point the other way; otherwise scores match exactly.
        const bool exact = flags.king_safety || flags.king_attack || flags.king_shelter;
        for (const char* fen : kPositions) {
            use_flags(flags);
            const int32_t v = evaluate(at(fen));
            const int32_t k = knowledge_term(*pos_);
            use_flags(flags);
            const std::string twin = mirror_fen(fen);
            const int32_t tv = evaluate(at(twin));
            const int32_t tk = knowledge_term(*pos_);
            if (exact)
                EXPECT_EQ(tv, v) << name << ": " << fen << " vs " << twin;
            else
                EXPECT_LE(std::abs(tv - v), 1) << name << ": " << fen << " vs " << twin;
            // The knowledge sum is White-relative and always carries the floored term.
            EXPECT_LE(std::abs(tk + k), 1) << name << ": " << fen;
        }
    }
}

TEST_F(FullEvaluation, OddPositionsEvaluateUnderEverySwitch) {
    // Accepted by the FEN reader though no game reaches them: pawns on the first
    // and last ranks, missing or extra kings, a board of queens. The sanitizer
    // builds check that no table is read out of range.
    const char* fens[] = {
        "P3k2P/8/8/8/8/8/8/p3K2p w - - 0 1",
        "pppppppp/8/8/8/8/8/8/PPPPPPPP b - - 0 1",
        "8/8/8/8/8/8/8/8 w - - 0 1",
        "8/P7/8/8/8/8/8/7q w - - 0 1",
        "8/8/8/8/8/8/p7/7R b - - 0 1",
        "7P/8/8/8/8/8/8/r6p w - - 0 1",
        "K6K/8/8/3k4/8/8/8/k6k w - - 0 1",
        "QQQQQQQQ/QQQQQQQQ/QQQQQQQQ/QQQQKQQQ/qqqqkqqq/qqqqqqqq/qqqqqqqq/qqqqqqqq w - - 0 1",
        "1k6/8/8/8/8/8/8/BB1B1B1B w - - 0 1",
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQ1BNR w KQkq - 0 1",
        "rnbq1bnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b KQkq - 0 1",
    };
    for (const auto& [name, flags] : switch_combinations()) {
        for (const char* fen : fens) {
            use_flags(flags);
            Position& pos = at(fen);
            const int32_t v = evaluate(pos);
            const int32_t k = knowledge_term(pos);
            EXPECT_LT(std::abs(v), 100000) << name << ": " << fen;
            EXPECT_LT(std::abs(k), 100000) << name << ": " << fen;
            uint32_t scale[2];
            draw_multiplier(pos, scale);
            EXPECT_LE(scale[WHITE], 16u) << fen;
            EXPECT_LE(scale[BLACK], 16u) << fen;
        }
    }
}

}  // namespace
