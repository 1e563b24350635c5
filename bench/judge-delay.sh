#!/usr/bin/env bash
# Times the practice window's listening from the end of a played note to its
# judgement, and from the note's start, end to end on a private sound server:
# notes are played into the null sink, the virtual microphone hears them, the
# detector judges them.
#   bench/judge-delay.sh [BUILD_DIR] [NOTES] [SEED] [--plain]
# BUILD_DIR (default build/rel) must hold tools/fipplemate_judge_delay;
# NOTES (default 30) notes are played, held 0.6 to 1 s, their pitches,
# lengths and rests drawn from SEED (default 1). --plain switches off the
# detector's steps for real rooms. Prints each note's delays, then the
# median and range from the notes' ends and from their starts.
set -euo pipefail

build=${1:-build/rel}
notes=${2:-30}
seed=${3:-1}
plain=()
case "${4:-}" in
  "") ;;
  --plain) plain=(--plain) ;;
  *) echo "usage: $0 [BUILD_DIR] [NOTES] [SEED] [--plain]" >&2; exit 2 ;;
esac
tool="$build/tools/fipplemate_judge_delay"
[ -x "$tool" ] || { echo "no $tool: build the fipplemate_judge_delay target first" >&2; exit 2; }
here="$(cd "$(dirname "$0")/.." && pwd)"
"$here/tests/audio/with-pulseaudio.sh" "$tool" --notes "$notes" --seed "$seed" "${plain[@]}"
