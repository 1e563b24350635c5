#!/usr/bin/env bash
# Golden outputs of the detector: renders a small varied set of recordings
# (bench/listening-set.py --small: both recorders, every kind of playing),
# runs BUILD_DIR/fipplemate-detect with its default flags (and those the
# set names for a recording, such as --a4 415) on each and
# compares its output byte for byte with tests/audio/golden/NAME.heard. A
# difference fails, naming the notes that moved in each recording.
#   tests/audio/golden-listening.sh BUILD_DIR            compare
#   tests/audio/golden-listening.sh BUILD_DIR --update   rewrite the golden files
# The recordings are kept in BUILD_DIR/tests/audio/golden-set and made
# again only when the scripts or code that make them change.
set -euo pipefail

usage="usage: $0 BUILD_DIR [--update]"
build=$(cd "${1:?$usage}" && pwd)
update=${2:-}
[ -z "$update" ] || [ "$update" = --update ] || { echo "$usage" >&2; exit 2; }
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
golden="$here/golden"
detect="$build/fipplemate-detect"
for program in "$detect" "$build/bench/fipplemate_render_note_set"; do
  [ -x "$program" ] || { echo "no $program: build it first" >&2; exit 2; }
done
# FluidSynth's own allocations outlive the renderer.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}

set_dir="$build/tests/audio/golden-set"
stamp=$(cat "$root/bench/listening-set.py" "$root/bench/RenderNoteSet.cpp" \
  "$root/src/audio/platform/BuiltInSynth.cpp" "$root/src/audio/platform/synth/FluidSynthModule.cpp" |
  md5sum | cut -d' ' -f1)
if [ "$(cat "$set_dir/STAMP" 2>/dev/null)" != "$stamp" ] || [ ! -f "$set_dir/SET.tsv" ]; then
  rm -rf "$set_dir"
  python3 "$root/bench/listening-set.py" "$build" "$set_dir" --small
  echo "$stamp" > "$set_dir/STAMP"
fi

heard="$build/tests/audio/golden-heard"
rm -rf "$heard"
mkdir -p "$heard"
# Each line's NAME, KEY and any flags come after the fixed words.
cut -f1,3,5 "$set_dir/SET.tsv" | tr '\t' ' ' |
  xargs -P "$(nproc)" -L 1 sh -c 'set_dir=$1 heard=$2 name=$3 key=$4; shift 4
    "$0" "$set_dir/$name.wav" --key "$key" "$@" > "$heard/$name.heard"' "$detect" "$set_dir" "$heard" ||
  { echo "fipplemate-detect failed" >&2; exit 1; }

changed=0
names=$(cut -f1 "$set_dir/SET.tsv")
for name in $names; do
  if ! cmp -s "$golden/$name.heard" "$heard/$name.heard"; then
    changed=$((changed + 1))
    if [ -f "$golden/$name.heard" ]; then
      echo "== $name: the notes heard changed"
      python3 "$here/golden-diff.py" "$golden/$name.heard" "$heard/$name.heard" "$set_dir/$name.notes"
    else
      echo "== $name: no golden file yet"
    fi
  fi
done
stale=0
for file in "$golden"/*.heard; do
  [ -e "$file" ] || continue
  name=$(basename "$file" .heard)
  if ! grep -qx "$name" <<< "$names"; then
    echo "== $name: a golden file for no recording of the set"
    stale=$((stale + 1))
  fi
done

count=$(wc -w <<< "$names")
if [ "$update" = --update ]; then
  mkdir -p "$golden"
  rm -f "$golden"/*.heard
  cp "$heard"/*.heard "$golden/"
  echo "golden: $count files written, $changed of them changed, $stale removed"
  exit 0
fi
if [ $changed -gt 0 ] || [ $stale -gt 0 ]; then
  echo "golden: $changed of $count recordings heard differently, $stale golden files left over;" \
    "if the change is meant, rewrite them with: $0 BUILD_DIR --update"
  exit 1
fi
echo "golden: all $count recordings heard as before"
