// Helpers shared by calvren's unit tests: position set-up and move lookup by text.
#pragma once
#include <string>
#include <vector>

#include "board.h"
#include "movegen.h"

namespace compact_test {

inline std::string uci(const compact::Move& m) {
    char text[8];
    compact::move_to_uci(&m, text);
    return text;
}

// Generated moves in generation order, as coordinate text.
inline std::vector<std::string> generated_texts() {
    const int n = compact::generate_moves();
    std::vector<std::string> out;
    for (int i = 0; i < n; ++i) out.push_back(uci(compact::move_list[i]));
    return out;
}

// The generated move with that text; fails the calling test (empty move) when absent.
inline compact::Move find_move(const std::string& text) {
    const int n = compact::generate_moves();
    for (int i = 0; i < n; ++i)
        if (uci(compact::move_list[i]) == text) return compact::move_list[i];
    return compact::Move{};
}

inline int sq(const char* name) { return (name[1] - '1') * 16 + (name[0] - 'a'); }

}  // namespace compact_test
