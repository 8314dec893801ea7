#!/usr/bin/env bash
# "bench" from the command line: output format, identical node counts on a second
# run, the "learned" word, and refusal of a depth below 1.
set -u
brelvin=$1
fail=0
check() { if ! eval "$2"; then echo "FAIL: $1"; fail=1; fi; }

first=$("$brelvin" bench 2); rc1=$?
second=$("$brelvin" bench 2); rc2=$?
check "bench 2 exits 0" '[ $rc1 -eq 0 ] && [ $rc2 -eq 0 ]'
check "source line and blank line" '[ "$(printf "%s\n" "$first" | sed -n 1p)" = "pst source: pesto" ] && [ -z "$(printf "%s\n" "$first" | sed -n 2p)" ]'
lines=$(printf "%s\n" "$first" | grep -cE '^       d2  +[0-9]+ nodes +[0-9]+ ms  best [a-h][1-8][a-h][1-8][nbrq]? *score -?[0-9]+$')
check "ten position lines (got $lines)" '[ "$lines" -eq 10 ]'
check "summary line" 'printf "%s\n" "$first" | grep -qE "^bench depth 2: [0-9]+ nodes in [0-9]+ ms = [0-9]+ nps \([0-9]+\.[0-9]{2} Mnps\)$"'
# Everything but the times must agree between the two runs.
strip_times() { sed -E 's/ +[0-9]+ ms/ ms/g; s/= [0-9]+ nps \([0-9.]+ Mnps\)//'; }
check "same node counts, moves and scores twice" '[ "$(printf "%s\n" "$first" | strip_times)" = "$(printf "%s\n" "$second" | strip_times)" ]'
total=$(printf "%s\n" "$first" | sed -nE 's/^bench depth 2: ([0-9]+) nodes.*/\1/p')
sum=$(printf "%s\n" "$first" | sed -nE 's/^ +d2 +([0-9]+) nodes.*/\1/p' | awk "{ s += \$1 } END { print s }")
check "total equals the sum of the positions ($total vs $sum)" '[ "$total" = "$sum" ]'

learned=$("$brelvin" bench 1 learned)
check "learned word switches the set" '[ "$(printf "%s\n" "$learned" | sed -n 1p)" = "pst source: learned" ]'
check "learned run finishes" 'printf "%s\n" "$learned" | grep -q "^bench depth 1: "'

for depth in 0 -3 abc learned; do
    out=$(timeout 20 "$brelvin" bench "$depth"); rc=$?
    check "bench $depth is refused promptly (rc $rc)" '[ $rc -eq 1 ]'
    check "bench $depth names the refusal" 'printf "%s\n" "$out" | grep -q "^bench: depth -\?[0-9]\+ refused, it must be at least 1$"'
    check "bench $depth searches nothing" '! printf "%s\n" "$out" | grep -q "nodes"'
done

[ $fail -eq 0 ] && echo "bench transcript: all checks passed"
exit $fail
