// Every UCI reply leaves through here. The lock spans the text, its newline and the
// flush, so a line from the command thread never lands inside one from the search.
#include "send_line.h"

#include <cstdio>
#include <mutex>

namespace {
std::mutex output_mutex;
}

void send_line(std::string_view text) {
    std::lock_guard<std::mutex> lock(output_mutex);
    if (!text.empty()) std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}
