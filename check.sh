#!/usr/bin/env bash
# Builds both engines and runs every test: a Release build, an AddressSanitizer +
# UndefinedBehaviorSanitizer build, and the two-thread protocol tests under ThreadSanitizer.
set -euo pipefail
cd "$(dirname "$0")"
jobs=$(nproc 2>/dev/null || echo 2)

run_suite() {  # name, ctest label filter (empty for all), extra cmake arguments...
    local dir=build-check/$1 label=$2
    shift 2
    echo "=== $dir ==="
    cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release "$@" >/dev/null
    cmake --build "$dir" -j "$jobs"
    if [ -n "$label" ]; then
        ctest --test-dir "$dir" --output-on-failure -j "$jobs" -L "$label"
    else
        ctest --test-dir "$dir" --output-on-failure -j "$jobs"
    fi
}

run_suite release ""
run_suite asan-ubsan "" -DENGINES_SANITIZE=address,undefined -DENGINES_NATIVE=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo
run_suite tsan protocol -DENGINES_SANITIZE=thread -DENGINES_NATIVE=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo
echo "all test suites passed"
