#!/usr/bin/env bash
# Times the practice window's listening from the end of a played note to its
# judgement, and from the note's start, end to end on a private sound server:
# notes are played into the null sink, the virtual microphone hears them, the
# listener judges them.
#   bench/judge-delay.sh [BUILD_DIR] [NOTES] [SEED] [--plain | --no-fast-playing]
# BUILD_DIR (default build/rel) must hold tools/fipplemate_judge_delay;
# NOTES (default 30) notes are played, held 0.6 to 1 s, their pitches,
# lengths and rests drawn from SEED (default 1). The listener runs as the
# practice window's does by default: the steps for real rooms on, fast
# playing followed, in the same pieces. --no-fast-playing listens with the
# block detector; --plain switches off all four. Prints each note's delays,
# then the median and range from the notes' ends and from their starts, and
# which detector ran.
set -euo pipefail

build=${1:-build/rel}
notes=${2:-30}
seed=${3:-1}
detector=()
case "${4:-}" in
  "") ;;
  --plain|--no-fast-playing) detector=("$4") ;;
  *) echo "usage: $0 [BUILD_DIR] [NOTES] [SEED] [--plain | --no-fast-playing]" >&2; exit 2 ;;
esac
tool="$build/tools/fipplemate_judge_delay"
[ -x "$tool" ] || { echo "no $tool: build the fipplemate_judge_delay target first" >&2; exit 2; }
here="$(cd "$(dirname "$0")/.." && pwd)"
"$here/tests/audio/with-pulseaudio.sh" "$tool" --notes "$notes" --seed "$seed" "${detector[@]}"
