// The UCI mode: build the engine, load the book, run the command loop, tear down.
#include <exception>
#include <memory>
#include <string>

#include "engine.h"
#include "modes.h"
#include "opening_book.h"

void run_uci() {
    std::unique_ptr<Engine> engine;
    try {
        engine = std::make_unique<Engine>();
        load_opening_book(engine->book);
        engine->book_source = engine->book.name;
    } catch (const std::exception& e) {
        // Without its tables the engine cannot play; say so where the GUI listens,
        // then let the entry point end the program with an error status.
        send_line(std::string("info string cannot start: ") + e.what());
        throw;
    }
    engine->uci_loop();
}
