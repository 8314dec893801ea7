// The UCI loop's state handling: time budget, "go" words, "position", moves and options.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compact_test_support.h"
#include "game_history.h"
#include "time_budget.h"
#include "uci.h"

using namespace compact;
using compact_test::sq;

namespace {

// Builds a writable, NUL-terminated copy of the text because handle_command takes a plain char
// pointer. Its result is what the loop sees: the last test shows true for blank, unknown and
// "stop" lines, and false only for "quit".
bool command(const std::string& text) {
    std::vector<char> line(text.begin(), text.end());
    line.push_back('\0');
    return handle_command(line.data());
}

// Splits the text into at most 64 words, as the loop does for a real "go" line, and hands them to
// parse_go, so each case exercises the same word parsing.
GoLimits go_words(const std::string& text) {
    std::vector<char> line(text.begin(), text.end());
    line.push_back('\0');
    char* words[64];
    const int n = split_words(line.data(), words, 64);
    return parse_go(words, n, 0);
}

}  // namespace

// The expected soft limit is always budget * 3 / 5, truncated; for example 33 * 3 / 5 = 19 and 5 *
// 3 / 5 = 3. The depth limit is 7 unless a depth between 1 and 7 is given, and "infinite"
// overrides both depth and movetime.
TEST(CompactTimeBudget, Table) {
    struct Case {
        const char* words;
        bool white;
        int64_t budget, soft;
        int depth;
    };
    // The expected budgets are the own clock divided by movestogo (30 when absent or not above 0),
    // plus the increment. For example, Black's 6000 / 30 + 10 = 210, and 6000 / 10 = 600 with
    // movestogo 10.
    const Case cases[] = {
        {"wtime 1000 btime 1000", true, 33, 19, 7},
        {"wtime 100 btime 100", true, 5, 3, 7},            // 3 raised to the 5 ms minimum
        {"wtime 55 winc 30", true, 27, 16, 7},             // 31 >= 6 and t <= 60: half the clock
        {"wtime 80 winc 100", true, 30, 18, 7},            // 102 >= 31: t - 50, no minimum
        {"wtime 61 winc 100", true, 11, 6, 7},
        {"wtime 1 btime 5000", true, 5, 3, 7},
        {"wtime 1000 btime 6000 binc 10", false, 210, 126, 7},  // Black's clock
        {"wtime 1000 btime 6000 movestogo 10", false, 600, 360, 7},
        {"wtime 1000 movestogo -3", true, 33, 19, 7},      // movestogo not above 0: 30
        {"depth 3", true, 0, 0, 3},
        {"depth 9", true, 0, 0, 7},
        {"depth 0", true, 0, 0, 7},
        {"depth -4", true, 0, 0, 7},
        {"movetime 500 depth 3", true, 500, 300, 7},
        {"infinite depth 2", true, 0, 0, 7},
        {"infinite movetime 300", true, 0, 0, 7},
        {"", true, 0, 0, 7},
        {"nodes 5000 depth 2", true, 0, 0, 2},
        {"depth", true, 0, 0, 7},                          // a keyword without its value
        {"movetime 99999999999", true, MAX_BUDGET_MS, MAX_BUDGET_MS * 3 / 5, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words);
        const SearchPlan plan = plan_search(go_words(c.words), c.white);
        EXPECT_EQ(plan.budget_ms, c.budget);
        EXPECT_EQ(plan.soft_limit_ms, c.soft);
        EXPECT_EQ(plan.depth_limit, c.depth);
    }
}

// read_int reads a leading signed number, stops at the first non-digit, gives 0 when there is no
// digit, and saturates at the 32-bit limits instead of wrapping.
TEST(CompactTimeBudget, ReadIntNeverFails) {
    EXPECT_EQ(read_int("42"), 42);
    EXPECT_EQ(read_int("-7"), -7);
    EXPECT_EQ(read_int("12abc"), 12);
    EXPECT_EQ(read_int("abc"), 0);
    EXPECT_EQ(read_int(""), 0);
    EXPECT_EQ(read_int("99999999999999999999999"), INT32_MAX);
    EXPECT_EQ(read_int("-99999999999999999999999"), INT32_MIN);
}

// Start from "ucinewgame" so the game records begin empty. Moves are stored as from * 256 + to in
// 0x88 squares, so e2e4 is 0x14 * 256 + 0x34 = 0x1434. Each played move also adds one position to
// the history.
TEST(CompactPosition, StartposMovesAreRecorded) {
    command("ucinewgame");
    command("position startpos moves e2e4 e7e5");
    EXPECT_EQ(game_move_count, 2);
    EXPECT_EQ(game_moves[0], sq("e2") * 256 + sq("e4"));
    EXPECT_EQ(game_moves[1], sq("e7") * 256 + sq("e5"));
    EXPECT_EQ(position_history_count, 2);
    EXPECT_EQ(board.squares[sq("e5")], -PAWN);
    EXPECT_EQ(board.white_to_move, 1);
}

// A game_move_count of -1 marks a game that began from a FEN, whose moves are not recorded. The
// positions are still counted, at two here.
TEST(CompactPosition, FenMovesAreNotRecorded) {
    command("position fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1 moves e2e4 e7e5");
    EXPECT_EQ(game_move_count, -1);
    EXPECT_EQ(position_history_count, 2);
    EXPECT_EQ(board.squares[sq("e4")], PAWN);
    // Fewer than six FEN words, then the moves.
    command("position fen 4k3/8/8/8/8/8/4P3/4K3 w moves e2e4");
    EXPECT_EQ(board.squares[sq("e4")], PAWN);
    EXPECT_EQ(board.white_to_move, 0);
    EXPECT_EQ(board.ep_square, sq("e3"));
}

// "position moves" with no start word plays on whatever board is current, and records one position
// but no game move.
TEST(CompactPosition, MovesAloneOrOtherWordsPlayOnTheCurrentBoard) {
    command("position startpos");
    command("position moves e2e4");
    EXPECT_EQ(game_move_count, -1);
    EXPECT_EQ(position_history_count, 1);
    EXPECT_EQ(board.squares[sq("e4")], PAWN);
    command("position");
    EXPECT_EQ(game_move_count, -1);
    EXPECT_EQ(board.squares[sq("e4")], PAWN);  // board unchanged
    // Because "banana" ends the command, only "startpos" is applied, so the e4 pawn from before is
    // gone.
    command("position startpos banana e2e4");
    EXPECT_EQ(board.squares[sq("e4")], 0);     // any word but "moves" ends the command
}

// Of the seven words, only e2e4, e7e5 and g1f3 match moves, so three are recorded. The illegal
// e2e5 and the short or unreadable words are passed over without ending the list.
TEST(CompactPosition, MoveWordsThatMatchNothingAreSkipped) {
    command("position startpos moves e2e5 xx e2e4 e7 e7e5 zzzz g1f3");
    EXPECT_EQ(game_move_count, 3);
    EXPECT_EQ(board.squares[sq("f3")], KNIGHT);
}

// The FEN puts a White pawn on e7. A bare e7e8 matches no move, and an unknown letter such as "x"
// is taken as a queen.
TEST(CompactPosition, PromotionLetters) {
    struct Case {
        const char* word;
        int8_t piece;  // on e8 afterwards; 0 when the word matched nothing
    };
    const Case cases[] = {{"e7e8", 0}, {"e7e8q", QUEEN}, {"e7e8x", QUEEN},
                          {"e7e8n", KNIGHT}, {"e7e8b", BISHOP}, {"e7e8r", ROOK}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        command(std::string("position fen 8/4P3/8/8/8/8/k7/4K3 w - - 0 1 moves ") + c.word);
        EXPECT_EQ(board.squares[sq("e8")], c.piece);
    }
}

// 160 rounds of four knight moves give 640 moves, which returns both knights home. The move and
// position histories stop at their maxima, while the board keeps being played.
TEST(CompactPosition, HistoriesAreBounded) {
    std::string line = "position startpos moves";
    for (int i = 0; i < 160; ++i) line += " g1f3 g8f6 f3g1 f6g8";  // 640 moves
    command(line);
    EXPECT_EQ(game_move_count, GAME_MOVES_MAX);
    EXPECT_EQ(position_history_count, POSITION_HISTORY_MAX);
    EXPECT_EQ(board.squares[sq("g1")], KNIGHT);  // every move was still played
    EXPECT_EQ(board.squares[sq("g8")], -KNIGHT);
}

// The 1000-character placement is cut, so the side word never reaches the parser. That leaves an
// empty board and Black to move, and no move is recorded.
TEST(CompactPosition, OverlongFenIsCut) {
    std::string fen(1000, '8');
    command("position fen " + fen + " w KQkq - 0 1 moves e2e4");
    EXPECT_EQ(game_move_count, -1);
    for (int s = 0; s < 128; ++s)
        if (on_board(s)) {
            EXPECT_EQ(board.squares[s], 0);
        }
    EXPECT_EQ(board.white_to_move, 0);  // the cut text has no side word
}

TEST(CompactSetOption, OwnBook) {
    struct Case {
        const char* line;
        int expected;
    };
    // own_book is global, so each case depends on the one before it, and the last line restores 1
    // for later tests.
    own_book = 1;
    const Case cases[] = {
        {"setoption name OwnBook value false", 0},
        {"setoption name OwnBook value 1", 1},
        {"setoption name OwnBook value no", 0},
        {"setoption name OwnBook", 0},              // no value: unchanged
        {"setoption name OwnBook value true", 1},
        {"setoption name ownbook value false", 1},  // names are case-sensitive here
        {"setoption name Own Book value false", 1},
        {"setoption value false name OwnBook", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        command(c.line);
        EXPECT_EQ(own_book, c.expected);
    }
    own_book = 1;
}

TEST(CompactCommands, QuitEndsTheLoopAndOthersAreIgnored) {
    EXPECT_TRUE(command("   "));
    EXPECT_TRUE(command("stop"));
    EXPECT_TRUE(command("goo depth 1"));
    EXPECT_TRUE(command("xyzzy"));
    EXPECT_FALSE(command("quit"));
    // Surrounding spaces, a tab and a CR-LF ending do not stop "quit" from being recognised.
    EXPECT_FALSE(command("\tquit \r\n"));
}
