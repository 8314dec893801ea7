// The command loop driven from a text stream: what "ucinewgame" resets and keeps,
// and how lines are read.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "engine.h"
#include "protocol_test_util.h"

namespace {

TEST(CommandLoop, NewGameClearsTablesAndPositionButKeepsSettings) {
    ensure_tables();
    auto engine = std::make_unique<Engine>();
    std::istringstream first(
        "setoption name MultiPV value 3\n"
        "setoption name Move Overhead value 0\n"
        "setoption name OwnBook value false\n"
        "position startpos moves e2e4 e7e5\n");
    engine->uci_loop(first);
    TTEntry& e = engine->searcher.tt.slot(0x99);
    e.key = 0x99;
    e.bound = BOUND_EXACT;
    engine->searcher.history[WHITE][12][28] = 77;
    engine->searcher.killers[3][0] = encode_move(12, 28);
    const uint64_t rng = engine->book_rng;

    std::istringstream second("ucinewgame\nquit\nposition startpos moves d2d4\n");
    engine->uci_loop(second);
    EXPECT_EQ(engine->pos.to_fen(), START_FEN);  // and the line after "quit" was not read
    EXPECT_EQ(engine->searcher.tt.probe(0x99), nullptr);
    EXPECT_EQ(engine->searcher.history[WHITE][12][28], 0);
    EXPECT_EQ(engine->searcher.killers[3][0], MOVE_NONE);
    EXPECT_EQ(engine->searcher.tt.count, 1ull << 20);
    EXPECT_EQ(engine->searcher.multi_pv, 3);
    EXPECT_EQ(engine->move_overhead_ms, 0);
    EXPECT_FALSE(engine->own_book);
    EXPECT_EQ(engine->book_rng, rng);
    EXPECT_FALSE(engine->search_thread.joinable());
    EXPECT_FALSE(engine->stop_requested.load());
}

TEST(CommandLoop, OptionsSetDuringASearchWaitForItsEndAndQuitDropsThem) {
    ensure_tables();
    // The infinite searches never end on their own, so each "setoption" below is
    // certain to arrive while one runs.
    auto engine = std::make_unique<Engine>();
    std::istringstream joined(
        "go infinite\n"
        "setoption name Hash value 1\n"
        "setoption name MultiPV value 4\n"
        "go depth 1\n");  // joins the first search, which applies both on its way out
    engine->uci_loop(joined);
    EXPECT_EQ(engine->searcher.tt.count, 1ull << 16);
    EXPECT_EQ(engine->searcher.multi_pv, 4);

    std::istringstream quit("go infinite\nsetoption name Hash value 64\nsetoption name MultiPV value 2\nquit\n");
    engine->uci_loop(quit);
    std::istringstream end_of_input("go infinite\nsetoption name Move Overhead value 7\n");
    engine->uci_loop(end_of_input);
    EXPECT_EQ(engine->searcher.tt.count, 1ull << 16);
    EXPECT_EQ(engine->searcher.multi_pv, 4);
    EXPECT_EQ(engine->move_overhead_ms, 30);
    EXPECT_FALSE(engine->search_thread.joinable());

    // With no search running the same lines take effect at once.
    std::istringstream idle("setoption name MultiPV value 2\nquit\n");
    engine->uci_loop(idle);
    EXPECT_EQ(engine->searcher.multi_pv, 2);
}

TEST(CommandLoop, StopWithoutSearchIsClearedByTheNextJoiningCommand) {
    ensure_tables();
    auto engine = std::make_unique<Engine>();
    std::istringstream words("stop\n");
    engine->uci_loop(words);  // the end of input stops and clears
    EXPECT_FALSE(engine->stop_requested.load());
}

TEST(ReadCommandLine, SplitsLinesAndDropsOverlongOnes) {
    std::string input = "uci\r\n\nlast without newline";
    std::istringstream in(input);
    std::string line;
    ASSERT_TRUE(read_command_line(in, line));
    EXPECT_EQ(line, "uci\r");
    ASSERT_TRUE(read_command_line(in, line));
    EXPECT_EQ(line, "");
    ASSERT_TRUE(read_command_line(in, line));
    EXPECT_EQ(line, "last without newline");
    EXPECT_FALSE(read_command_line(in, line));

    std::istringstream huge(std::string(MAX_COMMAND_LINE + 10, 'x') + "\nisready\n");
    ASSERT_TRUE(read_command_line(huge, line));
    EXPECT_EQ(line, "");  // ignored as a whole
    ASSERT_TRUE(read_command_line(huge, line));
    EXPECT_EQ(line, "isready");

    std::istringstream exact(std::string(MAX_COMMAND_LINE, 'y') + "\n");
    ASSERT_TRUE(read_command_line(exact, line));
    EXPECT_EQ(line.size(), MAX_COMMAND_LINE);
}

}  // namespace
