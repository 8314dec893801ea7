// Placeholder until evalbatch and eval land.
#include <cstdio>
#include <cstdlib>
#include "modes.h"
void run_evalbatch() { std::fprintf(stderr, "evalbatch: not available\n"); std::exit(2); }
void print_eval(const std::string&) { std::fprintf(stderr, "eval: not available\n"); std::exit(2); }
