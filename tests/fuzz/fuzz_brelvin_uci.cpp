// brelvin's UCI command loop, driven in process with arbitrary command sequences.
//
// The input is the text a controlling program would send. An engine in its starting
// state (with the built-in book and a 1 MB table) reads it through Engine::uci_loop from a stream; what it prints is
// captured from standard output. The harness changes the command sequence in two ways
// only: a "setoption" line that names Hash with a size above 16 MB is dropped (a search
// table of gigabytes is a legal request but no use to a fuzzer), and while a search may
// still be running, a "stop" line is put before the next "go", so the harness can note
// the position the new search starts from ("go" itself would stop the old search too).
// Checked, once the loop has ended:
//   - exactly one "bestmove" per "go" read, each a legal move of the position that
//     search started from ("0000" exactly when there is none), a "ponder" move legal
//     after it, and every principal variation in an "info depth" line legal from there;
//   - one "readyok" per "isready", one "uciok" and 33 option lines per "uci", at most one
//     board printout per "d" (one sent during a search may be dropped by the end of input);
//   - every output line whole and of a known form (no line broken into another).
#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <streambuf>
#include <string>
#include <thread>
#include <vector>

#include "brelvin_checks.h"
#include "core/eval_types.h"
#include "core/pawn_cache.h"
#include "core/position.h"
#include "core/pst.h"
#include "engine/book_probe.h"
#include "engine/engine.h"
#include "engine/opening_book.h"
#include "fuzz_support.h"

namespace {

using fuzz::built_in_book;
using fuzz::fail;
using fuzz::starts_with;

constexpr int MAX_HASH_MB = 16;

struct GoStart {
    std::string fen;
    std::vector<std::string> legal;  // sorted texts
};

// One engine for every input: building one clears a table of 16 MB, which would cost
// more than most inputs. Before each input it is put back into the state of a fresh
// engine whose controlling program has set Hash to 1 MB (the smallest table).
Engine* the_engine() {
    static Engine* engine = [] {
        auto* e = new Engine;
        e->book.entries = built_in_book().entries;
        e->book.name = built_in_book().name;
        e->book_source = e->book.name;
        return e;
    }();
    return engine;
}

void reset(Engine& e) {
    eval_flags = EvalFlags{};
    select_pst_tables(true);
    clear_pawn_cache();
    // A fresh searcher, keeping the table's memory when its size is already right.
    TranspositionTable table = std::move(e.searcher.tt);
    e.searcher = Searcher{};
    e.searcher.tt = std::move(table);
    if (e.searcher.tt.count == hash_entries_for_mb(1))
        e.searcher.tt.clear();
    else
        e.searcher.tt.resize(hash_entries_for_mb(1));
    e.pos.set_startpos();
    e.book_rng = BOOK_RNG_SEED;
    e.stop_requested.store(false);
    e.move_overhead_ms = 30;
    e.own_book = true;
    e.book_max_ply = 30;
}

fuzz::Capture& output() {
    static fuzz::Capture capture(1);
    return capture;
}

// Hash sizes above the limit are dropped; everything else goes to the engine as sent.
bool keep_line(const std::string& line) {
    if (fuzz::first_word(line) != "setoption") return true;
    std::string lower;
    for (char c : line) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower.find("hash") == std::string::npos) return true;
    for (size_t i = 0; i < line.size();) {
        if (!std::isdigit(static_cast<unsigned char>(line[i]))) {
            ++i;
            continue;
        }
        size_t j = i;
        while (j < line.size() && line[j] == '0') ++j;
        size_t k = j;
        while (k < line.size() && std::isdigit(static_cast<unsigned char>(line[k]))) ++k;
        if (k - j > 2 || (k > j && std::stoi(line.substr(j, k - j)) > MAX_HASH_MB)) return false;
        i = k;
    }
    return true;
}

size_t count_complete(const std::string& text, std::string_view prefix) {
    size_t n = 0;
    size_t start = 0;
    for (size_t nl; (nl = text.find('\n', start)) != std::string::npos; start = nl + 1)
        if (std::string_view(text).substr(start, nl - start).substr(0, prefix.size()) == prefix) ++n;
    return n;
}

// Hands the engine its input one line at a time and notes the start of every search.
class CommandFeed : public std::streambuf {
public:
    CommandFeed(Engine& engine, std::vector<std::string> lines) : engine_(engine), lines_(std::move(lines)) {}

    std::vector<GoStart> go_starts;
    size_t isready = 0, uci = 0, d = 0;

protected:
    int_type underflow() override {
        if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
        if (next_ >= lines_.size()) return traits_type::eof();
        const std::string& line = lines_[next_];
        const std::string word = fuzz::first_word(line);
        if (word == "go") {
            if (count_complete(output().text(), "bestmove ") < go_starts.size() && !stop_sent_) {
                stop_sent_ = true;
                deliver("stop\n");
                return traits_type::to_int_type(*gptr());
            }
            wait_for_bestmoves();
            GoStart start;
            start.fen = engine_.pos.to_fen();
            start.legal = fuzz::legal_move_texts(engine_.pos);
            go_starts.push_back(std::move(start));
        }
        stop_sent_ = false;
        if (word == "isready") ++isready;
        if (word == "uci") ++uci;
        if (word == "d") ++d;
        ++next_;
        deliver(line + (next_ < lines_.size() || had_newline_at_end ? "\n" : ""));
        return traits_type::to_int_type(*gptr());
    }

public:
    bool had_newline_at_end = true;

private:
    void deliver(std::string text) {
        current_ = std::move(text);
        setg(current_.data(), current_.data(), current_.data() + current_.size());
    }

    // Every search started so far has sent its "bestmove": none touches the position now.
    void wait_for_bestmoves() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (count_complete(output().text(), "bestmove ") < go_starts.size()) {
            if (std::chrono::steady_clock::now() > deadline) fail("a stopped search sent no bestmove in 20 s");
            std::this_thread::sleep_for(std::chrono::microseconds(50));
        }
    }

    Engine& engine_;
    std::vector<std::string> lines_;
    size_t next_ = 0;
    bool stop_sent_ = false;
    std::string current_;
};

bool is_board_row(const std::string& line) {
    if (line.size() != 19 || line[0] < '1' || line[0] > '8' || line[1] != ' ' || line[2] != ' ') return false;
    for (int f = 0; f < 8; ++f)
        if (std::strchr(".PNBRQKpnbrqk", line[3 + 2 * f]) == nullptr || line[4 + 2 * f] != ' ') return false;
    return true;
}

bool is_fen(const std::string& line) {
    static Position pos;
    try {
        pos.set_fen(line);
    } catch (const std::exception&) {
        return false;
    }
    return pos.to_fen() == line;
}

std::vector<std::string> words_after(const std::string& line, const std::string& marker) {
    const size_t at = line.find(marker);
    if (at == std::string::npos) return {};
    return fuzz::split_words(line.substr(at + marker.size()));
}

void check_output(const std::string& out, const CommandFeed& feed, const std::string& input) {
    const auto ctx = [&](const std::string& what) { return what + "\n--- input ---\n" + input + "\n--- output ---\n" + out; };
    FUZZ_CHECK(out.empty() || out.back() == '\n', "output does not end with a whole line", ctx(""));
    size_t bestmoves = 0, readyok = 0, uciok = 0, options = 0, books = 0;
    for (const std::string& line : fuzz::split_lines(out)) {
        if (starts_with(line, "bestmove ")) {
            FUZZ_CHECK(bestmoves < feed.go_starts.size(), "bestmove without a go", ctx(line));
            const GoStart& start = feed.go_starts[bestmoves++];
            const std::vector<std::string> w = fuzz::split_words(line);
            FUZZ_CHECK(w.size() == 2 || (w.size() == 4 && w[2] == "ponder"), "malformed bestmove line", ctx(line));
            if (w[1] == "0000") {
                FUZZ_CHECK(start.legal.empty(), "bestmove 0000 although there are legal moves", ctx(start.fen));
            } else {
                std::vector<std::string> moves{w[1]};
                if (w.size() == 4) moves.push_back(w[3]);
                const std::string why = fuzz::check_legal_line(start.fen, moves);
                FUZZ_CHECK(why.empty(), "bestmove or ponder move is not legal", ctx(line + " from " + start.fen + ": " + why));
            }
        } else if (starts_with(line, "info string ")) {
        } else if (starts_with(line, "info depth ")) {
            FUZZ_CHECK(bestmoves < feed.go_starts.size(), "info line outside a search", ctx(line));
            FUZZ_CHECK(line.find(" score cp ") != std::string::npos || line.find(" score mate ") != std::string::npos,
                  "info line without a score", ctx(line));
            FUZZ_CHECK(line.find(" pv") != std::string::npos, "info line without pv", ctx(line));
            const std::string why = fuzz::check_legal_line(feed.go_starts[bestmoves].fen, words_after(line, " pv"));
            FUZZ_CHECK(why.empty(), "principal variation is not a legal line",
                  ctx(line + " from " + feed.go_starts[bestmoves].fen + ": " + why));
        } else if (line == "readyok") {
            ++readyok;
        } else if (line == "uciok") {
            ++uciok;
        } else if (starts_with(line, "option name ")) {
            ++options;
        } else if (starts_with(line, "id name ") || starts_with(line, "id author ")) {
        } else if (starts_with(line, "book: ")) {
            ++books;
        } else if (!(line.empty() || is_board_row(line) || line == "   a b c d e f g h" || is_fen(line))) {
            fail("unexpected output line", ctx("[" + line + "]"));
        }
    }
    FUZZ_CHECK(bestmoves == feed.go_starts.size(), "not one bestmove per go",
          ctx(std::to_string(feed.go_starts.size()) + " go, " + std::to_string(bestmoves) + " bestmove"));
    FUZZ_CHECK(readyok == feed.isready, "not one readyok per isready", ctx(""));
    FUZZ_CHECK(uciok == feed.uci && options == 33 * feed.uci, "not one uci reply per uci", ctx(""));
    // A "d" sent during a search waits for its end and is dropped by "quit" or the end of
    // input; otherwise each is answered.
    FUZZ_CHECK(books <= feed.d, "more board printouts than d commands", ctx(""));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::init_brelvin();
    (void)built_in_book();
    (void)output();
    (void)the_engine();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> lines;
    for (std::string& line : fuzz::split_lines(input))
        if (keep_line(line)) lines.push_back(std::move(line));

    Engine* engine = the_engine();
    reset(*engine);
    CommandFeed feed(*engine, lines);
    feed.had_newline_at_end = !input.empty() && input.back() == '\n';
    std::istream in(&feed);
    output().begin();
    engine->uci_loop(in);
    const std::string out = output().text();
    output().end();
    check_output(out, feed, input);
    return 0;
}
