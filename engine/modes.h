#pragma once
// The modes that brelvin's entry point can run. Each tool prints its results to
// standard output and returns; the UCI mode runs until "quit" or end of input.
#include <cstdint>
#include <string>
#include <vector>

int run_perft_suite();                                   // 0 when every case passed, else 1
void run_perft_divide(int depth, const std::string& fen);
int run_bench_command(int argc, char** argv);            // reads depth and "learned", then runs the bench
void run_bench(int32_t depth);
void run_evalbench(const std::vector<std::string>& words);
void run_evalbatch();
void print_eval(const std::string& fen);
void run_uci();
