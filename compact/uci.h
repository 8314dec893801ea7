// The compact engine's UCI front end; runs on the program's only thread.
#pragma once
#include <cstdint>

namespace compact {

extern int32_t own_book;  // the OwnBook option

// Reads commands from standard input until "quit" or the end of input.
void uci_loop();

// Plays the generated move that the coordinate text names (no legality test) and
// records it; a text that matches no generated move is ignored.
void apply_uci_move(const char* text, int32_t record);

// Splits line in place at blanks, tabs, CR and LF; returns the number of words stored.
int split_words(char* line, char** words, int max_words);

// Handles one command line; returns false on "quit".
bool handle_command(char* line);

}  // namespace compact
