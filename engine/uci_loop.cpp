// The command loop of the UCI mode: reads one line at a time on the main thread and
// answers it, handing "setoption", "position" and "go" to their handlers.
#include <cstdio>
#include <exception>
#include <iostream>
#include <sstream>
#include <string>

#include "engine.h"

namespace {

// The options that "uci" announces, in order, with their fixed default texts.
constexpr const char* OPTION_LINES[] = {
    "option name Hash type spin default 64 min 1 max 4096",
    "option name Move Overhead type spin default 30 min 0 max 5000",
    "option name OwnBook type check default true",
    "option name MultiPV type spin default 1 min 1 max 218",
    "option name PstTables type combo default pesto var pesto var learned",
    "option name EvalDoubledPawns type check default false",
    "option name EvalIsolatedPawns type check default false",
    "option name EvalBackwardPawns type check default false",
    "option name EvalOutposts type check default false",
    "option name EvalRookPlacement type check default false",
    "option name EvalBishopPair type check default false",
    "option name EvalKingPasser type check default false",
    "option name EvalMinorCenter type check default false",
    "option name EvalMobility type check default false",
    "option name EvalKingSafety type check default true",
    "option name EvalKingAttack type check default false",
    "option name EvalKingShelter type check default false",
    "option name EvalNoDevelopment type check default false",
    "option name EvalTrapped type check default false",
    "option name EvalPawnStruct2 type check default true",
    "option name EvalPassers2 type check default true",
    "option name EvalRookQueen type check default true",
    "option name EvalDrawMul type check default true",
    "option name EvalFruit type check default true",
    "option name PruneOnFullEval type check default false",
    "option name PruneRFP type check default true",
    "option name PruneRazor type check default true",
    "option name PruneNull type check default true",
    "option name PruneFutility type check default true",
    "option name PruneLMR type check default true",
    "option name PruneLMP type check default true",
    "option name PruneIIR type check default true",
    "option name EvalAllExtras type check default false",
};
// The count pins the table: adding or removing an option line without changing 33 fails the build,
// so every change to what "uci" announces is made on purpose.
static_assert(sizeof(OPTION_LINES) / sizeof(OPTION_LINES[0]) == 33);

// Sends the two identity lines, then each option line in table order, and "uciok" last, because
// under UCI "uciok" closes the option list.
void send_uci_reply() {
    send_line("id name Brelvin 1.0 (bitboard)");
    send_line("id author the Brelvin developers");
    for (const char* line : OPTION_LINES) send_line(line);
    send_line("uciok");
}

}  // namespace

// Reads bytes straight from the stream buffer, so the istream's state flags never stop it, and
// leaves the newline out of line. It returns true when any byte was taken, so a blank line gives
// true with an empty string. Only end of input with nothing read gives false. A line longer than
// MAX_COMMAND_LINE comes back empty, not cut short.
bool read_command_line(std::istream& in, std::string& line) {
    line.clear();
    std::streambuf* buf = in.rdbuf();
    // A stream without a buffer has nothing to read, and that counts as end of input.
    if (buf == nullptr) return false;
    bool read_any = false;
    bool too_long = false;
    for (;;) {
        int c;
        try {
            c = buf->sbumpc();
        } catch (...) {
            return false;  // a read error ends the input
        }
        // End of input in the middle of a line still returns what was gathered, because read_any
        // is already true. So "quit" with no final newline is still handled.
        if (c == std::char_traits<char>::eof()) break;
        read_any = true;
        if (c == '\n') break;
        if (too_long) continue;
        // A line of exactly MAX_COMMAND_LINE characters is kept. Only the character after that
        // many stored ones marks the line as too long.
        if (line.size() >= MAX_COMMAND_LINE) {
            too_long = true;  // drop the whole line; the rest is skipped up to its newline
            line.clear();
            continue;
        }
        line.push_back(static_cast<char>(c));
    }
    return read_any;
}

void Engine::uci_loop() { uci_loop(std::cin); }

// Each line goes to handle_line until that returns false for "quit", or until input ends.
void Engine::uci_loop(std::istream& in) {
    std::string line;
    while (read_command_line(in, line)) {
        if (!handle_line(line)) break;
    }
    // "quit" or the end of input: the stopped search's "bestmove" is the last line.
    discard_queued_commands();
    stop_search();
}

// Joins only after search_finished_ is set, so the command thread never blocks here on a search
// that is still running. An unfinished thread stays joinable until a later line.
void Engine::join_finished_search() {
    if (search_thread.joinable() && search_finished_.load()) search_thread.join();
}

// The check and the push happen under the same lock that run_queued_commands holds when it finds
// the queue empty and sets search_finished_. So a line is either queued before that drain ends or
// sees the flag and runs at once, never left behind in the queue. A true result means the line was
// kept for later.
bool Engine::queue_behind_search(const std::string& line) {
    std::lock_guard<std::mutex> lock(hand_over_mutex_);
    if (!search_thread.joinable() || search_finished_.load()) return false;
    queued_commands_.push_back(line);
    return true;
}

void Engine::discard_queued_commands() {
    std::lock_guard<std::mutex> lock(hand_over_mutex_);
    queued_commands_.clear();
}

// Takes one line at a time under the lock and runs it with the lock released, so
// queue_behind_search can still append meanwhile. Lines run in arrival order.
void Engine::run_queued_commands() {
    for (;;) {
        std::string line;
        {
            std::lock_guard<std::mutex> lock(hand_over_mutex_);
            if (queued_commands_.empty()) {
                // From here on the command thread owns the engine again; a command
                // it reads later runs at once instead of being queued.
                search_finished_.store(true);
                return;
            }
            // Swapping moves the text out before pop_front destroys the element.
            line.swap(queued_commands_.front());
            queued_commands_.pop_front();
        }
        std::istringstream words(line);
        std::string command;
        words >> command;
        // A failing queued command is reported, and the lines after it still run.
        try {
            run_board_or_option(command, words);
        } catch (const std::exception& e) {
            send_line(std::string("info string error: ") + e.what());
        }
    }
}

// Only "d" and "setoption" ever reach this function, so every word other than "d" is treated as
// setoption. words must already stand just past the command word.
void Engine::run_board_or_option(const std::string& command, std::istream& words) {
    if (command == "d") print_board();
    else set_option(words);
}

// Reclaims a finished search thread first, so that a new "go" can start another. It returns false
// only for "quit". Unknown commands do nothing and return true.
bool Engine::handle_line(const std::string& line) {
    join_finished_search();

    std::istringstream words(line);
    std::string command;
    // A blank or whitespace-only line has no command word.
    if (!(words >> command)) return true;

    try {
        if (command == "uci") {
            send_uci_reply();
        } else if (command == "isready") {
            send_line("readyok");
        } else if (command == "setoption" || command == "d") {
            // Both touch what a running search reads: they wait for its end.
            if (!queue_behind_search(line)) run_board_or_option(command, words);
        } else if (command == "position") {
            // The search is stopped before the position changes, so it never reads a board that is
            // being rewritten.
            stop_search();
            set_position(words);
        } else if (command == "ucinewgame") {
            stop_search();
            // Clears searcher state only once no search is running.
            searcher.clear();
            pos.set_startpos();
        } else if (command == "go") {
            go(words);
        } else if (command == "stop") {
            // Only raises the flag. It neither waits for nor joins the search here, so the command
            // thread stays free to read.
            stop_requested.exchange(true);
        } else if (command == "quit") {
            return false;
        }
    } catch (const std::exception& e) {
        // A handler that ran out of memory: the command is dropped, the engine goes on.
        send_line(std::string("info string error: ") + e.what());
    }
    return true;
}

// Builds the diagram from rank 8 down to rank 1, files a to h, with '.' for empty squares. The FEN
// follows, and everything goes out in one send_line so no search output lands inside it.
void Engine::print_board() {
    std::string text;
    for (int rank = 7; rank >= 0; --rank) {
        text += static_cast<char>('1' + rank);
        text += "  ";
        for (int file = 0; file < 8; ++file) {
            const Piece p = pos.board[make_square(file, rank)];
            char c = '.';
            if (p != 0) {
                c = PIECE_LETTERS_UPPER[type_of(p)];
                // Shifts an uppercase letter into lowercase for black pieces, for example 'N' to
                // 'n'.
                if (color_of(p) == BLACK) c = static_cast<char>(c - 'A' + 'a');
            }
            text += c;
            text += ' ';
        }
        text += '\n';
    }
    text += "\n   a b c d e f g h\n\n";
    text += pos.to_fen();
    text += '\n';
    send_line(text);

    // The book line reports either no source or the source and its entry count.
    if (book_source.empty()) {
        send_line("book: (none)");
    } else {
        send_line("book: " + book_source + "  (" + std::to_string(book.entries.size()) + " entries)");
    }
}
