// calvren's clock in the fuzz targets, in place of compact/clock.cpp. Every reading moves
// it on by one millisecond, so a time limit becomes a count of readings: a search reads
// the clock once per 1024 nodes while a deadline is set, and so ends after the same
// number of nodes on every run and every machine.
#include <cstdint>

#include "calvren_checks.h"
#include "compact/clock.h"
#include "compact/search.h"

namespace {
constexpr int32_t SEARCH_CAP_READINGS = 16;
int32_t now = 0;
}  // namespace

namespace compact {

int32_t clock_ms() { return ++now; }

}  // namespace compact

namespace fuzz {

void restart_calvren_clock() { now = 0; }

void cap_calvren_search() { compact::deadline = compact::clock_ms() + SEARCH_CAP_READINGS; }

}  // namespace fuzz
