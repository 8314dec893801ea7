// Detailed pawn structure of one colour, and the simple doubled / isolated /
// backward penalties.
#include "eval_terms_fixture.h"

namespace {

struct StructureCase {
    const char* name;
    const char* fen;
    ScorePair white_pair;
    int passedfiles;
    int backrank;
    int singlefile;
};

const StructureCase kStructureCases[] = {
    {"lone_e2", "7k/8/8/8/8/8/4P3/7K w - - 0 1", {-20, -20}, 0x10, 1, 4},
    {"connected_d4_e4", "7k/8/8/8/3PP3/8/8/7K w - - 0 1", {0, 0}, 0x18, 0, -1},
    {"doubled_isolated_e2_e3", "7k/8/8/8/8/4P3/4P3/7K w - - 0 1", {-40, -60}, 0x10, 1, 4},
    {"candidate_b4_beside_passed_c4", "7k/8/p7/8/1PP5/8/8/7K w - - 0 1", {10, 20}, 0x04, 0, -1},
    {"candidate_on_second_rank", "7k/p7/8/8/8/8/PP6/7K w - - 0 1", {5, 10}, 0x00, 1, -1},
    {"d2_not_backward_e4_candidate", "7k/8/3p4/8/4P3/8/3P4/7K w - - 0 1", {10, 20}, 0x00, 1, -1},
    // An enemy pawn beside the file and ahead of the rearmost pawn breaks the single file.
    {"single_file_broken_by_f3", "7k/8/8/8/4P3/5p2/4P3/7K w - - 0 1", {-40, -60}, 0x10, 1, -1},
    // A level enemy pawn on a neighbouring file does not.
    {"single_file_kept_with_level_d2", "7k/8/8/8/4P3/8/3pP3/7K w - - 0 1", {-40, -60}, 0x10, 1, 4},
    {"no_white_pawns", "7k/4p3/8/8/8/8/8/7K w - - 0 1", {0, 0}, 0x00, 0, -1},
};

void PrintTo(const StructureCase& c, std::ostream* os) { *os << c.fen; }

class StructureTable : public EvalTermsTest, public ::testing::WithParamInterface<StructureCase> {};

TEST_P(StructureTable, WhitePairAndSummaries) {
    const StructureCase& c = GetParam();
    Position& pos = at(c.fen);
    PawnEntry e;
    score_pawn_structure(pos, WHITE, e);
    EXPECT_EQ(e.pawnstruct2, c.white_pair);
    EXPECT_EQ(e.passedfiles[WHITE], c.passedfiles);
    EXPECT_EQ(e.backrank[WHITE], c.backrank);
    EXPECT_EQ(e.singlefile[WHITE], c.singlefile);
}

INSTANTIATE_TEST_SUITE_P(Examples, StructureTable, ::testing::ValuesIn(kStructureCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EvalTermsTest, BlackPairIsSubtractedFromTheEntry) {
    // Black's lone e7 pawn mirrors White's lone e2: (-20, -20) of its own.
    Position& pos = at("7k/4p3/8/8/8/8/8/7K w - - 0 1");
    PawnEntry e;
    score_pawn_structure(pos, BLACK, e);
    EXPECT_EQ(e.pawnstruct2, ScorePair(20, 20));
    EXPECT_EQ(e.passedfiles[BLACK], 0x10);
    EXPECT_EQ(e.backrank[BLACK], 1);
    EXPECT_EQ(e.singlefile[BLACK], 4);
}

TEST_F(EvalTermsTest, IsolatedPenaltyBySquareForBothColours) {
    EXPECT_EQ(isolated_pawns(at("7k/8/8/3P4/8/8/8/7K w - - 0 1"), WHITE), -20);
    EXPECT_EQ(isolated_pawns(at("7k/8/8/8/3p4/8/8/7K w - - 0 1"), BLACK), -20);
    // Rook-file pawn on rank 2, and a pair of neighbours that protect each other.
    EXPECT_EQ(isolated_pawns(at("7k/8/8/8/8/8/P7/7K w - - 0 1"), WHITE), -2);
    EXPECT_EQ(isolated_pawns(at("7k/8/8/8/3PP3/8/8/7K w - - 0 1"), WHITE), 0);
}

TEST_F(EvalTermsTest, DoubledCountsExtraPawnsPerFile) {
    // Three pawns on e and two on a: -30 - 15.
    EXPECT_EQ(doubled_pawns(at("7k/8/8/4P3/4P3/P3P3/P7/7K w - - 0 1"), WHITE), -45);
    EXPECT_EQ(doubled_pawns(at("7k/8/8/4P3/4P3/P3P3/P7/7K w - - 0 1"), BLACK), 0);
}

TEST_F(EvalTermsTest, BackwardNeedsAttackedStopAndNoNeighbourBehind) {
    struct Case {
        const char* fen;
        int white;
    } cases[] = {
        {"7k/8/8/4p3/8/3P4/8/7K w - - 0 1", -15},   // d3, stop d4 hit by e5
        {"7k/8/8/4p3/8/3P4/4P3/7K w - - 0 1", 0},   // e2 stands behind on a neighbour file
        {"7k/8/8/4p3/8/2PP4/8/7K w - - 0 1", 0},    // c3 stands level
        {"7k/8/8/4p3/2P5/3P4/8/7K w - - 0 1", -15}, // c4 is ahead, it does not help
        {"7k/8/8/8/8/3P4/8/7K w - - 0 1", 0},       // nothing attacks d4
    };
    for (const Case& c : cases) EXPECT_EQ(backward_pawns_white(at(c.fen)), c.white) << c.fen;
    // Black's mirror image: d6 with a White pawn on e4.
    EXPECT_EQ(backward_pawns_black(at("7k/8/3p4/8/4P3/8/8/7K w - - 0 1")), -15);
}

}  // namespace
