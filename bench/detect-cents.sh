#!/usr/bin/env bash
# How in tune fipplemate-detect says the notes are: every note of both
# recorders rendered by the synthesizer (bench/RenderNoteSet.cpp), held
# 0.6 s, detuned by the channel's fine tuning from -45 to +45 cents. A
# soundfont's own notes are off by a few cents or more, so each note is
# measured against itself undetuned: the error is its cents detuned, less
# its cents at 0, less the detuning (around the circle). Prints, per font,
# recorder and detuning, the notes heard, how many have a figure, and the
# median and largest error; then the largest error of all. Some of the
# FluidR3 font's notes are recordings whose pitch wanders by 10 to 20
# cents: a figure taken a few milliseconds earlier or later differs.
#   bench/detect-cents.sh BUILD_DIR [DIR] [DETECTOR FLAGS...]
# DIR (default BUILD_DIR/bench/cents-set) keeps the renders.
set -euo pipefail

build=${1:?usage: $0 BUILD_DIR [DIR] [DETECTOR FLAGS...]}
dir=${2:-$build/bench/cents-set}
shift $(( $# >= 2 ? 2 : 1 ))
detect="$build/fipplemate-detect"
render="$build/bench/fipplemate_render_note_set"
for program in "$detect" "$render"; do
  [ -x "$program" ] || { echo "no $program: build it first" >&2; exit 2; }
done
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}
mkdir -p "$dir"
tunes="-45 -30 -15 0 15 30 45"
fonts="TimGM6mb:/usr/share/sounds/sf2/TimGM6mb.sf2 FluidR3:/usr/share/sounds/sf2/FluidR3_GM.sf2"
melody=$(seq -s ' ' 1 28)
running=0
for font in $fonts; do
  [ -f "${font#*:}" ] || continue
  for key in C F; do
    for tune in $tunes; do
      name="${font%%:*}_${key}_$tune"
      [ -f "$dir/$name.wav" ] && continue
      "$render" --recording "$dir/$name" --soundfont "${font#*:}" --key $key --melody "$melody" \
        --held 600 600 --gap 300 300 --velocity 110 --tune "$tune" > /dev/null &
      running=$((running + 1))
      if [ $running -ge "$(nproc)" ]; then
        wait -n
        running=$((running - 1))
      fi
    done
  done
done
wait
for wav in "$dir"/*.wav; do
  "$detect" "$wav" "$@" > "${wav%.wav}.heard"
done

python3 - "$dir" "$tunes" <<'PY'
import glob, math, os, statistics, sys

folder, tunes = sys.argv[1], [float(t) for t in sys.argv[2].split()]


def heard(path):
    """played note's onset -> cents (None for -): the first report made
    while it or the gap after it sounded, whichever note it was named."""
    onsets = [float(line.split()[0]) for line in open(path[:-len(".heard")] + ".notes").read().splitlines()[1:]
              if line.strip()]
    notes = {}
    for line in open(path).read().splitlines()[1:]:
        if line.startswith("#") or not line.strip():
            continue
        f = line.split("\t")
        time = float(f[0])
        before = [onset for onset in onsets if onset <= time]
        if f[4] != "-" and before and before[-1] not in notes:
            notes[before[-1]] = None if f[5] == "-" else float(f[5])
    return notes


worst = (0.0, "")
print(f"{'font':9} {'key':3} {'tune':>5} {'heard':>5} {'figures':>7} {'median err':>10} {'max err':>8}")
for base in sorted({os.path.basename(p).rsplit("_", 2)[0] for p in glob.glob(os.path.join(folder, "*.heard"))}):
    for key in ("C", "F"):
        zero_path = os.path.join(folder, f"{base}_{key}_0.heard")
        if not os.path.exists(zero_path):
            continue
        zero = heard(zero_path)
        for tune in tunes:
            notes = heard(os.path.join(folder, f"{base}_{key}_{tune:g}.heard"))
            errors = []
            for index, cents in notes.items():
                if cents is None or zero.get(index) is None:
                    continue
                off = cents - zero[index] - tune
                errors.append(abs(off - 100 * round(off / 100)))
            figures = sum(c is not None for c in notes.values())
            if errors and max(errors) > worst[0]:
                worst = (max(errors), f"{base} {key} {tune:+g}")
            med = f"{statistics.median(errors):.2f}" if errors else "-"
            top = f"{max(errors):.2f}" if errors else "-"
            print(f"{base:9} {key:3} {tune:+5g} {len(notes):5} {figures:7} {med:>10} {top:>8}")
print(f"largest error: {worst[0]:.2f} cents ({worst[1]})")
PY
