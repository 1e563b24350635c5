#!/usr/bin/env bash
# Soak run of the real program, for memory growth and leaks:
#   bench/soak.sh [SECONDS]      (default 1800; SOAK_SECONDS works too)
# Builds fipplemate with LeakSanitizer in build/soak, starts it on a
# private X display and sound server, turns the microphone on and starts a
# timed drill. For SECONDS a rendered recorder melody loops into the
# microphone and xdotool types an answer every 100 ms (every letter, sharp and
# flat), skipping the slots in which the window sleeps through a wrong
# answer's feedback. VmRSS is sampled 10 s in and then every minute; at the
# end the Exit button ends the program and LeakSanitizer reports. A summary
# is printed; the raw logs stay in SOAK_OUT (default build/soak/run-DATE).
# Windows are driven by accessible name with gui-session.sh and gui.py from
# ../shared/tools beside the checkout (GUI_TOOLS names another folder).
# SOAK_DRILL_SECONDS shortens the drill, to try the restart after its end.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
self="$root/bench/soak.sh"
build="$root/build/soak"
tools="${GUI_TOOLS:-$root/../shared/tools}"

# Every letter, then the sharps and flats that have a button: one cycle
# reaches each of the seventeen answers once.
KEYS=(a b c d e f g shift+a shift+c shift+d shift+f shift+g ctrl+a ctrl+b ctrl+d ctrl+e ctrl+g)

# ---- inside the sound server: display, program, load, samples ---------------
# Globals, for the exit trap.
PIDS=()     # gui-session.sh adds its Xvfb and buses here
loops=()    # the melody and the keys
app=""
work=""

cleanup() {
  local p
  for p in "${loops[@]}"; do kill "$p" 2>/dev/null || true; done
  for p in "${loops[@]}"; do wait "$p" 2>/dev/null || true; done
  if [[ -n $app ]] && kill -0 "$app" 2>/dev/null; then
    kill "$app" 2>/dev/null || true
    sleep 2
    kill -KILL "$app" 2>/dev/null || true
  fi
  for p in "${PIDS[@]}"; do kill "$p" 2>/dev/null || true; done
  [[ -n $work ]] && rm -rf "$work"
  [[ -n ${GUI_SESSION_DIR:-} ]] && rm -rf "$GUI_SESSION_DIR"
  return 0
}

# The program's own recording streams on the sound server.
listening() {
  pactl list source-outputs 2>/dev/null | grep -c "application.process.id = \"$app\"" || true
}

# Types the answers, one every 100 ms. A wrong answer holds the window for
# 600 ms (the blink or the error note); keys typed meanwhile would pile up
# without end, and Exit would wait behind them. So a key is held back while
# the window's thread sleeps (syscall 230, clock_nanosleep), unless
# SOAK_KEYS_UNHELD=1.
type_answers() {
  local out=$1 wid=$2 i=0 sent=0 held=0 next now d c=""
  trap 'kill $c 2>/dev/null; exit 0' TERM
  next=${EPOCHREALTIME/./}
  while :; do
    ((i % ${#KEYS[@]} == 0)) && { xdotool windowfocus "$wid" 2>/dev/null || true; }
    if [[ ${SOAK_KEYS_UNHELD:-0} == 1 || $(cut -d' ' -f1 "/proc/$app/syscall" 2>/dev/null) != 230 ]]; then
      xdotool key --delay 0 "${KEYS[i % ${#KEYS[@]}]}" 2>/dev/null || true
      i=$((i + 1)) sent=$((sent + 1))
    else
      held=$((held + 1))
    fi
    printf '%s %s\n' "$sent" "$held" > "$out/keys.new" && mv "$out/keys.new" "$out/keys"
    next=$((next + 100000))
    now=${EPOCHREALTIME/./}
    d=$((next - now))
    if ((d > 0)); then
      sleep "$((d / 1000000)).$(printf %06d $((d % 1000000)))" & c=$!
      wait $c
    else
      next=$now
    fi
  done
}

session() {
  local seconds=$1 out=$2 wav=$3
  local step=60
  ((seconds < 600)) && step=$(( seconds / 6 > 5 ? seconds / 6 : 5 ))
  echo $$ > "$out/session.pid"
  trap cleanup EXIT
  trap 'exit 130' INT
  trap 'exit 143' TERM HUP

  # A display number nobody uses: gui-session.sh would join a running server.
  local n=90
  while [[ -e /tmp/.X11-unix/X$n || -e /tmp/.X$n-lock ]]; do n=$((n + 1)); done
  # shellcheck source=/dev/null
  . "$tools/gui-session.sh"
  start_gui_session "$n"
  local gui
  read -ra gui <<< "$GUI_PY"

  # A wrong answer blinks. With the error note instead (SOAK_SOUND_ON_ERROR=Yes)
  # the synthesizer plays, but each note also throws away what the microphone
  # has caught so far, and under steady keys no played note is ever heard to
  # its end. The drill outlasts the run unless told otherwise.
  work="$(mktemp -d /tmp/fipplemate-soak.XXXXXX)"
  cat > "$work/Fipplemate.ini" <<INI
[General]
Recorder Key=C
Layout=Horizontal
Notes=Both
Answer Type=Both
Sound on Error=${SOAK_SOUND_ON_ERROR:-No}
Auto Weighting=Yes
[Location]
Top Position= 0
Left Position= 0
[TimeValues]
Drill Timer= ${SOAK_DRILL_SECONDS:-32767}
INI
  cp "$work/Fipplemate.ini" "$out/Fipplemate.ini"

  (cd "$work" && LSAN_OPTIONS="log_path=$out/lsan${SOAK_LSAN_OPTIONS:+:$SOAK_LSAN_OPTIONS}" \
     exec "$build/fipplemate") > "$out/program.log" 2>&1 &
  app=$!
  echo "$app" > "$out/program.pid"
  "${gui[@]}" -t 90 wait "$app" "Start the timed drill" 90 > /dev/null

  local wid
  wid=$(xdotool search --sync --onlyvisible --pid "$app" --name '^Fipplemate' | head -1)

  # The microphone on, then the drill and its countdown.
  start_drill() {
    "${gui[@]}" -t 20 press "$app" "Answer with the microphone" > /dev/null
    for _ in $(seq 50); do
      (($(listening) > 0)) && break
      sleep 0.2
    done
    (($(listening) > 0)) || { echo "soak: the microphone did not open" >&2; return 1; }
    "${gui[@]}" -t 20 press --no-wait "$app" "Start the timed drill" > /dev/null
    "${gui[@]}" -t 20 wait-window "$app" "Countdown" 20 > /dev/null || true
    "${gui[@]}" -t 20 wait-gone "$app" "Countdown" 20 > /dev/null
  }
  # At the end of a drill its results window opens; closing it returns to
  # Note Driller with the microphone off.
  results_open() { (($(xdotool search --onlyvisible --pid "$app" 2>/dev/null | wc -l) > 1)); }
  close_results() {
    local w
    for w in $(xdotool search --onlyvisible --pid "$app"); do
      [[ $w == "$wid" ]] || xdotool windowfocus --sync "$w" key Escape 2>/dev/null || true
    done
    sleep 1
    ! results_open
  }
  local restarts=0
  start_drill
  echo 0 > "$out/drill-restarts"

  # The microphone hears the melody without a break.
  ( trap 'kill $c 2>/dev/null; exit 0' TERM
    while :; do paplay "$wav" & c=$!; wait $c || sleep 1; done ) &
  loops+=($!)
  type_answers "$out" "$wid" &
  loops+=($!)

  local t0 now next=10
  t0=$(date +%s)
  printf 'seconds\tVmRSS_kB\tVmHWM_kB\tthreads\tkeys_sent\tkeys_held\tmic_streams\n' > "$out/rss.tsv"
  sample() {
    local rss hwm thr keys
    rss=$(awk '/^VmRSS:/ {print $2}' "/proc/$app/status")
    hwm=$(awk '/^VmHWM:/ {print $2}' "/proc/$app/status")
    thr=$(awk '/^Threads:/ {print $2}' "/proc/$app/status")
    keys=$(cat "$out/keys" 2>/dev/null || echo "0 0")
    printf '%s\t%s\t%s\t%s\t%s\t%s\t%s\n' "$1" "$rss" "$hwm" "$thr" "${keys% *}" "${keys#* }" "$(listening)" \
      >> "$out/rss.tsv"
    echo "soak: ${1} s  VmRSS ${rss} kB  keys sent ${keys% *}"
  }
  if command -v import > /dev/null; then import -window root "$out/start.png" 2>/dev/null || true; fi
  while :; do
    kill -0 "$app" 2>/dev/null || { echo "soak: the program ended by itself" >&2; echo died > "$out/exit-status"; return 1; }
    now=$(( $(date +%s) - t0 ))
    if ((now >= next)); then
      sample "$next"
      ((next >= seconds)) && break
      next=$(( next < step ? step : next + step ))
      ((next > seconds)) && next=$seconds
    fi
    if results_open && close_results; then
      start_drill
      restarts=$((restarts + 1))
      echo "$restarts" > "$out/drill-restarts"
    fi
    sleep 2 & wait $!
  done
  if command -v import > /dev/null; then import -window root "$out/end.png" 2>/dev/null || true; fi

  # Quiet, then Exit: a clean end lets LeakSanitizer report.
  local p
  for p in "${loops[@]}"; do kill "$p" 2>/dev/null || true; done
  for p in "${loops[@]}"; do wait "$p" 2>/dev/null || true; done
  loops=()
  echo "$(( $(date +%s) - t0 ))" > "$out/load-seconds"
  sleep 2
  if results_open; then close_results || true; fi
  timeout 60 "${gui[@]}" -t 30 press --no-wait "$app" "Exit" > /dev/null || echo "soak: could not press Exit" >&2
  local status=timeout
  for _ in $(seq 600); do
    if ! kill -0 "$app" 2>/dev/null; then
      wait "$app" && status=0 || status=$?
      break
    fi
    sleep 0.5
  done
  echo "$status" > "$out/exit-status"
  [[ $status == timeout ]] && echo "soak: the program did not end within 5 minutes of Exit" >&2
  app=""
  return 0
}

if [[ ${1:-} == --session ]]; then
  shift
  session "$@"
  exit
fi

# ---- outside: build, render, run, summarize ----------------------------------
seconds="${1:-${SOAK_SECONDS:-1800}}"
[[ $seconds =~ ^[0-9]+$ ]] && ((seconds >= 20)) || { echo "usage: bench/soak.sh [SECONDS >= 20]" >&2; exit 2; }
[[ -f $tools/gui-session.sh && -f $tools/gui.py ]] || { echo "soak: no gui-session.sh and gui.py in $tools (set GUI_TOOLS)" >&2; exit 2; }

"$root/tools/install-deps.sh"
# LeakSanitizer alone: it reports leaks at exit without AddressSanitizer's
# shadow memory and quarantine, which grow RSS by themselves and would hide
# the program's own trend.
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFIPPLEMATE_SANITIZE=OFF \
  -DCMAKE_CXX_FLAGS="-fsanitize=leak -fno-omit-frame-pointer" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=leak" \
  -DFIPPLEMATE_TESTS=OFF > /dev/null
cmake --build "$build" --target fipplemate fipplemate_render_melody

out="${SOAK_OUT:-$build/run-$(date +%Y%m%d-%H%M%S)}"
mkdir -p "$out"
out="$(cd "$out" && pwd)"
wav="$out/melody.wav"
LSAN_OPTIONS=detect_leaks=0 "$build/bench/fipplemate_render_melody" "$wav" 60

echo "soak: $seconds s; logs in $out"
# The daemon's own time limit must outlast the run.
PULSE_SECONDS=$((seconds + 1200)) "$root/tests/audio/with-pulseaudio.sh" "$self" --session "$seconds" "$out" "$wav" &
wrapper=$!
# Interrupted: end the session (its trap ends everything it started), then
# summarize what was gathered.
interrupted=0
stop() {
  interrupted=1
  if [[ -f $out/session.pid ]]; then kill -TERM "$(cat "$out/session.pid")" 2>/dev/null || true; fi
}
trap stop INT TERM HUP
rc=0
while kill -0 "$wrapper" 2>/dev/null; do wait "$wrapper" && rc=0 || rc=$?; done
((interrupted)) && rc=130

# ---- summary -------------------------------------------------------------------
{
  echo "== soak summary: $seconds s requested, $(cat "$out/load-seconds" 2>/dev/null || echo '?') s under load"
  read -r keys held < "$out/keys" 2>/dev/null || { keys=0; held=0; }
  load=$(cat "$out/load-seconds" 2>/dev/null || tail -n 1 "$out/rss.tsv" 2>/dev/null | cut -f1)
  [[ $load =~ ^[0-9]+$ ]] || load=0
  awk -v k="$keys" -v h="$held" -v s="$load" 'BEGIN {
    printf "keys sent: %d (%.1f a second), held back while the window slept: %d; drill restarts: ", k, (s > 0 ? k / s : 0), h }'
  cat "$out/drill-restarts" 2>/dev/null || echo "?"
  sorted=$(tail -n +2 "$out/rss.tsv" 2>/dev/null | cut -f2 | grep . | sort -n | tr '\n' ' ' || true)
  awk -F'\t' -v sorted="$sorted" 'NR > 1 && $2 != "" {
      t[++n] = $1; r[n] = $2; m[n] = $7
    }
    END {
      if (n == 0) { print "no RSS samples"; exit }
      split(sorted, s, " ")
      med = (n % 2) ? s[(n + 1) / 2] : (s[n / 2] + s[n / 2 + 1]) / 2
      printf "RSS start (%d s): %.1f MB; end (%d s): %.1f MB; growth: %+.1f MB (%+.1f%%)\n",
             t[1], r[1] / 1024, t[n], r[n] / 1024, (r[n] - r[1]) / 1024, 100 * (r[n] - r[1]) / r[1]
      printf "RSS over %d samples: min %.1f MB, median %.1f MB, max %.1f MB\n", n, s[1] / 1024, med / 1024, s[n] / 1024
      line = "RSS samples (s:MB):"
      for (i = 1; i <= n; i++) line = line sprintf(" %d:%.1f", t[i], r[i] / 1024)
      print line
      low = 0
      for (i = 1; i <= n; i++) if (m[i] < 1) low++
      printf "samples with the microphone off: %d of %d\n", low, n
    }' "$out/rss.tsv" 2>/dev/null || echo "no RSS samples"
  echo "program exit status: $(cat "$out/exit-status" 2>/dev/null || echo '?')"
  shopt -s nullglob
  logs=("$out"/lsan.*)
  if ((${#logs[@]} == 0)); then
    echo "sanitizer logs: none (no leaks reported)"
  else
    # A report is one "Direct/Indirect leak" block; "ours" has a frame in src/.
    awk -v src="$root/src/" '
      function flush() { if (inrep) { if (mine) { ours++; oursBytes += bytes } } inrep = 0 }
      /^(Direct|Indirect) leak of/ {
        flush(); inrep = 1; mine = 0; bytes = $4
        if ($1 == "Direct") { direct++; directBytes += $4 } else { indirect++; indirectBytes += $4 }
        next
      }
      inrep && index($0, src) { mine = 1 }
      inrep && /^$/ { flush() }
      /^SUMMARY: (Address|Leak)Sanitizer: [0-9]+ byte\(s\) leaked/ { total += $3; allocs += $7 }
      /ERROR: (Address|Leak)Sanitizer/ && !/detected memory leaks/ { errors++ }
      END {
        flush()
        printf "LeakSanitizer: %d leak reports (%d direct, %d bytes; %d indirect, %d bytes); total %d bytes in %d allocations\n",
               direct + indirect, direct, directBytes, indirect, indirectBytes, total, allocs
        printf "reports with a frame in src/: %d (%d bytes); other sanitizer errors: %d\n", ours, oursBytes, errors
      }' "${logs[@]}"
  fi
  echo "logs: $out"
} | tee "$out/summary.txt"
exit "$rc"
