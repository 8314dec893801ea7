// King danger, development and the plain passed-pawn bonus: worked examples,
// mirrored twins, missing kings and pawns on the first and last ranks.
#include "eval_test_support.h"
#include "evaluate.h"

namespace {

class KnowledgeTerms : public EvalTest {};

struct FenValue {
    const char* fen;
    int32_t value;
};

TEST_F(KnowledgeTerms, KingDangerWorkedExamples) {
    const FenValue cases[] = {
        {START_FEN, 0},
        // King g1 behind f2 g2 h2, no attackers; without g2 the front square and
        // the file both count: 12 + 10.
        {"4k3/8/8/8/8/8/5PPP/6K1 w - - 0 1", 0},
        {"4k3/8/8/8/8/8/5P1P/6K1 w - - 0 1", 22},
        // On h1 only the g- and h-files shield; on g1 the empty f-file counts too.
        {"4k3/8/8/8/8/8/6PP/7K w - - 0 1", 0},
        {"4k3/8/8/8/8/8/6PP/6K1 w - - 0 1", 22},
        // King on its last rank: no front rank, only the files a and b.
        {"K7/8/8/8/8/8/8/7k w - - 0 1", 20},
        // Attackers count 8 per zone square: a knight hitting d2, then a pawn hitting f2.
        {"4k3/8/8/8/8/5n2/3PPP2/4K3 w - - 0 1", 8},
        {"4k3/8/8/8/8/5np1/3PPP2/4K3 w - - 0 1", 16},
        // A rook along the empty second rank hits d2, e2 and f2; a pawn on c2 blocks it.
        {"4k3/8/8/8/8/8/r7/4K3 w - - 0 1", 24 + 36 + 30},
        {"4k3/8/8/8/8/8/r1P5/4K3 w - - 0 1", 36 + 30},
        // A queen counts once per zone square, on its rook or its bishop line.
        // (e4 sees the e2 pawn; d1 sees d2 and e2 but not its own square).
        {"4k3/8/8/8/4q3/8/3PPP2/4K3 w - - 0 1", 8},
        {"4k3/8/8/8/8/8/3P1P2/3qK3 w - - 0 1", 8 * 2 + 12 + 10},
    };
    for (const FenValue& c : cases) {
        Position& pos = at(c.fen);
        EXPECT_EQ(king_danger_white(pos), c.value) << c.fen;
        Position& twin = at(mirror_fen(c.fen));
        EXPECT_EQ(king_danger_black(twin), c.value) << mirror_fen(c.fen);
    }
}

TEST_F(KnowledgeTerms, KingDangerOfAMissingKing) {
    // White without a king: no attack part, no front rank, files a and b empty.
    EXPECT_EQ(king_danger_white(at("8/8/8/8/8/8/8/7k w - - 0 1")), 20);
    EXPECT_EQ(king_danger_white(at("8/8/8/8/8/8/P7/7k w - - 0 1")), 10);
    // Black without a king reads front rank 7: a8 and b8 unshielded, files empty.
    EXPECT_EQ(king_danger_black(at("K7/8/8/8/8/8/8/8 w - - 0 1")), 12 + 12 + 10 + 10);
    EXPECT_EQ(king_danger_black(at("K7/8/8/8/8/8/8/q7 w - - 0 1")), 44);  // attackers ignored
    EXPECT_EQ(king_danger_black(at("K7/p7/8/8/8/8/8/8 w - - 0 1")), 12 + 12 + 10);
}

TEST_F(KnowledgeTerms, DevelopmentWorkedExamples) {
    const FenValue cases[] = {
        {START_FEN, -48},
        // Queen out early with all four minors at home, in the enemy half: -48 - 150 - 60.
        {"rnbqkbnr/pppppppp/8/7Q/8/8/PPPPPPPP/RNB1KBNR w KQkq - 0 1", -258},
        // Queen off d1 with one minor left at home.
        {"rnbqkbnr/pppppppp/8/8/8/2NB1B2/PPPPQPPP/R3K1NR w KQkq - 0 1", -52},
        // Queen off d1 with two at home, own half, and with three at home.
        {"rnbqkbnr/pppppppp/8/8/8/2N2N2/PPPPQPPP/R1B1KB1R w KQkq - 0 1", -114},
        {"rnbqkbnr/pppppppp/8/8/8/2N5/PPPPQPPP/R1B1KBNR w KQkq - 0 1", -12 * 3 - 150},
        // One minor, still at home: counted; the king on e1 without rights loses 30.
        {"4k3/8/8/8/8/8/8/4KN2 w - - 0 1", -12 - 30},
        {"4k3/8/8/8/8/8/8/4KN2 w K - 0 1", -12 - 10},
        {"4k3/8/8/8/8/8/8/4KN2 w Q - 0 1", -12 - 20},
        // One minor, developed: nothing else is looked at.
        {"4k3/8/8/8/8/5N2/8/4K3 w - - 0 1", 0},
        // Castled king on g1 or c1: +25; a king off the back rank gets nothing.
        {"4k3/8/8/8/8/8/8/1NB3K1 w - - 0 1", -24 + 25},
        {"4k3/8/8/8/8/8/8/1NK3B1 w - - 0 1", -24 + 25},
        {"4k3/8/8/8/8/8/4K3/1NB5 w - - 0 1", -24},
        // Two queens: the lowest square decides (d1 at home, a1 not).
        {"4k3/8/8/8/8/8/8/1N1QK1NQ w - - 0 1", -24 - 30},
        {"4k3/8/8/8/8/8/8/QN1QK1N1 w - - 0 1", -114 - 30},
    };
    for (const FenValue& c : cases) {
        EXPECT_EQ(development_score_white(at(c.fen)), c.value) << c.fen;
        EXPECT_EQ(development_score_black(at(mirror_fen(c.fen))), c.value) << mirror_fen(c.fen);
    }
}

TEST_F(KnowledgeTerms, DevelopmentWithoutKing) {
    EXPECT_EQ(development_score_white(at("4k3/8/8/8/8/8/8/1NB5 w - - 0 1")), -24);
}

TEST_F(KnowledgeTerms, PassedPawnBonus) {
    struct Case {
        const char* fen;
        int32_t white, black;
    };
    const Case cases[] = {
        // A level enemy pawn on the next file does not stop either pawn.
        {"4k3/8/8/3pP3/8/8/8/4K3 w - - 0 1", 65, 25},
        // A pawn ahead on a neighbouring file does.
        {"4k3/8/8/3p4/4P3/8/8/4K3 w - - 0 1", 0, 0},
        // One step from promotion: 270 for either colour.
        {"4k3/P7/8/8/8/8/7p/4K3 w - - 0 1", 270, 270},
        // Own pawns never block: doubled passers both count.
        {"4k3/8/8/8/8/P7/P7/4K3 w - - 0 1", 15 + 20, 0},
        {START_FEN, 0, 0},
        // Pawns on the first and last ranks earn nothing and read nothing.
        {"P3k2P/8/8/8/8/8/8/p3K2p w - - 0 1", 0, 0},
    };
    for (const Case& c : cases) {
        Position& pos = at(c.fen);
        EXPECT_EQ(passed_pawn_bonus_white(pos), c.white) << c.fen;
        EXPECT_EQ(passed_pawn_bonus_black(pos), c.black) << c.fen;
    }
}

}  // namespace
