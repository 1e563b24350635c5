#!/usr/bin/env bash
# What listening in the practice window costs: the real program's CPU time
# (utime + stime of every thread, from /proc/PID/stat) as a share of one core,
# while a recorder melody plays into the virtual microphone of a private sound
# server. Runs alternate with lingot (a GTK tuner that listens from the
# start) on the same server and display; the script prints every run, the
# medians and their ratio.
#   bench/listen-cpu.sh BUILD_DIR [RUNS [SECONDS]]     (default 5 runs of 20 s)
# BUILD_DIR should be a Release build with the targets fipplemate and
# fipplemate_render_melody. Needs xvfb, xdotool, pulseaudio-utils and lingot.
# The microphone is switched on by a click on its button, whose place in
# the window comes from the layout written here (LISTEN_CLICK="X Y" moves it).
# LISTEN_WAVE="KEY=VALUE" puts one line into the settings file's [WAVE] section, e.g.
# LISTEN_WAVE="Follow Fast Playing=No" for the block detector.
# LISTEN_PERF=FILE records the program's runs with perf record (DWARF call graphs) into FILE
# (the last run's stays); its figures then include perf's own cost.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

if [[ ${1:-} != --inside ]]; then
  if [ $# -lt 1 ]; then
    echo "usage: $0 BUILD_DIR [RUNS [SECONDS]]" >&2
    exit 2
  fi
  build="$(realpath "$1")"
  for t in "$build/fipplemate" "$build/bench/fipplemate_render_melody"; do
    [ -x "$t" ] || { echo "no $t; build it first" >&2; exit 1; }
  done
  for c in Xvfb xdotool paplay pactl lingot; do
    command -v "$c" > /dev/null || { echo "$c is missing" >&2; exit 1; }
  done
  runs="${2:-5}"
  seconds="${3:-20}"
  PULSE_SECONDS=$(( runs * (seconds + 30) * 2 + 300 )) \
    exec "$here/../tests/audio/with-pulseaudio.sh" "$0" --inside "$build" "$runs" "$seconds"
fi

build="$2"
runs="$3"
seconds="$4"
ticks=$(getconf CLK_TCK)
work="$(mktemp -d /tmp/fipplemate-listen.XXXXXX)"
xvfb=""
player=""
app=""
cleanup() {
  [[ -n $player ]] && { kill "$player" 2>/dev/null || true; wait "$player" 2>/dev/null || true; }
  [[ -n $app ]] && { kill "$app" 2>/dev/null || true; wait "$app" 2>/dev/null || true; }
  [[ -n $xvfb ]] && { kill "$xvfb" 2>/dev/null || true; wait "$xvfb" 2>/dev/null || true; }
  rm -rf "$work"
}
trap cleanup EXIT

# A display of our own; a window manager would move the window, so none.
n=95
while [[ -e /tmp/.X11-unix/X$n || -e /tmp/.X$n-lock ]]; do n=$((n + 1)); done
Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp > "$work/xvfb.log" 2>&1 &
xvfb=$!
export DISPLAY=":$n"
for _ in $(seq 100); do xdotool getdisplaygeometry > /dev/null 2>&1 && break; sleep 0.05; done

"$build/bench/fipplemate_render_melody" "$work/melody.wav" 60 > /dev/null
( trap 'kill $c 2>/dev/null; exit 0' TERM
  while :; do paplay "$work/melody.wav" & c=$!; wait $c || sleep 1; done ) &
player=$!

# The recording streams of a process on the private server.
streams() { pactl list source-outputs 2>/dev/null | grep -c "application.process.id = \"$1\"" || true; }
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }

# CPU share of process $1 over $seconds, once it has listened 3 s; with
# a second argument, perf records it meanwhile into that file.
measure() {
  local pid=$1 t0 c0 t1 c1
  sleep 3
  t0=$(date +%s%N); c0=$(cpu_ticks "$pid")
  if [[ -n ${2:-} ]]; then
    perf record -q --call-graph dwarf -o "$2" -p "$pid" -- sleep "$seconds" > /dev/null 2>&1
  else
    sleep "$seconds"
  fi
  t1=$(date +%s%N); c1=$(cpu_ticks "$pid")
  awk -v c="$((c1 - c0))" -v hz="$ticks" -v ns="$((t1 - t0))" 'BEGIN { printf "%.3f", 100 * c / hz / (ns / 1e9) }'
}

wait_streams() {
  for _ in $(seq 100); do
    (($(streams "$1") > 0)) && return 0
    sleep 0.1
  done
  return 1
}

run_fipplemate() {
  local dir="$work/program" wid share
  rm -rf "$dir" && mkdir -p "$dir"
  cat > "$dir/Fipplemate.ini" <<INI
[General]
Recorder Key=C
Layout=Horizontal
Notes=Both
Answer Type=Both
Sound on Error=No
[Location]
Top Position= 0
Left Position= 0
[WAVE]
${LISTEN_WAVE:-}
INI
  (cd "$dir" && exec "$build/fipplemate") > "$work/program.log" 2>&1 &
  app=$!
  wid=$(timeout 30 xdotool search --sync --onlyvisible --pid "$app" --name '^Fipplemate' | head -1)
  sleep 1
  # The button "Answer with the microphone": (180, 4380) twips, 975 x 555.
  read -r x y <<< "${LISTEN_CLICK:-44 310}"
  xdotool mousemove --window "$wid" "$x" "$y" click 1
  wait_streams "$app" || { echo "listen-cpu: fipplemate did not open the microphone" >&2; return 1; }
  share=$(measure "$app" "${LISTEN_PERF:-}")
  kill "$app"; wait "$app" 2>/dev/null || true; app=""
  echo "$share"
}

run_lingot() {
  local share
  (cd "$work" && exec lingot) > "$work/lingot.log" 2>&1 &
  app=$!
  wait_streams "$app" || { echo "listen-cpu: lingot did not open the microphone" >&2; return 1; }
  share=$(measure "$app")
  kill "$app"; wait "$app" 2>/dev/null || true; app=""
  echo "$share"
}

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

ours=()
theirs=()
for i in $(seq "$runs"); do
  a=$(run_fipplemate)
  b=$(run_lingot)
  printf '  run %s: fipplemate %s %%  lingot %s %%\n' "$i" "$a" "$b"
  ours+=("$a")
  theirs+=("$b")
done
a=$(printf '%s\n' "${ours[@]}" | median)
b=$(printf '%s\n' "${theirs[@]}" | median)
printf 'median CPU of one core while listening, %s runs of %s s:\n' "$runs" "$seconds"
printf '  fipplemate %s %%\n  lingot     %s %%\n' "$a" "$b"
awk -v a="$a" -v b="$b" 'BEGIN { if (a > 0) printf "  ratio lingot / fipplemate: %.1f\n", b / a }'
