#!/usr/bin/env bash
# Builds both engines with their tests three ways and runs them: every test in a Release
# build and in an AddressSanitizer + UndefinedBehaviorSanitizer build, and the tests
# labelled "protocol" (everything that drives brelvin's UCI mode over a pipe) in a
# ThreadSanitizer build; then, when clang is present, a run of every fuzz target over a
# fixed number of inputs from a fixed seed.
# CHECK_JOBS sets the parallel build and test jobs (all cores by default).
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
# Fourth stage, when clang with libFuzzer is at hand: the fuzz targets (tests/fuzz) built
# with coverage and AddressSanitizer + UndefinedBehaviorSanitizer, each run over its
# committed corpus and then over a fixed number of inputs from a fixed seed, the same on
# every run of a commit but for fuzz_brelvin_uci, whose search thread races its commands
# (about 12 s per target, 1.5 minutes in all on two cores).
if command -v clang++ >/dev/null 2>&1 &&
        [ -f "$(clang++ -print-file-name=libclang_rt.fuzzer-x86_64.a 2>/dev/null)" ]; then
    echo "=== build-check/fuzz ==="
    cmake -S . -B build-check/fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DENGINES_FUZZ=ON -DENGINES_TESTS=OFF -DENGINES_NATIVE=OFF >/dev/null
    cmake --build build-check/fuzz -j "$jobs" --target fuzz_targets
    tests/fuzz/run_fuzz_smoke.sh build-check/fuzz/tests/fuzz
else
    echo "=== fuzz targets skipped: no clang++ with libFuzzer (libclang-rt-14-dev on Debian) ==="
fi
echo "all test suites passed"
