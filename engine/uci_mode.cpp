// Placeholder until the UCI mode lands.
#include <cstdio>
#include <cstdlib>
#include "modes.h"
void run_uci() { std::fprintf(stderr, "uci: not available\n"); std::exit(2); }
