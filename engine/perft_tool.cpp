// Placeholder until the perft suite lands.
#include <cstdio>
#include <cstdlib>
#include "modes.h"
int run_perft_suite() { std::fprintf(stderr, "perft: not available\n"); std::exit(2); }
void run_perft_divide(int, const std::string&) { std::fprintf(stderr, "perft: not available\n"); std::exit(2); }
