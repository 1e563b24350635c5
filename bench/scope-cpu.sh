#!/usr/bin/env bash
# What listening in Microphone Setup costs: the program's CPU time per second
# of listening, with a held recorder note playing into the virtual microphone
# of a private sound server, next to the same dialog open without listening.
# Each run is a fresh process; the script prints every run and the medians.
# usage: bench/scope-cpu.sh BUILD_DIR [RUNS [SECONDS]]
# BUILD_DIR should be a Release build with the target fipplemate_microphone_live.
# Under Xvfb when xvfb-run is there, so that the scope paints on an X display;
# offscreen otherwise.
set -euo pipefail
if [ $# -lt 1 ]; then
  echo "usage: $0 BUILD_DIR [RUNS [SECONDS]]" >&2
  exit 2
fi
here="$(cd "$(dirname "$0")" && pwd)"
tool="$(realpath "$1")/tools/fipplemate_microphone_live"
runs="${2:-5}"
seconds="${3:-10}"
[ -x "$tool" ] || { echo "no $tool; build the target fipplemate_microphone_live" >&2; exit 1; }

display=()
if command -v xvfb-run > /dev/null; then
  display=(xvfb-run -a -s "-screen 0 640x480x24")
else
  export QT_QPA_PLATFORM=offscreen
fi

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

for mode in listening idle; do
  extra=()
  [ "$mode" = idle ] && extra=(--idle)
  results=()
  for _ in $(seq "$runs"); do
    line="$("$here/../tests/audio/with-pulseaudio.sh" "${display[@]}" "$tool" --note 78 --seconds "$seconds" \
      --volume 12000 "${extra[@]}" 2>/dev/null | grep ' ms per second$')"
    echo "  $line"
    results+=("$(awk '{ print $(NF - 3) }' <<< "$line")")
  done
  printf '%s: median %s ms CPU per second over %s runs of %s s\n' "$mode" \
    "$(printf '%s\n' "${results[@]}" | median)" "$runs" "$seconds"
done
