#!/usr/bin/env bash
# Scores fipplemate-detect, and aubionotes beside it, on recordings of
# connected playing: a fixed 28-note melody on the soprano and the alto from
# every General MIDI soundfont installed, clean (soft, with vibrato, in
# noise, with mains hum, clipped, tuned to A=442), fast, slurred, in tongued
# repeats, reverberant and in trills, and breath noise alone
# (bench/listening-set.py says how each is made). Prints, for each setting,
# per category: the notes, right, wrong, missed and extra reports, the
# extra ones in rests, the share right, and the median and 90th percentile
# of the delay from a rightly heard note's onset to its report
# (bench/score-set.sh, bench/score-notes.py).
#   bench/detect-listening.sh BUILD_DIR DIR [--each] [SETTING ...]
# DIR is made when it holds no SET.tsv yet (needs sox, python3 and the
# soundfont packages; MuseScore General is used when installed). A SETTING
# is LABEL=FLAGS (fipplemate-detect's flags split at spaces) or aubionotes;
# without any: "plain=--plain", "now=" (the default flags) and aubionotes.
# --each also prints every recording's line. aubionotes works offline: its
# time is the onset it found, not when it knew the note, so its delay is
# no delay to naming.
set -euo pipefail

usage="usage: $0 BUILD_DIR DIR [--each] [LABEL=FLAGS|aubionotes ...]"
build=${1:?$usage}
dir=${2:?$usage}
shift 2
here="$(cd "$(dirname "$0")" && pwd)"
scope=(--categories)
if [ "${1:-}" = --each ]; then
  scope=()
  shift
fi
[ -x "$build/bench/fipplemate_render_note_set" ] ||
  { echo "no $build/bench/fipplemate_render_note_set: build it first" >&2; exit 2; }
if [ ! -f "$dir/SET.tsv" ]; then
  echo "making the recordings in $dir ..." >&2
  python3 "$here/listening-set.py" "$build" "$dir"
fi
settings=("$@")
[ ${#settings[@]} -gt 0 ] || settings=("plain=--plain" "now=" aubionotes)
"$here/score-set.sh" "$build" "$dir" --rests --delay "${scope[@]}" "${settings[@]}"
