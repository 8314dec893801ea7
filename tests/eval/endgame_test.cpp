// Insufficient material, one-pawn normalisation and the drawn-ending recognisers,
// including kings missing from the board.
#include "endgame.h"
#include "eval_test_support.h"

namespace {

class Endgame : public EvalTest {};

constexpr Square sq(const char* name) { return (name[0] - 'a') + 8 * (name[1] - '1'); }

TEST_F(Endgame, InsufficientMaterial) {
    struct Case {
        const char* fen;
        bool insufficient;
    };
    const Case cases[] = {
        {"4k3/8/8/8/8/8/8/4K3 w - - 0 1", true},
        {"4k3/8/8/8/8/8/8/3NK3 w - - 0 1", true},
        {"3nk3/8/8/8/8/8/8/4K3 w - - 0 1", true},
        {"3nk3/8/8/8/8/8/8/3NK3 w - - 0 1", false},   // knight against knight
        {"3nk3/8/8/8/8/8/8/3BK3 w - - 0 1", false},   // bishop against knight
        {"4k3/8/8/8/8/8/8/2NNK3 w - - 0 1", false},
        {"4k3/8/8/8/8/8/8/1B1BK3 w - - 0 1", true},   // b1, d1: both light
        {"2b1k3/8/8/8/8/8/8/1B1BK3 w - - 0 1", true}, // a light Black bishop too
        {"4k3/8/8/8/8/8/8/1BB1K3 w - - 0 1", false},  // b1 light, c1 dark
        {"4k3/8/8/8/8/8/8/2B1K3 w - - 0 1", true},
        {"4k3/8/8/8/8/8/P7/4K3 w - - 0 1", false},
        {"4k3/8/8/8/8/8/8/3RK3 w - - 0 1", false},
        {"4k3/8/8/8/8/8/8/3QK3 w - - 0 1", false},
        {START_FEN, false},
    };
    for (const Case& c : cases) EXPECT_EQ(is_insufficient_material(at(c.fen)), c.insufficient) << c.fen;
}

TEST_F(Endgame, NormalisationTurnsThePawnToFilesAToD) {
    EndgameSquares e;
    // Black pawn g2 seen from Black, mirrored: b7.
    normalize_endgame(&e, at("8/8/8/8/8/8/6p1/K6k b - - 0 1"), BLACK);
    EXPECT_EQ(e.own_pawn, sq("b7"));
    EXPECT_EQ(e.own_king, sq("a8"));   // h1 -> a1 -> a8
    EXPECT_EQ(e.enemy_king, sq("h8")); // a1 -> h1 -> h8
    EXPECT_EQ(e.own_piece, NO_SQUARE);
    EXPECT_TRUE(e.own_to_move);

    normalize_endgame(&e, at("4k3/7P/8/8/8/8/8/R3K3 b - - 0 1"), WHITE);
    EXPECT_EQ(e.own_pawn, sq("a7"));
    EXPECT_EQ(e.own_piece, sq("h1"));
    EXPECT_EQ(e.enemy_king, sq("d8"));
    EXPECT_FALSE(e.own_to_move);

    // No pawn: everything stays empty.
    normalize_endgame(&e, at("4k3/8/8/8/8/8/P7/4K3 w - - 0 1"), BLACK);
    EXPECT_EQ(e.own_king, NO_SQUARE);
    EXPECT_EQ(e.own_pawn, NO_SQUARE);
    EXPECT_EQ(e.enemy_king, NO_SQUARE);
    EXPECT_FALSE(e.own_to_move);
}

TEST_F(Endgame, MissingKingNormalisesOffTheBoard) {
    EndgameSquares e;
    normalize_endgame(&e, at("8/8/8/8/8/8/P7/4k3 w - - 0 1"), WHITE);
    EXPECT_EQ(e.own_king, 64);
    normalize_endgame(&e, at("8/8/8/8/8/8/7P/4k3 w - - 0 1"), WHITE);
    EXPECT_EQ(e.own_king, 71);
    normalize_endgame(&e, at("4K3/p7/8/8/8/8/8/8 w - - 0 1"), BLACK);
    EXPECT_EQ(e.own_king, -8);
    normalize_endgame(&e, at("4K3/7p/8/8/8/8/8/8 w - - 0 1"), BLACK);
    EXPECT_EQ(e.own_king, -1);
    // No recogniser answers for a missing king, and none reads outside its tables.
    for (int32_t k : {64, 71, -8, -1}) {
        EndgameSquares r{k, NO_SQUARE, sq("a7"), sq("f3"), sq("h1"), true};
        EXPECT_FALSE(is_kqkp_draw(r));
        EndgameSquares d{sq("b8"), NO_SQUARE, sq("a7"), k, sq("h1"), true};
        EXPECT_FALSE(is_kqkp_draw(d));
        EXPECT_FALSE(is_krkp_draw(k, sq("c5"), sq("h8"), sq("h1"), true));
        EXPECT_FALSE(is_krkp_draw(sq("b5"), sq("c5"), k, sq("h1"), true));
        EXPECT_FALSE(is_krpkr_draw(k, sq("a1"), sq("b6"), sq("b8"), sq("h1")));
        EXPECT_FALSE(is_krpkr_draw(sq("a1"), sq("a2"), sq("b6"), k, sq("h1")));
        EXPECT_FALSE(bishop_covers_pawn_path(sq("d4"), k, sq("a4")));
    }
}

TEST_F(Endgame, QueenAgainstRookPawnOnSeventh) {
    // Pawn a7, defending king b8: the attacking king's distance to a8 decides.
    struct Case {
        const char* attacker_king;
        bool pawn_side_to_move, drawn;
    };
    const Case cases[] = {
        {"f3", false, true},  {"f3", true, true},    // distance 5
        {"e4", false, false}, {"e4", true, true},    // distance 4
        {"d5", true, false},                          // distance 3
    };
    for (const Case& c : cases) {
        EndgameSquares e{sq("b8"), NO_SQUARE, sq("a7"), sq(c.attacker_king), sq("h1"), c.pawn_side_to_move};
        EXPECT_EQ(is_kqkp_draw(e), c.drawn) << c.attacker_king << " " << c.pawn_side_to_move;
    }
    // Defender in the corner: not to move and the queen off the b-file loses.
    EndgameSquares corner{sq("a8"), NO_SQUARE, sq("a7"), sq("f2"), sq("h1"), false};
    EXPECT_FALSE(is_kqkp_draw(corner));
    corner.enemy_piece = sq("b1");
    EXPECT_TRUE(is_kqkp_draw(corner));
    // King on c8 with the queen on a8: lost.
    EndgameSquares c8{sq("c8"), NO_SQUARE, sq("a7"), sq("h1"), sq("a8"), true};
    EXPECT_FALSE(is_kqkp_draw(c8));
    // No queen, or a pawn elsewhere: no answer.
    EXPECT_FALSE(is_kqkp_draw(EndgameSquares{sq("b8"), NO_SQUARE, sq("a7"), sq("h1"), NO_SQUARE, true}));
    EXPECT_FALSE(is_kqkp_draw(EndgameSquares{sq("b8"), NO_SQUARE, sq("b7"), sq("h1"), sq("h2"), true}));
}

TEST_F(Endgame, QueenAgainstBishopPawnOnSeventh) {
    // Pawn c7, defending king d8; with the queen on g1 (off every line through
    // c7) the threshold is 4; with the queen on b6 (b6-c7-d8 in a row) it is 5.
    EndgameSquares e{sq("d8"), NO_SQUARE, sq("c7"), sq("h3"), sq("g1"), false};
    EXPECT_TRUE(is_kqkp_draw(e));   // d(c8) = 5 > 4
    e.enemy_piece = sq("b6");
    EXPECT_FALSE(is_kqkp_draw(e));  // raised: 5 > 5 fails
    e.own_to_move = true;
    EXPECT_TRUE(is_kqkp_draw(e));   // 5 > 5 - 1
    // King on c8: 5 - stm.
    EndgameSquares c8{sq("c8"), NO_SQUARE, sq("c7"), sq("h3"), sq("h1"), false};
    EXPECT_FALSE(is_kqkp_draw(c8));  // d(c8) = 5
    c8.own_to_move = true;
    EXPECT_TRUE(is_kqkp_draw(c8));
}

TEST_F(Endgame, RookAgainstPawn) {
    // King b5 beside pawn c5, rook far on h1, pawn side to move: n = 3 + 3 - 1 - 1 = 4.
    EXPECT_TRUE(is_krkp_draw(sq("b5"), sq("c5"), sq("h8"), sq("h1"), true));   // 4 < 5
    EXPECT_FALSE(is_krkp_draw(sq("b5"), sq("c5"), sq("e8"), sq("h1"), true));  // 4 < 2 fails
    // The rook on the pawn's file keeps n at 5.
    EXPECT_FALSE(is_krkp_draw(sq("b5"), sq("c5"), sq("h8"), sq("c1"), true));
    // King too far from its pawn.
    EXPECT_FALSE(is_krkp_draw(sq("f5"), sq("c5"), sq("h8"), sq("h1"), true));
    // A rook-pawn with the king in front is lost at once.
    EXPECT_FALSE(is_krkp_draw(sq("a6"), sq("a5"), sq("h8"), sq("h1"), true));
    // Distance 2 with the rook side to move needs the rook between the files.
    EXPECT_FALSE(is_krkp_draw(sq("a5"), sq("c5"), sq("h8"), sq("h1"), false));
    EXPECT_FALSE(is_krkp_draw(sq("a5"), sq("c5"), sq("h8"), NO_SQUARE, true));
}

TEST_F(Endgame, PiecesCoveringThePawnPath) {
    // A rook pawn's path stops on the seventh rank.
    EXPECT_TRUE(knight_covers_pawn_path(sq("a6"), sq("c8")));
    EXPECT_FALSE(knight_covers_pawn_path(sq("a6"), sq("b6")));
    EXPECT_TRUE(knight_covers_pawn_path(sq("b6"), sq("a6")));
    EXPECT_TRUE(knight_covers_pawn_path(sq("b6"), sq("b8")));
    EXPECT_FALSE(knight_covers_pawn_path(sq("a7"), sq("c6")));  // empty path
    EXPECT_FALSE(knight_covers_pawn_path(sq("b6"), NO_SQUARE));

    // Bishop a4 sees d7 on the pawn's path; only its own king on the way blocks.
    EXPECT_TRUE(bishop_covers_pawn_path(sq("d4"), sq("h8"), sq("a4")));
    EXPECT_FALSE(bishop_covers_pawn_path(sq("d4"), sq("c6"), sq("a4")));
    EXPECT_TRUE(bishop_covers_pawn_path(sq("d4"), sq("b5"), sq("d6")));  // on the path itself
    EXPECT_FALSE(bishop_covers_pawn_path(sq("d8"), sq("h1"), sq("a5")));  // no path left
    EXPECT_TRUE(bishop_covers_pawn_path(sq("d4"), sq("h1"), sq("a2")));   // a2-d5
    EXPECT_FALSE(bishop_covers_pawn_path(sq("d4"), sq("h1"), sq("b1")));
}

TEST_F(Endgame, RookAndPawnAgainstRook) {
    // Defending king on the promotion square: the rook's file alone decides.
    EXPECT_FALSE(is_krpkr_draw(sq("e5"), sq("e1"), sq("b6"), sq("b8"), sq("a1")));
    EXPECT_TRUE(is_krpkr_draw(sq("e5"), sq("e1"), sq("b6"), sq("b8"), sq("h1")));
    // Defending king in front of the pawn.
    EXPECT_TRUE(is_krpkr_draw(sq("e5"), sq("e1"), sq("b4"), sq("b6"), sq("h1")));
    // Rook on a8 in front of the a7 pawn, king g7, defending rook on the a-file.
    EXPECT_TRUE(is_krpkr_draw(sq("c5"), sq("a8"), sq("a7"), sq("g7"), sq("a2")));   // d 2 > 1
    EXPECT_FALSE(is_krpkr_draw(sq("b6"), sq("a8"), sq("a7"), sq("g7"), sq("a2")));  // d 1
    EXPECT_FALSE(is_krpkr_draw(sq("c5"), sq("a8"), sq("a7"), sq("g7"), sq("a4")));  // d 2, not > 2
    EXPECT_TRUE(is_krpkr_draw(sq("d5"), sq("a8"), sq("a7"), sq("h7"), sq("a4")));   // d 3
    EXPECT_FALSE(is_krpkr_draw(sq("c5"), NO_SQUARE, sq("a7"), sq("g7"), sq("a2")));
}

}  // namespace
