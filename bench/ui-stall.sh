#!/usr/bin/env bash
# The practice window's longest stall in Follow Me: the program starts on a
# private X display and sound server, Follow Me is entered with its default
# settings (a note of 1 s and an answer of 1 s every 2 s period), and for
# SECONDS an accessibility probe (bench/ui-stall-probe.py) asks the window
# for its place every 10 ms and times each answer. A learner's click or a
# screen reader waits as long. Target: a longest answer of 50 ms or less.
#   bench/ui-stall.sh [SECONDS [PROGRAM ...]]      (default 60 build/rel/fipplemate)
# Several programs (say an older build beside this one) run in turn and are
# reported side by side. gui-session.sh and gui.py come from ../shared/tools
# beside the checkout (GUI_TOOLS names another folder).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
tools="${GUI_TOOLS:-$root/../shared/tools}"

if [[ -z ${FM_STALL_INNER:-} ]]; then
  seconds="${1:-60}"
  shift || true
  programs=("$@")
  if ((${#programs[@]} == 0)); then
    cmake --build "$root/build/rel" --target fipplemate > /dev/null
    programs=("$root/build/rel/fipplemate")
  fi
  for i in "${!programs[@]}"; do
    [[ -x ${programs[i]} ]] || { echo "no program ${programs[i]}" >&2; exit 1; }
    programs[i]="$(realpath "${programs[i]}")"
  done
  export FM_STALL_INNER=1
  PULSE_SECONDS=$((600 + 2 * seconds * ${#programs[@]})) exec "$root/tests/audio/with-pulseaudio.sh" "$0" "$seconds" \
    "${programs[@]}"
fi

seconds="$1"
shift
PIDS=()
app=""
work=""
cleanup() {
  [[ -n $app ]] && kill "$app" 2> /dev/null || true
  local p
  for p in "${PIDS[@]}"; do kill "$p" 2> /dev/null || true; done
  [[ -n $work ]] && rm -rf "$work"
  [[ -n ${GUI_SESSION_DIR:-} ]] && rm -rf "$GUI_SESSION_DIR"
  return 0
}
trap cleanup EXIT

# A display nobody uses: a server found on it would be reused.
display=""
for n in $(seq 150 199); do
  [[ -e /tmp/.X11-unix/X$n || -e /tmp/.X$n-lock ]] || { display=$n; break; }
done
[[ -n $display ]] || { echo "no free display" >&2; exit 1; }
# shellcheck source=/dev/null
. "$tools/gui-session.sh"
start_gui_session "$display" > /dev/null

results=()
for program in "$@"; do
  work="$(mktemp -d /tmp/fipplemate-stall.XXXXXX)"
  (cd "$work" && exec "$program" > "$work/out.log" 2>&1) &
  app=$!
  $GUI_PY -t 30 wait Fipplemate "Follow Me" > /dev/null
  # A real click: the program's first input also starts loading the synthesizer.
  $GUI_PY click Fipplemate "Follow Me" > /dev/null
  sleep 4 # the countdown
  line="$(/usr/bin/python3 "$root/bench/ui-stall-probe.py" "$app" "$seconds")"
  results+=("$(printf '%-50s %s' "$program" "$line")")
  kill "$app" 2> /dev/null || true
  wait "$app" 2> /dev/null || true
  app=""
  rm -rf "$work"
  work=""
done
echo "Follow Me, ${seconds} s, window asked every 10 ms; answer times:"
printf '%s\n' "${results[@]}"
