// Move text and the "position" command, run on a real engine object.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine.h"
#include "movegen.h"
#include "protocol_test_util.h"

namespace {

class PositionCommand : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ensure_tables(); }
    void SetUp() override { engine = std::make_unique<Engine>(); }

    void position(const std::string& rest) {
        std::istringstream words(rest);
        engine->set_position(words);
    }
    std::string fen() const { return engine->pos.to_fen(); }

    std::unique_ptr<Engine> engine;
};

TEST(MoveFromUci, EncodesKindFromTextAndBoard) {
    ensure_tables();
    Position pos;
    struct Case {
        const char* fen;
        const char* text;
        Move expected;
    };
    const Case cases[] = {
        {START_FEN, "e2e4", encode_move(12, 28)},
        {START_FEN, "e2e4junk", encode_promotion(12, 28, QUEEN)},  // any fifth character makes a promotion
        {"4k3/1P6/8/8/8/8/8/4K3 w - - 0 1", "b7b8q", encode_promotion(49, 57, QUEEN)},
        {"4k3/1P6/8/8/8/8/8/4K3 w - - 0 1", "b7b8Q", encode_promotion(49, 57, QUEEN)},
        {"4k3/1P6/8/8/8/8/8/4K3 w - - 0 1", "b7b8N", encode_promotion(49, 57, KNIGHT)},
        {"4k3/1P6/8/8/8/8/8/4K3 w - - 0 1", "b7b8b", encode_promotion(49, 57, BISHOP)},
        {"4k3/1P6/8/8/8/8/8/4K3 w - - 0 1", "b7b8r", encode_promotion(49, 57, ROOK)},
        {"4k3/1P6/8/8/8/8/8/4K3 w - - 0 1", "b7b8k", encode_promotion(49, 57, QUEEN)},
        {"4k3/1P6/8/8/8/8/8/4K3 w - - 0 1", "b7b8x", encode_promotion(49, 57, QUEEN)},
        {"4k3/1P6/8/8/8/8/8/4K3 w - - 0 1", "b7b8", encode_move(49, 57)},
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "e1g1", encode_move(4, 6, MOVE_CASTLING)},
        {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", "e8c8", encode_move(60, 58, MOVE_CASTLING)},
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "e1h1", encode_move(4, 7)},
        {"4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", "e5d6", encode_move(36, 43, MOVE_EN_PASSANT)},
        {"4k3/8/8/3pP3/8/8/8/4K3 w - - 0 1", "e5d6", encode_move(36, 43)},
        {START_FEN, "E2E4", MOVE_NONE},
        {START_FEN, "e2e", MOVE_NONE},
        {START_FEN, "", MOVE_NONE},
        {START_FEN, "i2e4", MOVE_NONE},
        {START_FEN, "e0e4", MOVE_NONE},
        {START_FEN, "e2e9", MOVE_NONE},
    };
    for (const Case& c : cases) {
        pos.set_fen(c.fen);
        EXPECT_EQ(move_from_uci(pos, c.text), c.expected) << c.fen << " / " << c.text;
    }
}

TEST(MoveFromUci, PromotionLetterTable) {
    EXPECT_EQ(uci_promotion_piece['b' - 'b'], BISHOP);
    EXPECT_EQ(uci_promotion_piece['n' - 'b'], KNIGHT);
    EXPECT_EQ(uci_promotion_piece['r' - 'b'], ROOK);
    for (char c = 'c'; c <= 'q'; ++c) {
        if (c != 'n') {
            EXPECT_EQ(uci_promotion_piece[c - 'b'], QUEEN) << c;
        }
    }
}

TEST_F(PositionCommand, MoveListsEndAtTheFirstBadMove) {
    struct Case {
        const char* command;
        const char* fen;
    };
    const Case cases[] = {
        {"startpos moves e2e4 e7e5", "rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq e6 0 2"},
        {"startpos moves e2e4 e2e4", "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1"},
        {"startpos e2e4", START_FEN},
        {"startpos startpos e2e4", "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1"},
        {"startpos moves e2e4 xx e7e5", "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1"},
        {"startpos moves E2E4", START_FEN},
        {"startpos moves e2e", START_FEN},
        {"startpos moves", START_FEN},
        {"startpos", START_FEN},
        // Promotions need their letter; q, Q and unknown letters give a queen.
        {"fen 4k3/1P6/8/8/8/8/8/4K3 w - - 0 1 moves b7b8", "4k3/1P6/8/8/8/8/8/4K3 w - - 0 1"},
        {"fen 4k3/1P6/8/8/8/8/8/4K3 w - - 0 1 moves b7b8Q", "1Q2k3/8/8/8/8/8/8/4K3 b - - 0 1"},
        {"fen 4k3/1P6/8/8/8/8/8/4K3 w - - 0 1 moves b7b8x", "1Q2k3/8/8/8/8/8/8/4K3 b - - 0 1"},
        {"fen 4k3/1P6/8/8/8/8/8/4K3 w - - 0 1 moves b7b8N", "1N2k3/8/8/8/8/8/8/4K3 b - - 0 1"},
        // Castling only as the king's two-square move, and only when legal.
        {"fen r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1 moves e1g1", "r3k2r/8/8/8/8/8/8/R4RK1 b kq - 1 1"},
        {"fen r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1 moves e1h1", "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1"},
        {"fen r3k2r/8/8/8/8/8/5r2/R3K2R w KQkq - 0 1 moves e1g1", "r3k2r/8/8/8/8/8/5r2/R3K2R w KQkq - 0 1"},
        // En passant as the pawn's diagonal move.
        {"fen 4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1 moves e5d6", "4k3/8/3P4/8/8/8/8/4K3 b - - 0 1"},
        // Pinned piece: pseudo-legal but illegal.
        {"fen 4k3/4r3/8/8/8/8/4N3/4K3 w - - 0 1 moves e2c3", "4k3/4r3/8/8/8/8/4N3/4K3 w - - 0 1"},
        // FEN given as six words, then moves from it.
        {"fen 4k3/8/8/8/8/8/8/4K2R w K - 3 40 moves h1h8", "4k2R/8/8/8/8/8/8/4K3 b - - 4 40"},
    };
    for (const Case& c : cases) {
        position(c.command);
        EXPECT_EQ(fen(), c.fen) << c.command;
    }
}

TEST_F(PositionCommand, GamePlyCountsTheMoves) {
    position("startpos moves e2e4 e7e5");
    EXPECT_EQ(engine->pos.game_ply, 2);
    EXPECT_EQ(engine->pos.side_to_move, WHITE);
}

TEST_F(PositionCommand, UnusableCommandsKeepThePosition) {
    const std::string before = "4k3/8/8/8/8/8/8/4K2R w K - 0 1";
    const char* commands[] = {
        "",
        "foo",
        "Startpos",
        "fen",                                       // empty FEN
        "fen moves e2e4",                            // empty FEN before the moves
        "fen 8/8/8/8",                               // no side field
        "fen 4k3/8/8/8/8/8/8/4K2X w - - 0 1",        // bad placement letter
        "fen 8/8/8/8/8/8/8/8 w - - 0 1",             // no kings at all
        "fen 8/8/8/8/8/8/8/4K3 w - - 0 1",           // Black has no king
        "fen 4k3/8/8/8/8/8/8/8 b - - 0 1",           // the side to move has no king
        "fen 4k3/8/8/8/8/8/8/3KK3 w - - 0 1",        // two White kings
        "fen 4k3/8/8/8/8/8/8/P3K3 w - - 0 1",        // pawn on the first rank
        "fen 3pk3/8/8/8/8/8/8/4K3 w - - 0 1",        // pawn on the eighth rank
        "fen 4k3/8/8/8/8/8/8/4K2r b - - 0 1",        // the side that just moved is in check
    };
    for (const char* command : commands) {
        position("fen " + before);
        position(command);
        EXPECT_EQ(fen(), before) << command;
        // The position stays searchable.
        EXPECT_NE(first_legal_move(engine->pos), MOVE_NONE) << command;
    }
}

// The knight moves g1f3 g8f6 f3g1 f6g8, repeated, plies long.
std::string knight_shuffle(int plies) {
    const char* cycle[] = {"g1f3", "g8f6", "f3g1", "f6g8"};
    std::string moves;
    for (int i = 0; i < plies; ++i) moves += std::string(" ") + cycle[i % 4];
    return moves;
}

TEST_F(PositionCommand, LongMoveListsArePlayedWhole) {
    // Far more plies than the state stack holds: every move is played, and the search
    // still finds its reserve free on top of the last one.
    for (const int plies : {3839, 3840, 3841, 4000, 4001, 8191, 10000}) {
        position("startpos moves" + knight_shuffle(plies));
        const char* placements[] = {
            "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR",
            "rnbqkbnr/pppppppp/8/8/8/5N2/PPPPPPPP/RNBQKB1R",
            "rnbqkb1r/pppppppp/5n2/8/8/5N2/PPPPPPPP/RNBQKB1R",
            "rnbqkb1r/pppppppp/5n2/8/8/8/PPPPPPPP/RNBQKBNR",
        };
        const bool white = plies % 2 == 0;
        const std::string expected = std::string(placements[plies % 4]) + (white ? " w" : " b") +
                                     " KQkq - " + std::to_string(plies) + " " + std::to_string(plies / 2 + 1);
        EXPECT_EQ(fen(), expected) << plies;
        EXPECT_EQ(engine->pos.game_ply, plies);
        EXPECT_EQ(engine->pos.side_to_move, white ? WHITE : BLACK) << plies;
        EXPECT_GE(engine->pos.remaining_states(), SEARCH_STATE_RESERVE) << plies;
    }
}

// Black is a queen down, and after the list Black's f6g8 brings back the position
// after a7a6, 4 or 148 plies back: only the game history makes that move a draw.
TEST_F(PositionCommand, RepetitionsAreSeenAcrossTheDroppedHistory) {
    const std::string white_fen = "rnb1kbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
    const std::string black_fen = "rnb1kbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b KQkq - 0 1";
    const char* cycle = " b1c3 b8c6 c3b1 c6b8";  // from White's move back to the same position
    std::string far_tail = " a2a3 a7a6 g1f3 g8f6";
    for (int i = 0; i < 36; ++i) far_tail += cycle;
    far_tail += " f3g1";
    struct Tail {
        std::string moves;
        int plies;
    };
    const Tail tails[] = {{" a2a3 a7a6 g1f3 g8f6 f3g1", 5}, {far_tail, 149}};
    const Move repeat = encode_move(45, SQ_G8);  // f6g8

    auto search = [&](const std::string& command) {
        engine = std::make_unique<Engine>();
        position(command);
        EXPECT_EQ(engine->pos.side_to_move, BLACK) << command.substr(0, 80);
        SearchLimits limits;
        limits.depth = 3;
        const std::atomic<bool> stop{false};
        return engine->searcher.iterative_deepening(engine->pos, limits, &stop, InfoCallback{});
    };

    for (const Tail& tail : tails) {
        // Short list: the repetition is seen.
        SearchResult r = search("fen " + white_fen + " moves" + tail.moves);
        EXPECT_EQ(r.best_move, repeat) << tail.plies;
        EXPECT_EQ(r.score, 0) << tail.plies;
        // The same position without its history is lost.
        r = search("fen " + fen());
        EXPECT_LT(r.score, -500) << tail.plies;

        // Long lists: the older history is dropped at one ply of the tail after another
        // (the first drop comes before the list's 3840th move), several times in the longest.
        const char* openings[] = {"", " h7h6", " h2h3 h7h6", " h7h6 h2h3 h6h5"};  // 0 to 3 plies
        for (int target = 3836; target <= 3840 + tail.plies + 3; ++target) {
            if (target > 3845 && target < 3840 + tail.plies - 6 && target % 10 != 0) continue;
            for (const int total : {target, target + 6161}) {
                const int opening = (total - tail.plies) % 4;
                std::string command =
                    "fen " + (opening % 2 == 0 ? white_fen : black_fen) + " moves" + openings[opening];
                for (int plies = opening; plies + tail.plies < total; plies += 4) command += cycle;
                command += tail.moves;
                r = search(command);
                EXPECT_EQ(engine->pos.game_ply - opening % 2, total);  // a Black start is ply 1
                EXPECT_EQ(r.best_move, repeat) << total << " " << tail.plies;
                EXPECT_EQ(r.score, 0) << total << " " << tail.plies;
            }
        }
    }
}

TEST_F(PositionCommand, LongGamesWithCapturesAndPawnMovesMatchAReplay) {
    // A game of random legal moves (fixed seed) with a capture or pawn move every
    // 97 plies while there is one. The reference plays it on a position that is set
    // from its own FEN every 1000 plies, so that it never needs a deep stack.
    Position ref;
    std::mt19937 rng(20261214);
    std::vector<std::string> game;
    std::vector<std::string> fens;  // the reference's FEN after each ply
    ScoredMove list[MAX_MOVES];
    while (game.size() < 6000) {
        std::vector<Move> reversible, irreversible;
        const ScoredMove* end = generate_moves(ref, list);
        for (const ScoredMove* it = list; it != end; ++it) {
            const Move m = it->move;
            if (!ref.is_legal(m)) continue;
            ref.make_move(m);
            const bool opponent_can_move = first_legal_move(ref) != MOVE_NONE;
            ref.unmake_move(m);
            if (!opponent_can_move) continue;  // keep the game going
            const bool quiet = ref.board[move_to(m)] == 0 && type_of(ref.board[move_from(m)]) != PAWN;
            (quiet ? reversible : irreversible).push_back(m);
        }
        const bool want_irreversible = game.size() % 97 == 0 && !irreversible.empty();
        const std::vector<Move>& pool = want_irreversible || reversible.empty() ? irreversible : reversible;
        ASSERT_FALSE(pool.empty()) << game.size();
        const Move m = pool[rng() % pool.size()];
        game.push_back(move_to_uci(m));
        ref.make_move(m);
        if (game.size() % 1000 == 0) ref.set_fen(ref.to_fen());
        fens.push_back(ref.to_fen());
    }
    // The captures and pawn moves are spread over the whole game.
    int irreversible_plies = 0;
    std::size_t last_irreversible = 0;
    for (std::size_t i = 0; i < fens.size(); ++i) {
        std::istringstream fields(fens[i]);
        std::string skip;
        int rule50 = -1;
        fields >> skip >> skip >> skip >> skip >> rule50;
        if (rule50 == 0) {
            ++irreversible_plies;
            last_irreversible = i;
        }
    }
    EXPECT_GT(irreversible_plies, 40);
    EXPECT_GT(last_irreversible, 4500u);

    for (const std::size_t plies : {std::size_t{3839}, std::size_t{3840}, std::size_t{4500}, std::size_t{6000}}) {
        std::string command = "startpos moves";
        for (std::size_t i = 0; i < plies; ++i) command += " " + game[i];
        position(command);
        EXPECT_EQ(fen(), fens[plies - 1]) << plies;
        // Keys, sums and check information as a position set from that FEN has them.
        ref.set_fen(fens[plies - 1]);
        const PlyState& a = *engine->pos.st;
        const PlyState& b = *ref.st;
        EXPECT_EQ(a.key, b.key) << plies;
        EXPECT_EQ(a.pawn_key, b.pawn_key) << plies;
        EXPECT_EQ(a.mat, b.mat) << plies;
        EXPECT_EQ(a.pst_mg, b.pst_mg) << plies;
        EXPECT_EQ(a.pst_eg, b.pst_eg) << plies;
        EXPECT_EQ(a.ph_mat, b.ph_mat) << plies;
        EXPECT_EQ(a.checkers, b.checkers) << plies;
        EXPECT_EQ(a.blockers[WHITE], b.blockers[WHITE]) << plies;
        EXPECT_EQ(a.blockers[BLACK], b.blockers[BLACK]) << plies;
        EXPECT_EQ(a.pinners[WHITE], b.pinners[WHITE]) << plies;
        EXPECT_EQ(a.pinners[BLACK], b.pinners[BLACK]) << plies;
        EXPECT_EQ(engine->pos.game_ply, static_cast<int32_t>(plies));
    }
}

TEST(PlayablePosition, AcceptsOrdinaryPositions) {
    ensure_tables();
    Position pos;
    const char* fens[] = {
        START_FEN,
        "rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq e6 0 2",
        "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1",
        "4k3/8/8/8/8/8/8/4K2r w - - 0 1",   // White to move in check
        "7k/5Q2/6K1/8/8/8/8/8 b - - 0 1",   // stalemate
        "4k3/8/8/8/8/8/3P4/4K3 w - e3 0 1", // an en-passant square no capture can use
    };
    for (const char* fen : fens) {
        pos.set_fen(fen);
        EXPECT_TRUE(position_is_playable(pos)) << fen;
    }
    pos.set_fen("4k3/8/8/8/8/8/8/4K2r b - - 0 1");
    EXPECT_FALSE(position_is_playable(pos));
}

}  // namespace
