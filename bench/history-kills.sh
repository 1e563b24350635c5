#!/bin/sh
# Kills a writer of answers (fipplemate_history_writer) with SIGKILL at random
# moments, N times on one history file. After each kill the file must pass
# SQLite's integrity check, hold the answers it kept without a gap, and have
# lost only answers handed over in the last second (the commit period) before
# the kill, give or take SLACK_MS for the commit itself.
#
#   bench/history-kills.sh [N=300]    (BUILD=build/rel RATE=200 SLACK_MS=150)
set -eu
N=${1:-300}
BUILD=${BUILD:-build/rel}
RATE=${RATE:-200}
SLACK_MS=${SLACK_MS:-150}
WRITER=$BUILD/bench/fipplemate_history_writer
command -v sqlite3 > /dev/null || { echo "history-kills: the sqlite3 program is needed (tools/install-deps.sh)" >&2; exit 2; }
[ -x "$WRITER" ] || { echo "history-kills: build $WRITER first" >&2; exit 2; }

dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
file=$dir/Fipplemate-history.sqlite
bad=0 lostTotal=0 lostMost=0 spanMost=0 printedTotal=0
i=0
while [ "$i" -lt "$N" ]; do
    first=$((i * 10000000))
    "$WRITER" "$file" "$first" "$RATE" > "$dir/out" 2> "$dir/err" &
    pid=$!
    ms=$((100 + $(od -An -N2 -tu2 /dev/urandom | tr -d ' ') % 2400))
    sleep "$((ms / 1000)).$(printf '%03d' $((ms % 1000)))"
    kill -KILL "$pid"
    wait "$pid" 2> /dev/null || true

    stored=0 top=$((first - 1)) check=ok
    if [ -f "$file" ]; then
        check=$(sqlite3 "$file" 'PRAGMA integrity_check' 2>&1 || true)
        if [ "$(sqlite3 "$file" "SELECT count(*) FROM sqlite_schema WHERE name = 'answers'")" = 1 ]; then
            set -- $(sqlite3 -separator ' ' "$file" \
                "SELECT count(*), coalesce(max(at_ms), $first - 1) FROM answers WHERE at_ms >= $first AND at_ms < $first + 10000000")
            stored=$1 top=$2
        fi
    fi
    # Whole lines only: the kill may cut the last one.
    awk 'NF == 2' "$dir/out" > "$dir/lines"
    printed=$(wc -l < "$dir/lines")
    lastMs=$(tail -n 1 "$dir/lines" | cut -d' ' -f2)
    lastMs=${lastMs:-0}
    # The first answer printed but not stored, and how long before the kill.
    lostMs=$(awk -v top="$top" '$1 > top { print $2; exit }' "$dir/lines")
    lost=$((printed - stored))
    [ "$lost" -lt 0 ] && lost=0
    span=0
    [ -n "$lostMs" ] && span=$((lastMs - lostMs))

    problem=""
    [ "$check" = ok ] || problem="integrity: $check"
    [ "$stored" -eq $((top - first + 1)) ] || problem="$problem gap: $stored rows up to $top"
    [ "$span" -le $((1000 + SLACK_MS)) ] || problem="$problem lost $lost answers from ${span} ms before the kill"
    if [ -n "$problem" ]; then
        bad=$((bad + 1))
        echo "kill $((i + 1)) after ${ms} ms: $problem" >&2
    fi
    lostTotal=$((lostTotal + lost))
    printedTotal=$((printedTotal + printed))
    [ "$lost" -gt "$lostMost" ] && lostMost=$lost
    [ "$span" -gt "$spanMost" ] && spanMost=$span
    i=$((i + 1))
done
echo "kills $N, answers handed over $printedTotal, lost $lostTotal (at most $lostMost at one kill," \
     "the oldest ${spanMost} ms before its kill), rate $RATE/s, bad kills $bad"
[ "$bad" -eq 0 ]
