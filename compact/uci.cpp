/*
 * Reads commands from standard input line by line, splits each line in place into words, and
 * dispatches on the first word. position rebuilds the board along with the game's move-key and
 * position-hash histories. go asks the opening tree first when the option is on and the game was
 * followed from the start position. Otherwise it runs iterative deepening with search_root,
 * printing an info line after each completed depth and the best move at the end. Each reply is
 * flushed.
 */
#include "uci.h"

#include <cstdio>
#include <cstring>

#include "board.h"
#include "clock.h"
#include "game_history.h"
#include "movegen.h"
#include "opening_tree.h"
#include "search.h"
#include "time_budget.h"

namespace compact {

int32_t own_book = 1;

namespace {

constexpr int LINE_SIZE = 8192;
constexpr int MAX_WORDS = LINE_SIZE / 2 + 1;  // a word takes at least one character and one separator
constexpr int FEN_TEXT_MAX = 255;
constexpr int FEN_WORDS = 6;
constexpr int OPTION_NAME_MAX = 63;

char line_buffer[LINE_SIZE];
char* words[MAX_WORDS];

inline bool is_separator(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

void reset_game() {
    set_fen(START_FEN);
    clear_game_history();
}

void cmd_uci() {
    std::printf("id name Orvandel Calvren Mirel (compact 0x88)\n");
    std::printf("id author the calvren developers\n");
    std::printf("option name OwnBook type check default true\n");
    std::printf("uciok\n");
    std::fflush(stdout);
}

// Only the word after name is kept, so names of several words never match; any value other than
// true or 1 turns the option off, and a missing value leaves it unchanged.
void cmd_setoption(int count) {
    char name[OPTION_NAME_MAX + 1] = "";
    int value = -1;
    for (int i = 1; i < count; ++i) {
        if (std::strcmp(words[i], "name") == 0 && i + 1 < count) {
            std::snprintf(name, sizeof name, "%s", words[++i]);
        } else if (std::strcmp(words[i], "value") == 0 && i + 1 < count) {
            const char* v = words[++i];
            value = (std::strcmp(v, "true") == 0 || std::strcmp(v, "1") == 0) ? 1 : 0;
        }
    }
    if (value >= 0 && std::strcmp(name, "OwnBook") == 0) own_book = value;
}

// A game_move_count of -1 marks a game not followed from the start position: the book is not
// probed and moves are not recorded as keys. Position hashes are recorded either way; a bare
// position leaves the board unchanged.
void cmd_position(int count) {
    game_move_count = 0;
    position_history_count = 0;
    int i = 1;
    if (i >= count) {
        game_move_count = -1;
        return;
    }
    if (std::strcmp(words[i], "startpos") == 0) {
        set_fen(START_FEN);
        ++i;
    } else if (std::strcmp(words[i], "fen") == 0) {
        ++i;
        // At most six words, cut at 255 characters: longer text is no FEN anyway.
        char fen[FEN_TEXT_MAX + 1];
        int len = 0;
        for (int taken = 0; taken < FEN_WORDS && i < count && std::strcmp(words[i], "moves") != 0; ++taken, ++i) {
            for (const char* c = words[i]; *c != '\0' && len < FEN_TEXT_MAX; ++c) fen[len++] = *c;
            if (len < FEN_TEXT_MAX) fen[len++] = ' ';
        }
        fen[len] = '\0';
        set_fen(fen);
        game_move_count = -1;
    } else {
        game_move_count = -1;
    }
    if (i >= count || std::strcmp(words[i], "moves") != 0) return;
    // The record flag is 0 after a FEN, so only startpos games fill game_moves.
    for (++i; i < count; ++i) apply_uci_move(words[i], game_move_count >= 0 ? 1 : 0);
}

// Scores within 1000 of MATE_SCORE are reported as mates. A win s gives (MATE_SCORE + 1 - s) / 2
// moves, so 29999 (mate at ply 1) gives 1; a loss gives a negative count, so -29998 (mated at ply
// 2) gives -1.
void print_info_line(int depth, int32_t score, bool no_legal_move, int32_t elapsed, long nps, const char* pv) {
    char score_text[24];
    if (no_legal_move) {
        // Nothing to play: a mated side reports mate 0, a stalemate a draw (never "mate 1000").
        std::snprintf(score_text, sizeof score_text, "%s", side_to_move_in_check() ? "mate 0" : "cp 0");
    } else if (score > MATE_SCORE - 1000) {
        std::snprintf(score_text, sizeof score_text, "mate %d", (MATE_SCORE + 1 - score) / 2);
    } else if (score < -(MATE_SCORE - 1000)) {
        std::snprintf(score_text, sizeof score_text, "mate %d", (-MATE_SCORE - 1 - score) / 2);
    } else {
        std::snprintf(score_text, sizeof score_text, "cp %d", score);
    }
    std::printf("info depth %d score %s nodes %lu time %ld nps %ld pv %s\n", depth, score_text,
                static_cast<unsigned long>(nodes), static_cast<long>(elapsed), nps, pv);
    std::fflush(stdout);
}

void cmd_go(int count) {
    const GoLimits limits = parse_go(words, count, 1);
    const SearchPlan plan = plan_search(limits, board.white_to_move != 0);
    // Holds a UCI move of up to five characters plus its terminator.
    char text[8];

    if (own_book != 0 && game_move_count >= 0) {
        Move book_move;
        if (probe_book(&book_move)) {
            move_to_uci(&book_move, text);
            std::printf("info depth 0 score cp 0 nodes 0 time 0 pv %s (book)\n", text);
            std::printf("bestmove %s\n", text);
            std::fflush(stdout);
            return;
        }
    }

    pv_on = 1;
    stop = 0;
    const int32_t t0 = clock_ms();
    deadline = 0;
    // Clock values are 32-bit, so a deadline beyond INT32_MAX is clamped.
    if (plan.budget_ms > 0) {
        const int64_t end = static_cast<int64_t>(t0) + plan.budget_ms;
        deadline = end > INT32_MAX ? INT32_MAX : static_cast<int32_t>(end);
    }
    nodes = 0;
    qnodes = 0;
    capnodes = 0;
    maxply = 0;
    Move best{};
    // Worked out before the search, since has_legal_move overwrites move_list; it only affects the
    // reported score.
    const bool no_legal_move = !has_legal_move();

    // Room for PV_MAX moves of up to 5 characters and a blank each.
    char pv_text[PV_MAX * 6 + 1];
    // Each depth clears killers, null marks and PV lengths on every ply and searches from scratch;
    // only root_best and the score carry results out.
    for (int d = 1; d <= plan.depth_limit; ++d) {
        root_depth = d;
        for (PlyState& s : ply_state) {
            s.killer1 = 0;
            s.killer2 = 0;
            s.null_done = 0;
            s.pv_len = 0;
        }
        const int32_t score = search_root(d);
        // A stopped depth is incomplete, so its move is kept only when depth 1 itself was
        // interrupted.
        if (stop) {
            if (d == 1) best = root_best;
            break;
        }
        best = root_best;
        const int32_t elapsed = clock_ms() - t0;
        long nps = 0;
        if (elapsed > 0) {
            // Both operands are whole numbers held exactly in a double (the product stays below
            // 2^53), so the one rounded step is the division, and its truncation is the exact
            // whole-number quotient in any IEEE double arithmetic.
            const double rate = static_cast<double>(nodes) * 1000.0 / static_cast<double>(elapsed);
            nps = rate < 2147483647.0 ? static_cast<long>(rate) : 2147483647L;  // fits a 32-bit long too
        }
        int len = 0;
        // The printed line is capped at the iteration depth even when extensions made it longer.
        const int pv_moves = ply_state[0].pv_len < d ? ply_state[0].pv_len : d;
        pv_text[0] = '\0';
        for (int k = 0; k < pv_moves; ++k) {
            if (k > 0) pv_text[len++] = ' ';
            move_to_uci(&ply_state[0].pv[k], pv_text + len);
            len += static_cast<int>(std::strlen(pv_text + len));
        }
        print_info_line(d, score, no_legal_move, elapsed > 0 ? elapsed : 0, nps, pv_text);
        // A new depth starts only while the elapsed time is below the soft limit, 60% of the
        // budget; the deadline still stops a depth already running.
        if (plan.budget_ms > 0 && clock_ms() - t0 >= plan.soft_limit_ms) break;
    }

    pv_on = 0;
    deadline = 0;
    move_to_uci(&best, text);
    std::printf("bestmove %s\n", text);
    std::fflush(stdout);
}

}  // namespace

// Splits in place: each separator after a word becomes a terminator and out points into line, so
// the words last only as long as the buffer. Words beyond max_words are ignored.
int split_words(char* line, char** out, int max_words) {
    int count = 0;
    char* p = line;
    while (*p != '\0' && count < max_words) {
        while (is_separator(*p)) ++p;
        if (*p == '\0') break;
        out[count++] = p;
        while (*p != '\0' && !is_separator(*p)) ++p;
        if (*p != '\0') *p++ = '\0';
    }
    return count;
}

// Squares use 0x88 numbering, file + 16 * rank, so e2e4 gives from = 4 + 16 = 20 and to = 4 + 48 =
// 52. A fifth character selects the promotion piece, with unknown letters meaning queen. A word
// without one matches only non-promotion moves, and an unmatched word leaves the board unchanged.
void apply_uci_move(const char* text, int32_t record) {
    // A move word needs four characters; shorter words name no move.
    if (std::strlen(text) < 4) return;
    int promo = 0;
    if (text[4] != '\0') {
        switch (text[4]) {
            case 'b': promo = BISHOP; break;
            case 'n': promo = KNIGHT; break;
            case 'r': promo = ROOK; break;
            default: promo = QUEEN; break;
        }
    }
    const int from = (text[0] - 'a') + 16 * (text[1] - '1');
    const int to = (text[2] - 'a') + 16 * (text[3] - '1');

    const int n = generate_moves();
    for (int i = 0; i < n; ++i) {
        const Move& m = move_list[i];
        if (m.from != from || m.to != to) continue;
        if (promo == 0 ? m.flag == FLAG_PROMOTION : (m.flag != FLAG_PROMOTION || m.promo != promo)) continue;
        Undo undo;
        make_move(&m, &undo);
        if (record && game_move_count >= 0 && game_move_count < GAME_MOVES_MAX)
            game_moves[game_move_count++] = move_key(m);
        // Appending the hash after each applied move lets search_root score a return to a played
        // position as a draw.
        if (position_history_count < POSITION_HISTORY_MAX) position_history[position_history_count++] = position_hash();
        return;
    }
}

// Unknown commands are ignored; only quit returns false, which ends uci_loop.
bool handle_command(char* line) {
    const int count = split_words(line, words, MAX_WORDS);
    if (count == 0) return true;
    const char* cmd = words[0];
    if (std::strcmp(cmd, "uci") == 0) {
        cmd_uci();
    } else if (std::strcmp(cmd, "isready") == 0) {
        std::printf("readyok\n");
        std::fflush(stdout);
    } else if (std::strcmp(cmd, "setoption") == 0) {
        cmd_setoption(count);
    } else if (std::strcmp(cmd, "ucinewgame") == 0) {
        // book_rng is reset so that the next book choice starts again from RNG_SEED.
        reset_game();
        book_rng = 0;
    } else if (std::strcmp(cmd, "position") == 0) {
        cmd_position(count);
    } else if (std::strcmp(cmd, "go") == 0) {
        cmd_go(count);
    } else if (std::strcmp(cmd, "quit") == 0) {
        return false;
    }
    return true;
}

// A line longer than the buffer arrives from fgets in pieces, and each piece is handled as a
// command of its own.
void uci_loop() {
    reset_game();
    while (std::fgets(line_buffer, sizeof line_buffer, stdin) != nullptr) {
        if (!handle_command(line_buffer)) break;
    }
}

}  // namespace compact
