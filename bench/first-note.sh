#!/usr/bin/env bash
# The first note's wait, loaded at the request and loaded ahead: each run is
# a fresh process on a private sound server (bench/FirstNote.cpp). Prints
# every run, then the medians.
# usage: bench/first-note.sh [RUNS [BUILD_DIR]]   (BUILD_DIR: a Release build)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
runs="${1:-11}"
build="$(realpath "${2:-$here/../build/rel}")"
cmake --build "$build" --target fipplemate_first_note fipplemate_synth > /dev/null
tool="$build/bench/fipplemate_first_note"

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
field() { tr ' ' '\n' | sed -n "s/^$1=//p"; }

for mode in at-request --prepared; do
  arg=()
  [ "$mode" = --prepared ] && arg=(--prepared)
  lines=()
  for _ in $(seq "$runs"); do
    line="$("$here/../tests/audio/with-pulseaudio.sh" "$tool" "${arg[@]}" 2> /dev/null)"
    echo "  $mode $line"
    lines+=("$line")
  done
  all="$(printf '%s\n' "${lines[@]}")"
  printf '%s: median open %s ms, median sound %s ms, median rss before %s kB, after %s kB, over %s runs\n' "$mode" \
    "$(field open_ms <<< "$all" | median)" "$(field sound_ms <<< "$all" | median)" \
    "$(field rss_before_kb <<< "$all" | median)" "$(field rss_after_kb <<< "$all" | median)" "$runs"
done
