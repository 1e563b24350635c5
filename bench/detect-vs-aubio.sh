#!/usr/bin/env bash
# Times fipplemate-detect against aubionotes on the same 60-second recording
# of recorder notes and prints both medians and their ratio.
#   bench/detect-vs-aubio.sh [BUILD_DIR] [RECORDING.wav]
# BUILD_DIR (default build/rel) must hold a Release build of fipplemate-detect
# and, when no recording is given, bench/fipplemate_render_melody.
# Needs aubio-tools; uses hyperfine when installed, else 21 timed runs each.
set -euo pipefail

build=${1:-build/rel}
wav=${2:-}
detect="$build/fipplemate-detect"
[ -x "$detect" ] || { echo "no $detect: build the fipplemate-detect target first" >&2; exit 2; }
command -v aubionotes >/dev/null || { echo "aubionotes missing (package aubio-tools)" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if [ -z "$wav" ]; then
  wav="$work/melody.wav"
  "$build/bench/fipplemate_render_melody" "$wav" 60
fi

# Both read the whole file and print one line per note.
ours=("$detect" "$wav")
theirs=(aubionotes -i "$wav")
echo "recording: $wav ($("${ours[@]}" | tail -n +2 | wc -l) notes by fipplemate-detect, $("${theirs[@]}" | wc -l) lines by aubionotes)"

median_ms() { # command... -> median wall time in ms of 21 runs
  local times=()
  for _ in $(seq 21); do
    local t0 t1
    t0=$(date +%s%N); "$@" >/dev/null; t1=$(date +%s%N)
    times+=($(( (t1 - t0) / 1000 )))
  done
  printf '%s\n' "${times[@]}" | sort -n | sed -n 11p | awk '{printf "%.2f", $1 / 1000}'
}

if command -v hyperfine >/dev/null; then
  hyperfine -N --warmup 3 --runs 30 --export-json "$work/times.json" \
    -n fipplemate-detect "${ours[*]}" -n aubionotes "${theirs[*]}" >/dev/null
  read -r a b < <(python3 -c '
import json, sys
r = json.load(open(sys.argv[1]))["results"]
print(*(x["median"] * 1000 for x in r))' "$work/times.json")
  how="hyperfine -N --warmup 3 --runs 30"
else
  a=$(median_ms "${ours[@]}")
  b=$(median_ms "${theirs[@]}")
  how="21 runs each"
fi
awk -v a="$a" -v b="$b" -v how="$how" 'BEGIN {
  printf "median fipplemate-detect: %.2f ms\nmedian aubionotes:        %.2f ms\n", a, b
  printf "ratio aubionotes / fipplemate-detect: %.2f (%s)\n", b / a, how }'
