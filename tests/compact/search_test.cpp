// Root search, inner search and quiescence: mate scores, repetition, killers,
// extensions and the null-move conditions.
#include <gtest/gtest.h>

#include <cstring>

#include "clock.h"
#include "compact_test_support.h"
#include "game_history.h"
#include "search.h"

using namespace compact;
using compact_test::find_move;
using compact_test::sq;
using compact_test::uci;

namespace {

// Fresh search state as the callers leave it before a search.
void reset_search(const char* fen, int root) {
    set_fen(fen);
    clear_game_history();
    std::memset(ply_state, 0, sizeof ply_state);
    root_depth = root;
    pv_on = 0;
    stop = 0;
    deadline = 0;
    nodes = qnodes = capnodes = 0;
    maxply = 0;
}

// Prepares the node at ply with a window and depth, as its parent would.
void prepare_node(int ply, int depth, int alpha, int beta) {
    ply_state[ply].depth = depth;
    ply_state[ply].alpha = alpha;
    ply_state[ply].beta = beta;
}

uint32_t hash_after(const char* move_text) {
    const Move m = find_move(move_text);
    Undo undo;
    make_move(&m, &undo);
    const uint32_t h = position_hash();
    unmake_move(&undo);
    return h;
}

}  // namespace

TEST(CompactSearchRoot, NoLegalMoveScoresMinusRootWindow) {
    const char* fens[] = {"7k/5Q2/6K1/8/8/8/8/8 b - - 0 1",      // stalemate
                          "7k/6Q1/6K1/8/8/8/8/8 b - - 0 1"};      // checkmate
    for (const char* fen : fens) {
        SCOPED_TRACE(fen);
        reset_search(fen, 3);
        EXPECT_EQ(search_root(3), ROOT_ALPHA);
        EXPECT_TRUE(is_empty_move(root_best));
    }
}

TEST(CompactSearchRoot, MateInOneNeedsDepthTwo) {
    const char* fen = "6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1";
    reset_search(fen, 2);
    EXPECT_EQ(search_root(2), MATE_SCORE - 1);
    EXPECT_EQ(uci(root_best), "a1a8");
    // At depth 1 the reply goes straight to the quiescence search, which knows no mate.
    reset_search(fen, 1);
    EXPECT_LT(search_root(1), MATE_SCORE - 1000);
}

TEST(CompactSearchRoot, MatedSideScoresFromItsPly) {
    // Black to move, mated in one by Ra8 after any king move... here Black's only moves walk into it.
    reset_search("6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1", 3);
    pv_on = 1;
    EXPECT_EQ(search_root(3), MATE_SCORE - 1);
    ASSERT_GE(ply_state[0].pv_len, 1);
    EXPECT_EQ(uci(ply_state[0].pv[0]), "a1a8");
}

TEST(CompactSearchRoot, GameHistoryMakesARootMoveADraw) {
    // White is a queen down and in check; both king moves lose heavily, unless one of them
    // returns to a position of the game, which then scores exactly 0.
    const char* fen = "k7/8/8/8/8/8/8/K6q w - - 0 1";
    reset_search(fen, 2);
    const int plain = search_root(2);
    EXPECT_LT(plain, -500);
    reset_search(fen, 2);
    position_history[0] = hash_after("a1a2");
    position_history_count = 1;
    EXPECT_EQ(search_root(2), 0);
    EXPECT_EQ(uci(root_best), "a1a2");
    clear_game_history();
}

TEST(CompactSearch, RepetitionOnThePathScoresMinus32) {
    reset_search(START_FEN, 4);
    ply_state[0].path_hash = position_hash();  // same position, same side, two plies up
    prepare_node(2, 2, -32000, 32000);
    EXPECT_EQ(search(2), PATH_REPETITION_SCORE);
    // One ply up is the other side's turn and is not compared.
    reset_search(START_FEN, 4);
    ply_state[0].path_hash = 0;
    ply_state[1].path_hash = position_hash();
    prepare_node(2, 1, -32000, 32000);
    EXPECT_NE(search(2), PATH_REPETITION_SCORE);
}

TEST(CompactSearch, QuietCutoffMovesBecomeKillers) {
    // A window far below any score: the first move tried fails high. Depth 1 keeps the null move out.
    reset_search(START_FEN, 1);
    prepare_node(1, 1, -32000, -31000);
    EXPECT_EQ(search(1), -31000);
    EXPECT_EQ(ply_state[1].killer1, sq("b1") * 256 + sq("c3"));
    EXPECT_EQ(ply_state[1].killer2, 0);

    // The killer is tried first next time and does not push itself into the second slot.
    prepare_node(1, 1, -32000, -31000);
    search(1);
    EXPECT_EQ(ply_state[1].killer1, sq("b1") * 256 + sq("c3"));
    EXPECT_EQ(ply_state[1].killer2, 0);
}

TEST(CompactSearch, CapturesEnPassantAndPromotionsNeverBecomeKillers) {
    const char* fens[] = {
        "4k3/8/8/3p4/4P3/8/8/4K3 w - - 0 1",       // capture exd5 is tried first
        "4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1",        // en passant exd6
        "4k3/1P6/8/8/8/8/8/4K3 w - - 0 1",          // promotion b8=Q
    };
    for (const char* fen : fens) {
        SCOPED_TRACE(fen);
        reset_search(fen, 1);
        ply_state[1].killer1 = 0x1234;
        prepare_node(1, 1, -32000, -31000);
        EXPECT_EQ(search(1), -31000);
        EXPECT_EQ(ply_state[1].killer1, 0x1234);
        EXPECT_EQ(ply_state[1].killer2, 0);
    }
}

TEST(CompactSearch, SingleReplyAndCheckExtensions) {
    // White is in check from a1; Nd1 is the only legal move and gives check to c3.
    const char* fen = "8/8/8/8/8/2k5/5NPP/r6K w - - 0 1";
    struct Case {
        int ply;
        int check_ext;
        int child_depth;
        int child_check_ext;
    };
    const Case cases[] = {
        {1, 0, 3, 1},   // single reply keeps the depth, the check adds one
        {1, 1, 3, 2},
        {1, 2, 2, 0},   // two check extensions in a row already
        {12, 0, 2, 0},  // at ply 12 a single reply leaves no room for the check extension
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ply * 10 + c.check_ext);
        reset_search(fen, 2);
        ply_state[c.ply].check_ext = c.check_ext;
        prepare_node(c.ply, 2, -32000, 32000);
        search(c.ply);
        EXPECT_EQ(ply_state[c.ply + 1].depth, c.child_depth);
        EXPECT_EQ(ply_state[c.ply + 1].check_ext, c.child_check_ext);
    }
}

TEST(CompactSearch, NullMoveConditions) {
    struct Case {
        const char* fen;
        int depth;
        int null_done;
        bool tried;
    };
    const Case cases[] = {
        {"4k3/8/8/8/8/8/8/R3K3 w - - 0 1", 2, 0, true},
        {"4k3/8/8/8/8/8/8/R3K3 w - - 0 1", 1, 0, false},  // depth 1
        {"4k3/8/8/8/8/8/8/R3K3 w - - 0 1", 2, 1, false},  // right after a null move
        {"4k3/8/8/8/8/8/8/R3K2r w - - 0 1", 2, 0, false}, // in check
        {"4k3/8/8/8/8/8/PPP5/4K3 w - - 0 1", 2, 0, false},// king and pawns only
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.fen) + " depth " + std::to_string(c.depth));
        reset_search(c.fen, 2);
        ply_state[1].null_done = c.null_done;
        // A window no score reaches from above: a null move fails high at once.
        prepare_node(1, c.depth, -32000, -31000);
        search(1);
        // A tried null move left its window in the child slot and returned before any move.
        const bool tried = ply_state[2].beta == 1 - (-31000) && ply_state[2].null_done == 1;
        EXPECT_EQ(tried, c.tried);
    }
}

TEST(CompactSearch, StopReturnsAlphaAndTheRootTakesTheNextMove) {
    reset_search(START_FEN, 2);
    stop = 1;
    EXPECT_EQ(search_root(2), ROOT_BETA);  // every child returns -32000 at once
    EXPECT_EQ(uci(root_best), "b1c3");     // the first legal move
    stop = 0;
}

TEST(CompactSearch, StopReturnsAlphaInTheDeepestNodesToo) {
    // Captures for the quiescence search; at ply 13 the node would otherwise be evaluated.
    const char* fen = "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10";
    for (const int ply : {1, MAX_SEARCH_PLY}) {
        SCOPED_TRACE(ply);
        reset_search(fen, 2);
        prepare_node(ply, 0, -50, 50);
        stop = 1;
        EXPECT_EQ(quiesce(ply), -50);
        EXPECT_EQ(search(ply), -50);
        EXPECT_EQ(qnodes, 1u);
        stop = 0;
    }
}

// With the deadline already behind it, the search reads the clock at its 1024th node, wherever
// that node lies: quiescence nodes and the evaluated nodes at the depth cap count as much as the
// inner ones, so the search ends after that node and the unwinding of its path.
TEST(CompactSearch, PassedDeadlineStopsAtTheFirstClockReading) {
    struct Case {
        const char* fen;
        int depth;
    } cases[] = {
        {"r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10", 5},  // quiescence
        {"1Q3Q2/R6R/1P6/8/2QP4/2P2N2/5PP1/1k2K3 w - - 3 48", 2},  // extensions down to the ply cap
    };
    constexpr uint32_t INTERVAL = 1024;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fen);
        reset_search(c.fen, c.depth);
        search_root(c.depth);
        const uint32_t untimed = nodes;
        EXPECT_FALSE(stop);
        EXPECT_GT(untimed, 4 * INTERVAL);

        reset_search(c.fen, c.depth);
        deadline = clock_ms() - 1;
        if (deadline == 0) deadline = -1;  // 0 would mean no deadline
        search_root(c.depth);
        EXPECT_TRUE(stop);
        // Past the reading each node still entered returns at once: the untried siblings
        // along one path, far fewer than another interval.
        EXPECT_GE(nodes, INTERVAL);
        EXPECT_LT(nodes, 2 * INTERVAL);
        stop = 0;
        deadline = 0;
    }
}

TEST(CompactOrdering, PickNextMoveTable) {
    reset_search("4k3/1P6/8/3p1n2/4P1P1/8/8/4K3 w - - 0 1", 1);
    ply_state[1].killer1 = sq("e1") * 256 + sq("d2");
    ply_state[1].killer2 = sq("e1") * 256 + sq("f1");
    const int n = generate_moves();
    Move list[MAX_MOVES];
    std::memcpy(list, move_list, sizeof(Move) * n);
    std::vector<std::string> order;
    for (int i = 0; i < n; ++i) {
        pick_next_move(list, n, i, 1);
        order.push_back(uci(list[i]));
    }
    // Promotions onto empty cells (16000), captures by victim and mover (knight 10000 + 2560 - 100,
    // pawn 10000 + 800 - 100), then the two killers.
    const std::vector<std::string> expected = {"b7b8q", "b7b8r", "b7b8b", "b7b8n", "e4f5",
                                               "g4f5",  "e4d5",  "e1d2",  "e1f1"};
    ASSERT_GE(order.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(order.begin(), order.begin() + expected.size()), expected);
}
