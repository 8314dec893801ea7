// calvren: the compact engine's entry point.
#include <cstdio>

#include "diagnostic_modes.h"
#include "uci.h"

int main(int argc, char** argv) {
    // Every reply must reach the controlling program at once.
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    if (!compact::run_diagnostic_mode(argc, argv)) compact::uci_loop();
    return 0;
}
