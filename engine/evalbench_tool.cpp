// Placeholder until the evaluation benchmark lands.
#include <cstdio>
#include <cstdlib>
#include "modes.h"
void run_evalbench(const std::vector<std::string>&) { std::fprintf(stderr, "evalbench: not available\n"); std::exit(2); }
