// Placeholder until the bench lands.
#include <cstdio>
#include <cstdlib>
#include "modes.h"
int run_bench_command(int, char**) { std::fprintf(stderr, "bench: not available\n"); std::exit(2); }
void run_bench(int32_t) { std::fprintf(stderr, "bench: not available\n"); std::exit(2); }
