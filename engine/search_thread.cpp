// Body of the search thread: book move, else a mate in one found by direct testing,
// else iterative deepening; in every case exactly one "bestmove" line.
#include <exception>
#include <string>

#include "book_probe.h"
#include "engine.h"
#include "movegen.h"

Move first_legal_move(const Position& pos) {
    ScoredMove list[MAX_MOVES];
    const ScoredMove* end = generate_moves(pos, list);
    for (const ScoredMove* it = list; it != end; ++it)
        if (pos.is_legal(it->move)) return it->move;
    return MOVE_NONE;
}

Move find_mate_in_one(Position& pos) {
    ScoredMove list[MAX_MOVES];
    ScoredMove replies[MAX_MOVES];
    const ScoredMove* end = generate_moves(pos, list);
    for (const ScoredMove* it = list; it != end; ++it) {
        const Move m = it->move;
        if (!pos.is_legal(m)) continue;
        pos.make_move(m);
        bool has_reply = false;
        const ScoredMove* reply_end = generate_moves(pos, replies);
        for (const ScoredMove* r = replies; r != reply_end && !has_reply; ++r)
            has_reply = pos.is_legal(r->move);
        const bool mates = !has_reply && pos.st->checkers != 0;
        pos.unmake_move(m);
        if (mates) return m;
    }
    return MOVE_NONE;
}

void Engine::go_worker(SearchLimits limits, bool no_book) {
    std::string reply;  // the "bestmove" line, sent last

    if (own_book && !no_book && !book.entries.empty() && pos.game_ply < book_max_ply) {
        if (const auto book_move = probe_book(*this)) {
            send_line("info string book move (weight " + std::to_string(book_move->weight) + ")");
            reply = "bestmove " + move_to_uci(book_move->move);
        }
    }

    if (reply.empty()) {
        const Move mate = find_mate_in_one(pos);
        if (mate != MOVE_NONE) {
            const std::string text = move_to_uci(mate);
            send_line("info depth 1 score mate 1 pv " + text);
            reply = "bestmove " + text;
        }
    }

    if (reply.empty()) {
        SearchResult result;
        const int32_t root_index = pos.state_index;
        try {
            const InfoCallback on_info = print_info_line;
            result = searcher.iterative_deepening(pos, limits, &stop_requested, on_info);
        } catch (const std::exception&) {
            // Out of memory for the search's own lists: answer with a legal move rather
            // than let the exception end the program from this thread.
            result = SearchResult{};
            while (pos.state_index > root_index) {  // take back what the search left made
                const Move m = pos.st->last_move;
                if (m == MOVE_NULL) pos.unmake_null_move();
                else pos.unmake_move(m);
            }
        }
        Move best = result.best_move;
        if (!is_real_move(best)) best = first_legal_move(pos);
        if (best == MOVE_NONE) {
            reply = "bestmove 0000";
        } else {
            reply = "bestmove " + move_to_uci(best);
            if (is_real_move(result.ponder_move))
                reply += " ponder " + move_to_uci(result.ponder_move);
        }
    }

    send_line(reply);
    // "d" and "setoption" that arrived during the search run now, in order, so they
    // are answered without waiting for the next command; then the engine is handed
    // back to the command thread.
    run_queued_commands();
}
