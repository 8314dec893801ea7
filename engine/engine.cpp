// Set-up and teardown of the engine object, and the one way to end a search.
#include "engine.h"

Engine::Engine() {
    // pos already holds the start position and searcher its start values.
    searcher.tt.resize(uint64_t{1} << 20);
    searcher.clear();
}

Engine::~Engine() {
    // The command loop always joins; this guards against a thread handle being
    // destroyed while joinable, which would end the program.
    if (search_thread.joinable()) {
        discard_queued_commands();
        stop_requested.exchange(true);
        search_thread.join();
    }
}

void Engine::stop_search() {
    if (search_thread.joinable()) {
        stop_requested.exchange(true);
        search_thread.join();  // after "bestmove" and the commands queued behind it
    }
    stop_requested.exchange(false);
}
