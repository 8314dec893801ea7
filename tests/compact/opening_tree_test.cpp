// The built-in opening tree: its shape, its moves and the weighted draw.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compact_test_support.h"
#include "game_history.h"
#include "opening_tree.h"

using namespace compact;
using compact_test::sq;
using compact_test::uci;

namespace {

std::string entry_text(int i) {
    Move m{static_cast<uint8_t>((book_tree[i] >> 8) & 0x7F), static_cast<uint8_t>(book_tree[i] & 0x7F), 0, 0};
    return uci(m);
}

// Walks the sibling list starting at i from the current position, checking that every
// entry is a legal move there; returns the index after the list and the deepest ply.
int walk(int i, int ply, int* deepest, int* bad) {
    if (ply > *deepest) *deepest = ply;
    for (;;) {
        const int from = (book_tree[i] >> 8) & 0x7F;
        const int to = book_tree[i] & 0x7F;
        const int n = generate_moves();
        Move found{};
        bool ok = false;
        for (int k = 0; k < n; ++k)
            if (move_list[k].from == from && move_list[k].to == to) {
                found = move_list[k];
                ok = true;
                break;
            }
        int next = i + 1;
        if (ok) {
            Undo undo;
            make_move(&found, &undo);
            if (!mover_king_safe()) ++*bad;
            if (book_tree[i] & 0x80) next = walk(i + 1, ply + 1, deepest, bad);
            unmake_move(&undo);
        } else {
            ++*bad;
            if (book_tree[i] & 0x80) return book_tree_size;  // cannot follow the line
        }
        if (!(book_tree[i] & 0x8000)) return next;
        i = next;
        if (i >= book_tree_size) return i;
    }
}

void new_game(const std::vector<std::string>& moves) {
    set_fen(START_FEN);
    clear_game_history();
    for (const std::string& m : moves) {
        const Move mv = compact_test::find_move(m);
        Undo undo;
        make_move(&mv, &undo);
        game_moves[game_move_count++] = move_key(mv);
    }
}

}  // namespace

TEST(CompactOpeningTree, RootListAndWeights) {
    ASSERT_EQ(book_tree_size, 5149);
    std::vector<std::string> moves;
    std::vector<int> weights;
    for (int i = 0; i >= 0; i = (book_tree[i] & 0x8000) ? book_next_sibling(i) : -1) {
        moves.push_back(entry_text(i));
        weights.push_back(book_weight(i));
    }
    EXPECT_EQ(moves, (std::vector<std::string>{"e2e4", "d2d4", "c2c4", "g1f3"}));
    EXPECT_EQ(weights, (std::vector<int>{15, 8, 4, 5}));
}

TEST(CompactOpeningTree, EveryEntryIsALegalMoveAndLinesReach28Plies) {
    set_fen(START_FEN);
    int deepest = 0, bad = 0;
    EXPECT_EQ(walk(0, 1, &deepest, &bad), book_tree_size);
    EXPECT_EQ(bad, 0);
    EXPECT_EQ(deepest, 28);
    for (int i = 0; i < book_tree_size; ++i) {
        EXPECT_GE(book_weight(i), 1) << i;
        EXPECT_LE(book_weight(i), 15) << i;
    }
}

TEST(CompactOpeningTree, FirstMoveOfAGameIsD2d4) {
    new_game({});
    book_rng = 0;
    Move m{};
    ASSERT_TRUE(probe_book(&m));
    EXPECT_EQ(uci(m), "d2d4");
    EXPECT_EQ(book_rng % 32, 15u);
    // The generator moves on with every probe.
    const uint32_t state = book_rng;
    ASSERT_TRUE(probe_book(&m));
    EXPECT_NE(book_rng, state);
}

TEST(CompactOpeningTree, FollowsTheGameInsideTheTree) {
    new_game({"e2e4", "c7c5"});
    book_rng = 0;
    Move m{};
    ASSERT_TRUE(probe_book(&m));
    EXPECT_EQ(board.white_to_move, 1);
    EXPECT_GT(board.squares[m.from], 0);  // a White move
}

TEST(CompactOpeningTree, LeavingTheTreeGivesNoMove) {
    Move m{};
    new_game({"a2a3"});  // not among the start position's moves
    EXPECT_FALSE(probe_book(&m));
    new_game({"e2e4", "a7a6", "a2a3"});
    EXPECT_FALSE(probe_book(&m));
    new_game({});
    game_move_count = -1;  // not a game from the start position
    EXPECT_FALSE(probe_book(&m));
}
