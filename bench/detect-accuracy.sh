#!/usr/bin/env bash
# Scores fipplemate-detect on recordings with known notes: every NAME.wav in
# DIR with its NAME.notes (see bench/RenderNoteSet.cpp). The reported notes
# are lined up with the played ones in order (fewest edits; a report may only
# stand for a note that had started when it was made and ended at most
# 1.5 s before it), then counted as right, wrong (another note), missed or
# extra, with the median and 90th percentile of the delay from a rightly
# heard note's onset to its report (bench/score-set.sh, bench/score-notes.py).
#   bench/detect-accuracy.sh BUILD_DIR DIR [DETECTOR FLAGS...]
# DIR is made with BUILD_DIR/bench/fipplemate_render_note_set DIR when it
# holds no recordings yet. The flags, if any, go to every detector run. A
# DIR with a SET.tsv (bench/room-set.py, bench/listening-set.py) is scored
# in its order, with totals per category.
set -euo pipefail

build=${1:?usage: $0 BUILD_DIR DIR [DETECTOR FLAGS...]}
dir=${2:?usage: $0 BUILD_DIR DIR [DETECTOR FLAGS...]}
shift 2
here="$(cd "$(dirname "$0")" && pwd)"
detect="$build/fipplemate-detect"
[ -x "$detect" ] || { echo "no $detect: build the fipplemate-detect target first" >&2; exit 2; }
mkdir -p "$dir"
if ! ls "$dir"/*.wav >/dev/null 2>&1; then
  "$build/bench/fipplemate_render_note_set" "$dir"
fi

"$here/score-set.sh" "$build" "$dir" --delay "given=$*"
