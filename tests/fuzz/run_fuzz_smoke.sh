#!/usr/bin/env bash
# Runs every built fuzz target for a short, bounded time: first each input of its committed
# corpus (the regression cases among them), then new inputs until its time is up.
# Builds nothing; the argument is the directory that holds the targets, e.g.
#   tests/fuzz/run_fuzz_smoke.sh build-fuzz/tests/fuzz
# FUZZ_SECONDS sets the time per target (default 12). New inputs go to a temporary
# directory, never into the committed corpus; a failing input is kept in FUZZ_ARTIFACTS
# (default: that temporary directory, printed on failure).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
bin=${1:?usage: run_fuzz_smoke.sh <directory of the built fuzz targets>}
seconds=${FUZZ_SECONDS:-12}
work=$(mktemp -d "${TMPDIR:-/tmp}/fuzz_smoke.XXXXXX")
artifacts=${FUZZ_ARTIFACTS:-$work}
mkdir -p "$artifacts"

targets=(fuzz_brelvin_position fuzz_brelvin_uci fuzz_brelvin_book
         fuzz_calvren_position fuzz_calvren_uci fuzz_calvren_modes)
failed=()
start=$(date +%s)
for t in "${targets[@]}"; do
    if [ ! -x "$bin/$t" ]; then
        echo "$t: not built" >&2
        failed+=("$t")
        continue
    fi
    mkdir -p "$work/$t"
    dict=()
    [ -f "$here/$t.dict" ] && dict=(-dict="$here/$t.dict")
    log=$work/$t.log
    # -timeout: a single input taking this long is a hang; -rss_limit_mb: a leak or a
    # runaway allocation. Both count as failures.
    if "$bin/$t" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 -print_final_stats=1 \
            "${dict[@]}" -artifact_prefix="$artifacts/$t-" "$work/$t" "$here/corpus/$t" >"$log" 2>&1; then
        rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log")
        runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
        echo "$t: ok, ${runs:-?} inputs, ${rate:-?} exec/s"
    else
        echo "$t: FAILED" >&2
        grep -E "fuzz property broken|ERROR: |SUMMARY|Test unit written" -A4 "$log" | head -40 >&2 || tail -40 "$log" >&2
        failed+=("$t")
    fi
done
echo "fuzz smoke: $(( $(date +%s) - start )) s for ${#targets[@]} targets"
if [ ${#failed[@]} -gt 0 ]; then
    echo "fuzz smoke failed: ${failed[*]} (inputs and logs in $artifacts and $work)" >&2
    exit 1
fi
rm -rf "$work"
