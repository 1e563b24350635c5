#!/usr/bin/env bash
# Times the practice window's listening from the end of a played note to its
# judgement, end to end on a private sound server: notes are played into the
# null sink, the virtual microphone hears them, the detector judges them.
#   bench/judge-delay.sh [BUILD_DIR] [NOTES] [SEED]
# BUILD_DIR (default build/rel) must hold tools/fipplemate_judge_delay;
# NOTES (default 30) notes are played, their pitches, lengths and rests
# drawn from SEED (default 1). Prints each note's delay, then the median and
# range.
set -euo pipefail

build=${1:-build/rel}
notes=${2:-30}
seed=${3:-1}
tool="$build/tools/fipplemate_judge_delay"
[ -x "$tool" ] || { echo "no $tool: build the fipplemate_judge_delay target first" >&2; exit 2; }
here="$(cd "$(dirname "$0")/.." && pwd)"
"$here/tests/audio/with-pulseaudio.sh" "$tool" --notes "$notes" --seed "$seed"
