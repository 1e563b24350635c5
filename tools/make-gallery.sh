#!/usr/bin/env bash
# Renders the contact sheet of every note's staff and chart (both keys, both
# spellings, both orientations) at pixel ratio 2: tools/make-gallery.sh [OUT.png]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="$(realpath -m "${1:-gallery.png}")"
"$root/tools/install-deps.sh"
cmake -S "$root" -B "$root/build/release" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DFIPPLEMATE_TESTS=OFF -DFIPPLEMATE_BENCH=OFF > /dev/null
cmake --build "$root/build/release" --target fipplemate_gallery > /dev/null
mkdir -p "${XDG_RUNTIME_DIR:=/tmp/fipplemate-runtime-$(id -u)}" && chmod 700 "$XDG_RUNTIME_DIR"
export XDG_RUNTIME_DIR
QT_QPA_PLATFORM=offscreen QT_SCALE_FACTOR=2 "$root/build/release/tools/fipplemate_gallery" "$out"
echo "$out"
