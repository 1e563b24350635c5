#!/usr/bin/env bash
# Scores fipplemate-detect on recordings with known notes: every NAME.wav in
# DIR with its NAME.notes (see bench/RenderNoteSet.cpp). The reported notes
# are lined up with the played ones in order (fewest edits; a report may only
# stand for a note that started before its block ended and ended at most
# 1.5 s before it), then counted as right, wrong (another note), missed or
# extra.
#   bench/detect-accuracy.sh BUILD_DIR DIR
# DIR is made with BUILD_DIR/bench/fipplemate_render_note_set DIR when it
# holds no recordings yet.
set -euo pipefail

build=${1:?usage: $0 BUILD_DIR DIR}
dir=${2:?usage: $0 BUILD_DIR DIR}
detect="$build/fipplemate-detect"
[ -x "$detect" ] || { echo "no $detect: build the fipplemate-detect target first" >&2; exit 2; }
mkdir -p "$dir"
if ! ls "$dir"/*.wav >/dev/null 2>&1; then
  "$build/bench/fipplemate_render_note_set" "$dir"
fi

heard=$(mktemp)
trap 'rm -f "$heard"' EXIT
printf '%-20s %5s %5s %5s %6s %5s\n' recording notes right wrong missed extra
for wav in "$dir"/*.wav; do
  name=$(basename "$wav" .wav)
  key=$(head -n 1 "$dir/$name.notes" | cut -d' ' -f2)
  "$detect" "$wav" --key "$key" > "$heard"
  python3 - "$dir/$name.notes" "$heard" "$name" <<'PY'
import sys
played = [tuple(map(float, l.split())) for l in open(sys.argv[1]).read().splitlines()[1:]]
heard = []
for line in open(sys.argv[2]).read().splitlines()[1:]:
    f = line.split("\t")
    heard.append((float(f[0]), None if f[4] == "-" else int(f[4])))
block = 0.2  # a report's block ends at most this long after its time
def may(k, r):
    onset, end, _ = played[k]
    t = heard[r][0]
    return onset < t + block and t < end + 1.5
n, m = len(played), len(heard)
INF = 10**9
cost = [[INF] * (m + 1) for _ in range(n + 1)]
cost[0] = list(range(m + 1))
for k in range(1, n + 1):
    cost[k][0] = k
    for r in range(1, m + 1):
        best = min(cost[k - 1][r] + 1, cost[k][r - 1] + 1)
        if may(k - 1, r - 1):
            best = min(best, cost[k - 1][r - 1] + (0 if heard[r - 1][1] == int(played[k - 1][2]) else 1))
        cost[k][r] = best
right = wrong = missed = extra = 0
k, r = n, m
while k > 0 or r > 0:
    if k > 0 and r > 0 and may(k - 1, r - 1):
        same = heard[r - 1][1] == int(played[k - 1][2])
        if cost[k][r] == cost[k - 1][r - 1] + (0 if same else 1):
            right += same; wrong += not same; k -= 1; r -= 1; continue
    if k > 0 and cost[k][r] == cost[k - 1][r] + 1:
        missed += 1; k -= 1; continue
    extra += 1; r -= 1
print(f"{sys.argv[3]:<20} {n:5d} {right:5d} {wrong:5d} {missed:6d} {extra:5d}")
PY
done
