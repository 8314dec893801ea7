#pragma once
// The one writer of UCI replies: both the command thread and the search thread
// call it, and every line leaves whole (text, newline and flush under one lock).
#include <string_view>

void send_line(std::string_view text);
