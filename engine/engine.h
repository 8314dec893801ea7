#pragma once
// The engine object behind brelvin's UCI mode: it owns the game position, the
// search state, the opening book and the search thread, and carries out the
// commands that the command loop reads.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <istream>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "opening_book.h"
#include "position.h"
#include "searcher.h"
#include "send_line.h"

// The parameters of one "go" command; every field starts at 0 / false.
struct GoParams {
    int32_t depth = 0;
    int32_t movetime = 0;
    int32_t wtime = 0;
    int32_t btime = 0;
    int32_t winc = 0;
    int32_t binc = 0;
    int32_t movestogo = 0;
    bool no_book = false;  // "infinite" or "ponder"
};

inline constexpr int32_t DEFAULT_MOVES_TO_GO = 30;
inline constexpr int32_t FALLBACK_TIME_MS = 1000;
inline constexpr double MIN_SEARCH_TIME_MS = 5.0;
inline constexpr double TT_ENTRIES_PER_MB = 21845.0;

// Free states a search may still push on top of the position set by "position":
// before a move would eat into them, set_position drops the older game history.
inline constexpr int32_t SEARCH_STATE_RESERVE = 256;
static_assert(SEARCH_STATE_RESERVE > MAX_SEARCH_PLY + 1, "a search must fit in the reserve");
// Game states kept when the history is dropped. A node's repetition scan reaches back
// at most rule50 plies, and a rule50 of FIFTY_MOVE_PLIES already scores a draw before
// any scan, so no search ever reads a state further back than this below its root.
inline constexpr int32_t GAME_HISTORY_KEPT = FIFTY_MOVE_PLIES;
static_assert(GAME_HISTORY_KEPT + SEARCH_STATE_RESERVE < STATE_STACK_SIZE, "room must be left after dropping");

// Piece kind for a lower-case promotion letter, indexed by letter - 'b'.
extern const int32_t uci_promotion_piece[17];

// Turns the "go" parameters into the search's limits (depth, hard time, infinite).
SearchLimits compute_search_limits(const GoParams& params, Color side_to_move,
                                   int32_t move_overhead_ms);

// Parses coordinate move text against the board; MOVE_NONE when malformed.
// Does not test whether the move is possible.
Move move_from_uci(const Position& pos, std::string_view text);

// The first legal move in generation order, MOVE_NONE when there is none.
Move first_legal_move(const Position& pos);

// The first move in generation order that checkmates at once, else MOVE_NONE.
// The position is back in its state when it returns.
Move find_mate_in_one(Position& pos);

// Whether a search may run on a position the FEN reader accepted: one king a side,
// no pawn on a back rank, the side not to move not in check.
bool position_is_playable(const Position& pos);

// Reads one line without its newline; an overlong line comes back empty (ignored).
// False at the end of input or on a read error.
bool read_command_line(std::istream& in, std::string& line);
inline constexpr std::size_t MAX_COMMAND_LINE = 1 << 20;

// The search's InfoCallback: one "info depth ..." line per principal line.
void print_info_line(const SearchInfo& info);

// Score text of an info line: "cp N" or "mate N".
std::string uci_score_text(int32_t score);

// Reads the parameters of a "go" command from its word stream.
GoParams parse_go_params(std::istream& words);

// Number of transposition-table entries for a "Hash" value in megabytes.
uint64_t hash_entries_for_mb(int32_t megabytes);

class Engine {
public:
    Engine();   // start position, table of 2^20 entries, cleared search tables
    ~Engine();  // requires that no search thread is joinable
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    void stop_search();
    void uci_loop(std::istream& in);
    void uci_loop();  // reads standard input
    void set_option(std::istream& words);
    void set_position(std::istream& words);
    void go(std::istream& words);
    void go_worker(SearchLimits limits, bool no_book);
    void print_board();

    Position pos;
    Searcher searcher;
    OpeningBook book;
    uint64_t book_rng = 0x2545F4914F6CDD1DULL;
    std::string book_source;
    std::atomic<bool> stop_requested{false};
    std::thread search_thread;
    int32_t move_overhead_ms = 30;
    bool own_book = true;
    int32_t book_max_ply = 30;

private:
    // Handles one command line; false after "quit".
    bool handle_line(const std::string& line);
    // "setoption" and "d" touch what a running search uses. While a search runs they
    // are queued, and the search thread carries them out, in order, right after its
    // "bestmove" (run_queued_commands). Command thread only.
    bool queue_behind_search(const std::string& line);
    // Search thread, after "bestmove": runs the queue, then hands the engine back.
    void run_queued_commands();
    // "quit" and the end of input: what is still queued is dropped.
    void discard_queued_commands();
    // "d" or "setoption" with the words after the command word.
    void run_board_or_option(const std::string& command, std::istream& words);
    // Joins a search thread that has already handed the engine back.
    void join_finished_search();

    // Guards queued_commands_ and the hand-over: search_finished_ turns true only
    // under it, once the queue is empty.
    std::mutex hand_over_mutex_;
    std::deque<std::string> queued_commands_;
    // A board on which "position fen" tries a FEN before the game position takes it.
    Position spare_;
    // False from the start of a "go" until its thread no longer touches the engine:
    // after "bestmove" and the queued commands. The command thread may use the
    // engine's data whenever there is no thread or this is true.
    std::atomic<bool> search_finished_{true};
};
