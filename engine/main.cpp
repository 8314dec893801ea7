// brelvin's entry point: build the global tables, then run one mode chosen by the first argument.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

#include "modes.h"
#include "position.h"
#include "tables.h"

namespace {

// Joins argv[first..] with single blanks; the start position when there are none.
std::string join_fen(int argc, char** argv, int first) {
    if (argc <= first) return START_FEN;
    std::string fen = argv[first];
    for (int i = first + 1; i < argc; ++i) {
        fen += ' ';
        fen += argv[i];
    }
    return fen;
}

int dispatch(int argc, char** argv) {
    if (argc < 2) {
        run_uci();
        return 0;
    }
    const std::string mode = argv[1];
    if (mode == "perft") {
        if (argc == 2) return run_perft_suite();
        run_perft_divide(std::atoi(argv[2]), join_fen(argc, argv, 3));
        return 0;
    }
    if (mode == "bench") return run_bench_command(argc, argv);
    if (mode == "evalbench") {
        run_evalbench(std::vector<std::string>(argv + 2, argv + argc));
        return 0;
    }
    if (mode == "evalbatch") {
        run_evalbatch();
        return 0;
    }
    if (mode == "eval") {
        print_eval(join_fen(argc, argv, 2));
        return 0;
    }
    run_uci();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    init_tables();  // also makes the "pesto" piece-square set live
    try {
        return dispatch(argc, argv);
    } catch (const std::exception& e) {
        // A malformed FEN on the command line, or memory exhausted inside a tool.
        std::fflush(stdout);
        std::fprintf(stderr, "%s\n", e.what());
        return 2;
    }
}
