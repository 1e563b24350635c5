#!/usr/bin/env bash
# Scores fipplemate-detect on recordings as from real rooms: recorder notes
# from two soundfonts (soft, with vibrato), the same notes in steady white
# and pink noise 20 and 10 dB below them, noise bursts alone, and notes with
# bursts in their rests (bench/room-set.py says how each is made and what
# the levels mean). Prints, for each detector setting, every recording's
# notes, right, wrong, missed and extra reports, the extra ones in rests,
# and the median and 90th percentile of the delay from a rightly heard
# note's onset to its report, then totals per category with the share right
# (bench/score-set.sh, bench/score-notes.py).
#   bench/detect-rooms.sh BUILD_DIR DIR [LABEL=FLAGS|aubionotes ...]
# DIR is made when it holds no SET.tsv yet (needs sox, python3 and the
# soundfont packages timgm6mb-soundfont, fluid-soundfont-gm); a DIR made by
# another set's script (bench/listening-set.py) is scored as it is. Each
# LABEL=FLAGS is one detector setting, its flags split at spaces, e.g.
# "plain=--plain" "no-tone-check=--no-tone-check"; "aubionotes" scores
# aubionotes beside it. Without any: "plain" (--plain) and "new" (no flags)
# when the detector takes --plain, else only "plain" (no flags: a detector
# without the switches is the plain one).
set -euo pipefail

usage="usage: $0 BUILD_DIR DIR [LABEL=FLAGS ...]"
build=${1:?$usage}
dir=${2:?$usage}
shift 2
here="$(cd "$(dirname "$0")" && pwd)"
detect="$build/fipplemate-detect"
[ -x "$detect" ] || { echo "no $detect: build the fipplemate-detect target first" >&2; exit 2; }
[ -x "$build/bench/fipplemate_render_note_set" ] ||
  { echo "no $build/bench/fipplemate_render_note_set: build it first" >&2; exit 2; }
command -v sox >/dev/null || { echo "sox missing (package sox)" >&2; exit 2; }

if [ ! -f "$dir/SET.tsv" ]; then
  echo "making the recordings in $dir ..." >&2
  python3 "$here/room-set.py" "$build" "$dir"
fi

settings=("$@")
if [ ${#settings[@]} -eq 0 ]; then
  first=$(head -n 1 "$dir/SET.tsv" | cut -f1)
  if "$detect" "$dir/$first.wav" --plain >/dev/null 2>&1; then
    settings=("plain=--plain" "new=")
  else
    echo "(this fipplemate-detect takes no --plain: it is the plain detector, scored alone)"
    settings=("plain=")
  fi
fi

"$here/score-set.sh" "$build" "$dir" --rests --delay "${settings[@]}"
