#pragma once
// Shared set-up for the protocol unit tests: the global tables are built once.
#include <mutex>

#include "tables.h"

inline void ensure_tables() {
    static std::once_flag once;
    std::call_once(once, [] { init_tables(); });
}
