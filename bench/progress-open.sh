#!/usr/bin/env bash
# How long the Progress window takes to open: the first time in a process
# (the plot module and the chart library load) and a second time, each run a
# fresh process on the offscreen platform. Prints every run, the medians and
# the ratio of first to second.
# usage: bench/progress-open.sh [RUNS [BUILD_DIR]]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
runs="${1:-11}"
build="$(realpath "${2:-$root/build/rel}")"
cmake --build "$build" --target fipplemate_progress_open fipplemate_progress_plot > /dev/null
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
firsts=() seconds=()
# One unrecorded run warms the file cache.
QT_QPA_PLATFORM=offscreen "$build/bench/fipplemate_progress_open" > /dev/null 2>&1
for ((i = 1; i <= runs; i++)); do
  read -r first second < <(QT_QPA_PLATFORM=offscreen "$build/bench/fipplemate_progress_open" 2> /dev/null)
  echo "run $i: first ${first} ms, second ${second} ms"
  firsts+=("$first") seconds+=("$second")
done
mf=$(printf '%s\n' "${firsts[@]}" | median)
ms=$(printf '%s\n' "${seconds[@]}" | median)
echo "median first opening: $mf ms"
echo "median later opening: $ms ms"
awk -v f="$mf" -v s="$ms" 'BEGIN { printf "ratio first/later: %.2f\n", f / s }'
