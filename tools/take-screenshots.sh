#!/usr/bin/env bash
# Renders the windows the AppStream metadata shows and puts them in
# packaging/screenshots (their sizes are in the metadata, checked by a test).
#   tools/take-screenshots.sh BUILD_DIR
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build=$1
shots=$(mktemp -d)
trap 'rm -rf "$shots"' EXIT
xvfb-run -a -s "-screen 0 1280x1024x24" "$build/tools/fipplemate_window_shot" "$shots" > /dev/null
cp "$shots/Form8-three-wrong.png" "$root/packaging/screenshots/practice.png"
cp "$shots/Form1-three-wrong.png" "$root/packaging/screenshots/practice-upright.png"
cp "$shots/Form3-C-auto.png" "$root/packaging/screenshots/select-notes.png"
cp "$shots/Form4-held-note.png" "$root/packaging/screenshots/microphone-setup.png"
ls -l "$root/packaging/screenshots"
