#!/usr/bin/env bash
# Bench signature: every position's node count, best move and score at one depth must
# match the recorded output exactly. A change here is a change of the search or the
# evaluation, not noise: update the file only when that change is intended.
set -u
brelvin=$1 depth=$2 expected=$3  # depth may carry the "learned" word
actual=$("$brelvin" bench $depth | sed -E 's/ +[0-9]+ ms$//; s/ +[0-9]+ ms  best/  best/; s/ in [0-9]+ ms = .*//')
if [ "$actual" = "$(cat "$expected")" ]; then
    echo "bench $depth signature: matches $(basename "$expected")"
    exit 0
fi
echo "FAIL: bench $depth differs from $expected"
diff <(cat "$expected") <(printf "%s\n" "$actual")
exit 1
