// brelvin's clock in the fuzz targets, in place of engine/clock.cpp: this object is linked
// into every target that links brelvin, ahead of the engine library, so the linker never
// takes the real clock from that archive. Every reading moves it on by one millisecond, so
// a time limit ends a search after a fixed number of nodes (the search reads the clock once
// per 1024 nodes) and the reports of a depth do not depend on how fast the machine is.
#include <atomic>
#include <cstdint>

#include "engine/searcher.h"

namespace {
std::atomic<int64_t> readings{0};  // the search thread and the harness may both read it
}  // namespace

int64_t now_ms() { return readings.fetch_add(1, std::memory_order_relaxed) + 1; }
