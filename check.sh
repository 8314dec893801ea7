#!/usr/bin/env bash
# Builds both engines with their tests three ways and runs them: every test in a Release
# build and in an AddressSanitizer + UndefinedBehaviorSanitizer build, and the tests
# labelled "protocol" (everything that drives brelvin's UCI mode over a pipe) in a
# ThreadSanitizer build. CHECK_JOBS sets the parallel build and test jobs (all cores by default).
set -euo pipefail
cd "$(dirname "$0")"
jobs=${CHECK_JOBS:-$(nproc 2>/dev/null || echo 2)}

run_suite() {  # name, ctest label filter (empty for all), extra cmake arguments...
    local dir=build-check/$1 label=$2
    shift 2
    echo "=== $dir ==="
    cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release -DENGINES_TESTS=ON "$@" >/dev/null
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
