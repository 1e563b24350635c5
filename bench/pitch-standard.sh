#!/usr/bin/env bash
# How much naming the notes against the recorder's pitch standard matters:
# renders the 28-note melody of bench/listening-set.py (each of the
# recorder's notes once) on recorders built for A=415 (101.27 cents below
# 440) and A=442 (7.85 cents above), soprano and alto, from each General MIDI
# soundfont installed, at two speeds (1 s notes 0.6 s apart, 250 ms notes
# 150 ms apart), and scores fipplemate-detect on each with the standard
# told (--a4) and not told (A=440), with bench/score-notes.py. Prints per
# recording the notes played, those heard right told and not told, and,
# not told, those heard exactly one note low (lined up as score-notes.py
# lines reports up, a report may stand for a neighbouring note: a few count
# by chance where the melody steps up a semitone). FluidR3 has no sound for
# some of the soprano's top notes: its tables leave them out.
#   bench/pitch-standard.sh BUILD_DIR [DIR]
# DIR keeps the recordings (a temporary folder without one); they are
# rendered again only when DIR holds none.
set -euo pipefail

usage="usage: $0 BUILD_DIR [DIR]"
build=$(cd "${1:?$usage}" && pwd)
here="$(cd "$(dirname "$0")" && pwd)"
detect="$build/fipplemate-detect"
render="$build/bench/fipplemate_render_note_set"
for program in "$detect" "$render"; do
  [ -x "$program" ] || { echo "no $program: build it first" >&2; exit 2; }
done
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
dir=${2:-$work/recordings}
mkdir -p "$dir"

melody=$(python3 -c "
import runpy
listening_set = runpy.run_path('$here/listening-set.py', run_name='listening_set')
print(' '.join(map(str, listening_set['MELODY'])))")
# NAME STANDARD KEY SOUNDFONT SPEED per line.
list="$work/list"
: > "$list"
for font in tim:/usr/share/sounds/sf2/TimGM6mb.sf2 fluid:/usr/share/sounds/sf2/FluidR3_GM.sf2; do
  [ -f "${font#*:}" ] || { echo "no ${font#*:}: left out" >&2; continue; }
  for recorder in soprano:C alto:F; do
    for standard in 415 442; do
      for speed in slow fast; do
        echo "${font%%:*}_${recorder%:*}_a${standard}_${speed} $standard ${recorder#*:} ${font#*:} $speed" >> "$list"
      done
    done
  done
done
[ -s "$list" ] || { echo "no soundfont installed (timgm6mb-soundfont, fluid-soundfont-gm)" >&2; exit 2; }

# One recording, unless DIR holds it: $1 NAME, $2 STANDARD, $3 KEY, $4 SOUNDFONT, $5 SPEED.
make_one() {
  [ -f "$dir/$1.wav" ] && return
  local tune=7.85 timing=(--held 1000 1000 --gap 600 600)
  [ "$2" = 415 ] && tune=-101.27
  [ "$5" = fast ] && timing=(--held 250 250 --gap 150 150)
  "$render" --recording "$dir/$1" --soundfont "$4" --key "$3" --melody "$melody" --seed 7 --velocity 100 \
    --tune "$tune" "${timing[@]}"
}
export -f make_one
export dir render melody
xargs -P "$(nproc)" -L 1 bash -c 'make_one "$@"' _ < "$list" || { echo "rendering failed" >&2; exit 1; }

# Each recording told its standard and not; and its table one note lower,
# to count the reports one low.
mkdir -p "$work/told" "$work/untold" "$work/low"
while read -r name standard key _; do
  echo "$name $standard $key"
  awk 'NR == 1 { print; next } { print $1, $2, $3 - 1 }' "$dir/$name.notes" > "$work/low/$name.notes"
done < "$list" |
  xargs -P "$(nproc)" -L 1 sh -c 'dir=$1 work=$2 name=$3 standard=$4 key=$5
    "$0" "$dir/$name.wav" --key "$key" --a4 "$standard" > "$work/told/$name.heard"
    "$0" "$dir/$name.wav" --key "$key" > "$work/untold/$name.heard"' "$detect" "$dir" "$work" ||
  { echo "fipplemate-detect failed" >&2; exit 1; }
cp "$work/untold/"*.heard "$work/low/"

# The right column of each scoring, by recording.
right() { python3 "$here/score-notes.py" "$1" "$2" --lead 0 | awk 'NR > 1 { print $1, $2, $3 }'; }
right "$dir" "$work/told" | sort > "$work/told.txt"
right "$dir" "$work/untold" | sort > "$work/untold.txt"
right "$work/low" "$work/low" | sort > "$work/low.txt"
join "$work/told.txt" "$work/untold.txt" | join - "$work/low.txt" |
  awk 'BEGIN { printf "%-26s %5s %12s %12s %12s\n", "recording", "notes", "right --a4", "right 440", "one low 440" }
       { printf "%-26s %5d %12d %12d %12d\n", $1, $2, $3, $5, $7 }'
