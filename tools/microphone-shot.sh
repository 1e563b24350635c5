#!/usr/bin/env bash
# A screenshot of Microphone Setup listening to a held recorder note: a
# private sound server (tests/audio/with-pulseaudio.sh), a display of its own
# (Xvfb), the note rendered by the built-in synthesizer and played into the
# virtual microphone, and ImageMagick's import of the whole screen.
# usage: tools/microphone-shot.sh BUILD_DIR OUT.png [MIDI_NOTE [SECONDS]]
# The recording volume is low enough for the synthesizer's loud note to
# stay within the scope; a real microphone is quieter.
set -euo pipefail
if [ $# -lt 2 ]; then
  echo "usage: $0 BUILD_DIR OUT.png [MIDI_NOTE [SECONDS]]" >&2
  exit 2
fi
here="$(cd "$(dirname "$0")" && pwd)"
build="$(realpath "$1")"
out="$(realpath -m "$2")"
note="${3:-78}"
seconds="${4:-3}"
"$here/../tests/audio/with-pulseaudio.sh" \
  xvfb-run -a -s "-screen 0 640x560x24" \
  "$build/tools/fipplemate_microphone_live" --note "$note" --seconds "$seconds" --volume 12000 --import "$out"
