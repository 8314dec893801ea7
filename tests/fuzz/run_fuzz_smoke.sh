#!/usr/bin/env bash
# Runs every built fuzz target for a fixed amount of work: first each input of its committed
# corpus once (the regression cases among them), then a fixed number of inputs from a fixed
# seed, so that a second run on the same commit does the same and a failure comes back.
# Builds nothing; the argument is the directory that holds the targets, e.g.
#   tests/fuzz/run_fuzz_smoke.sh build-fuzz/tests/fuzz
# FUZZ_RUNS sets the inputs per target (counting the corpus; defaults below), FUZZ_SEED the
# seed (default 1). New inputs go to a temporary directory, never into the committed corpus;
# a failing input is kept in FUZZ_ARTIFACTS (default: that temporary directory, printed on
# failure).
# Per target, the first line holds what repeats from run to run (runs, edges covered "cov",
# features "ft", corpus), the "time:" line below it what does not. fuzz_brelvin_uci's first
# line varies too: its search thread races the commands that stop it.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
bin=${1:?usage: run_fuzz_smoke.sh <directory of the built fuzz targets>}
seed=${FUZZ_SEED:-1}
work=$(mktemp -d "${TMPDIR:-/tmp}/fuzz_smoke.XXXXXX")
artifacts=${FUZZ_ARTIFACTS:-$work}
mkdir -p "$artifacts"

# Target and its inputs: about 12 s each on one core of a loaded machine.
targets=(fuzz_brelvin_position:5000 fuzz_brelvin_uci:3000 fuzz_brelvin_book:33000
         fuzz_calvren_position:3500 fuzz_calvren_uci:1500 fuzz_calvren_modes:5500)

# The addresses of stack and heap reach the comparisons libFuzzer records for its mutations
# (the standard library's strings compare them as integers), so every target runs without
# address randomization, in an empty environment and with arguments of fixed length (short
# names in a directory of its own): its stack then starts at the same address every time.
fixed_addresses=()
if setarch "$(uname -m)" -R true 2>/dev/null; then
    fixed_addresses=(setarch "$(uname -m)" -R)
else
    echo "fuzz smoke: address randomization cannot be turned off here; runs may differ"
fi
run_target() {  # directory, arguments...
    (cd "$1" && shift && env -i PATH=/usr/local/bin:/usr/bin:/bin "${fixed_addresses[@]}" ./target "$@")
}

show_failure() {  # log
    grep -E "fuzz property broken|ERROR: |SUMMARY|Test unit written" -A4 "$1" | head -40 >&2 || tail -40 "$1" >&2
}

failed=()
start=$SECONDS
for entry in "${targets[@]}"; do
    t=${entry%%:*}
    runs=${FUZZ_RUNS:-${entry##*:}}
    if [ ! -x "$bin/$t" ]; then
        echo "$t: not built" >&2
        failed+=("$t")
        continue
    fi
    t0=$SECONDS
    dir=$work/$t
    mkdir -p "$dir/new"
    ln -s "$(cd "$bin" && pwd)/$t" "$dir/target"
    ln -s "$here/corpus/$t" "$dir/seeds"
    ln -s "$(cd "$artifacts" && pwd)" "$dir/artifacts"
    # -timeout: a single input taking this long is a hang; -rss_limit_mb: a leak or a
    # runaway allocation. Both count as failures.
    limits=(-timeout=20 -rss_limit_mb=2048 -artifact_prefix="artifacts/$t-")

    seeds=()
    for f in "$here/corpus/$t"/*; do [ -f "$f" ] && seeds+=("seeds/${f##*/}"); done
    log=$work/$t.replay.log
    if [ ${#seeds[@]} -gt 0 ] && ! run_target "$dir" "${limits[@]}" "${seeds[@]}" >"$log" 2>&1; then
        echo "$t: FAILED on $here/corpus/$t/$(sed -n 's/^Running: seeds\///p' "$log" | tail -1)" >&2
        show_failure "$log"
        failed+=("$t")
        continue
    fi

    dict=()
    if [ -f "$here/$t.dict" ]; then
        ln -s "$here/$t.dict" "$dir/dict"
        dict=(-dict=dict)
    fi
    log=$work/$t.log
    # -reload=0: the corpus directory is not read again on a timer. -max_len=4096: new inputs
    # stay as short as libFuzzer makes them by default, also where a seed is longer (the
    # replay above runs such seeds whole), so the run's time does not grow with them.
    if run_target "$dir" -seed="$seed" -runs="$runs" -reload=0 -max_len=4096 "${limits[@]}" -print_final_stats=1 \
            "${dict[@]}" new seeds >"$log" 2>&1; then
        done_line=$(grep -E '^#[0-9]+[[:space:]]+DONE' "$log" | tail -1)
        figures=$(sed -E 's/.*(cov: [0-9]+ ft: [0-9]+) corp: ([0-9]+\/[0-9]+[a-zA-Z]*).*/\1 corpus: \2/' <<<"$done_line")
        executed=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
        rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log")
        echo "$t: ok, ${#seeds[@]} committed inputs, ${executed:-?} runs, ${figures:-?}"
        echo "  time: $((SECONDS - t0)) s, ${rate:-?} exec/s"
    else
        echo "$t: FAILED (seed $seed, $runs runs)" >&2
        show_failure "$log"
        failed+=("$t")
    fi
done
echo "fuzz smoke: ${#targets[@]} targets, seed $seed"
echo "  time: $((SECONDS - start)) s in all"
if [ ${#failed[@]} -gt 0 ]; then
    echo "fuzz smoke failed: ${failed[*]} (inputs and logs in $artifacts and $work)" >&2
    exit 1
fi
rm -rf "$work"
