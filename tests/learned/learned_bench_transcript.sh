#!/usr/bin/env bash
# "bench 2 learned" searches with the learned set: its source line says so and its
# results differ from those of "bench 2" with the pesto set.
set -u
brelvin=$1
fail=0
check() { if ! eval "$2"; then echo "FAIL: $1"; fail=1; fi; }

pesto=$("$brelvin" bench 2); rc1=$?
learned=$("$brelvin" bench 2 learned); rc2=$?
check "both runs exit 0" '[ $rc1 -eq 0 ] && [ $rc2 -eq 0 ]'
check "pesto source line" '[ "$(printf "%s\n" "$pesto" | sed -n 1p)" = "pst source: pesto" ]'
check "learned source line" '[ "$(printf "%s\n" "$learned" | sed -n 1p)" = "pst source: learned" ]'
# Nodes, best moves and scores without the times.
results() { sed -nE 's/^ +d2 +([0-9]+) nodes +[0-9]+ ms  best ([a-h1-8nbrq]+) +score (-?[0-9]+)$/\1 \2 \3/p'; }
check "ten results each" '[ "$(printf "%s\n" "$pesto" | results | wc -l)" -eq 10 ] && [ "$(printf "%s\n" "$learned" | results | wc -l)" -eq 10 ]'
check "the sets give different searches" '[ "$(printf "%s\n" "$pesto" | results)" != "$(printf "%s\n" "$learned" | results)" ]'
# Scores of the position lines differ, not just node counts.
check "scores differ" '[ "$(printf "%s\n" "$pesto" | results | cut -d" " -f3)" != "$(printf "%s\n" "$learned" | results | cut -d" " -f3)" ]'
exit $fail
