#!/usr/bin/env bash
# How long the Progress window takes to open: the first time in a process
# (the plot module and the chart library load) and a second time, each run a
# fresh process on the offscreen platform. Prints every run, the medians and
# the ratio of first to second. With a history file (for example the
# million answers fipplemate_progress_bench leaves in /tmp/fipplemate-bench)
# and a period (7, 30, 90 or all), each opening reads that file, opening at
# 30 days and then showing the period, as a learner who picks it would.
# usage: bench/progress-open.sh [RUNS [BUILD_DIR [HISTORY PERIOD]]]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
runs="${1:-11}"
build="$(realpath "${2:-$root/build/rel}")"
history=()
[ $# -ge 4 ] && history=("$(realpath "$3")" "$4")
cmake --build "$build" --target fipplemate_progress_open fipplemate_progress_plot > /dev/null
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
firsts=() seconds=()
# One unrecorded run warms the file cache.
QT_QPA_PLATFORM=offscreen "$build/bench/fipplemate_progress_open" "${history[@]}" > /dev/null 2>&1
for ((i = 1; i <= runs; i++)); do
  read -r first second < <(QT_QPA_PLATFORM=offscreen "$build/bench/fipplemate_progress_open" "${history[@]}" 2> /dev/null)
  echo "run $i: first ${first} ms, second ${second} ms"
  firsts+=("$first") seconds+=("$second")
done
mf=$(printf '%s\n' "${firsts[@]}" | median)
ms=$(printf '%s\n' "${seconds[@]}" | median)
echo "median first opening: $mf ms"
echo "median later opening: $ms ms"
awk -v f="$mf" -v s="$ms" 'BEGIN { printf "ratio first/later: %.2f\n", f / s }'
