#!/usr/bin/env bash
# Runs note detectors over a set of recordings with known notes and scores
# each (bench/score-notes.py): fipplemate-detect in every setting given, and
# aubionotes when asked. bench/detect-accuracy.sh, bench/detect-rooms.sh and
# bench/detect-listening.sh share it.
#   bench/score-set.sh BUILD_DIR DIR [--rests] [--delay] [--categories] SETTING...
# DIR holds NAME.wav with NAME.notes. With a DIR/SET.tsv the recordings are
# the ones it names, in its order and with its categories (and any
# fipplemate-detect flags it gives a recording, such as --a4 415), and
# totals per category follow; without one, every NAME.wav, in the key its table names.
# A SETTING is LABEL=FLAGS, fipplemate-detect's flags split at spaces
# ("now=" for none), or "aubionotes": Debian's aubionotes with its defaults,
# its notes turned into the recorder's note indices
# (bench/aubionotes-heard.py). --rests, --delay and --categories go to
# bench/score-notes.py, with --lead 0 for fipplemate-detect (its time is
# when it reported the note, so a report stands only for a note that had
# started) and 0.05 for aubionotes (its onsets may come a little early).
# The runs go side by side, one per core.
set -euo pipefail

usage="usage: $0 BUILD_DIR DIR [--rests] [--delay] [--categories] SETTING..."
build=${1:?$usage}
dir=${2:?$usage}
shift 2
here="$(cd "$(dirname "$0")" && pwd)"
score=()
settings=()
for arg in "$@"; do
  case $arg in
    --rests|--delay|--categories) score+=("$arg") ;;
    aubionotes|*=*) settings+=("$arg") ;;
    *) echo "$usage" >&2; exit 2 ;;
  esac
done
[ ${#settings[@]} -gt 0 ] || { echo "$usage" >&2; exit 2; }
export detect="$build/fipplemate-detect"
[ -x "$detect" ] || { echo "no $detect: build the fipplemate-detect target first" >&2; exit 2; }
for setting in "${settings[@]}"; do
  if [ "$setting" = aubionotes ] && ! command -v aubionotes >/dev/null; then
    echo "aubionotes missing (package aubio-tools)" >&2; exit 2
  fi
done

heard=$(mktemp -d)
trap 'rm -rf "$heard"' EXIT
# NAME KEY [FLAGS...] per line.
if [ -f "$dir/SET.tsv" ]; then
  cut -f1,3,5 "$dir/SET.tsv" | tr '\t' ' ' > "$heard/list"
  score+=(--set "$dir/SET.tsv")
else
  for wav in "$dir"/*.wav; do
    name=$(basename "$wav" .wav)
    echo "$name $(head -n 1 "$dir/$name.notes" | cut -d' ' -f2)"
  done > "$heard/list"
fi

# One recording in one setting: $1 NAME, $2 KEY, then the recording's own
# flags; $out, $setting, $dir set.
listen() {
  if [ "$setting" = aubionotes ]; then
    aubionotes -i "$dir/$1.wav" | python3 "$here/aubionotes-heard.py" "$2" > "$out/$1.heard"
  else
    local flags
    read -r -a flags <<< "${setting#*=}"
    "$detect" "$dir/$1.wav" --key "$2" "${flags[@]}" "${@:3}" > "$out/$1.heard"
  fi
}
export -f listen
export dir here

for setting in "${settings[@]}"; do
  label=${setting%%=*}
  export out="$heard/$label" setting
  mkdir -p "$out"
  xargs -P "$(nproc)" -L 1 bash -c 'listen "$@"' _ < "$heard/list"
  echo
  # A report of fipplemate-detect is timed when it was made, so it stands
  # only for a note that had started; aubionotes' onsets may come a little
  # early.
  lead=0
  if [ "$setting" = aubionotes ]; then
    lead=0.05
    echo "== aubionotes: aubionotes -i FILE (its defaults). It works offline: its time is the onset it found," \
      "when the note started, not when the note was known; its delay is that onset less the played one."
  else
    echo "== $label: fipplemate-detect ${setting#*=}"
  fi
  python3 "$here/score-notes.py" "$dir" "$out" --lead "$lead" "${score[@]}"
done
