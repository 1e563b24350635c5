#!/usr/bin/env bash
# How fast and how light the program starts, next to a Qt Widgets
# hello-world and to lingot (a GTK tuner): for each run, the time from exec
# to the X server mapping the first window, and the resident memory 3 s
# later. The programs take turns, each run a fresh process in an empty
# working folder, on one Xvfb display and a private sound server. One
# unrecorded round first warms the file cache. Prints every run, then the
# medians and their ratios to the hello-world's.
# usage: bench/startup.sh [RUNS [PROGRAM_BUILD_DIR]]
# The hello-world and the timer come from build/rel (a Release build, made
# here when needed); the program from PROGRAM_BUILD_DIR, build/rel by default.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/.." && pwd)"

if [ -z "${FM_STARTUP_INNER:-}" ]; then
  runs="${1:-11}"
  tools="$root/build/rel"
  program_dir="$(realpath "${2:-$tools}")"
  cmake -S "$root" -B "$tools" -G Ninja -DCMAKE_BUILD_TYPE=Release > /dev/null
  targets=(fipplemate_hello fipplemate_map_watch)
  [ "$program_dir" = "$(realpath "$tools")" ] && targets+=(fipplemate fipplemate_synth)
  cmake --build "$tools" --target "${targets[@]}" > /dev/null
  [ -x "$program_dir/fipplemate" ] || { echo "no $program_dir/fipplemate" >&2; exit 1; }
  command -v lingot > /dev/null || { echo "lingot is not installed (tools/install-deps.sh)" >&2; exit 1; }
  export FM_STARTUP_INNER=1 FM_RUNS="$runs" FM_PROGRAM="$program_dir/fipplemate" \
    FM_HELLO="$tools/bench/fipplemate_hello" FM_WATCH="$tools/bench/fipplemate_map_watch"
  PULSE_SECONDS=3600 exec "$root/tests/audio/with-pulseaudio.sh" \
    xvfb-run -a -s "-screen 0 1280x1024x24" "$0"
fi

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

names=(fipplemate hello lingot)
commands=("$FM_PROGRAM" "$FM_HELLO" lingot)
declare -A maps rss
one_run() { # index -> "map_ms rss_kb"
  local work
  work="$(mktemp -d /tmp/fipplemate-start.XXXXXX)"
  local line
  line="$(cd "$work" && "$FM_WATCH" 3 "${commands[$1]}" 2> /dev/null)" || true
  rm -rf "$work"
  sed -E 's/map_ms=([^ ]+) rss_kb=([^ ]+)/\1 \2/' <<< "$line"
}

for i in 0 1 2; do one_run "$i" > /dev/null; done
for round in $(seq "$FM_RUNS"); do
  for i in 0 1 2; do
    read -r ms kb <<< "$(one_run "$i")"
    printf 'run %2d  %-10s  map %7.1f ms  rss %6.1f MB\n' "$round" "${names[$i]}" "$ms" "$(awk "BEGIN { print $kb / 1024 }")"
    maps[$i]+="$ms "
    rss[$i]+="$(awk "BEGIN { print $kb / 1024 }") "
  done
done

echo
hello_ms="$(tr ' ' '\n' <<< "${maps[1]}" | grep . | median)"
hello_mb="$(tr ' ' '\n' <<< "${rss[1]}" | grep . | median)"
for i in 0 1 2; do
  ms="$(tr ' ' '\n' <<< "${maps[$i]}" | grep . | median)"
  mb="$(tr ' ' '\n' <<< "${rss[$i]}" | grep . | median)"
  printf '%-10s  median map %6.1f ms (%.2f x hello)  median rss %5.1f MB (%.2f x hello)  over %s runs\n' \
    "${names[$i]}" "$ms" "$(awk "BEGIN { print $ms / $hello_ms }")" "$mb" "$(awk "BEGIN { print $mb / $hello_mb }")" "$FM_RUNS"
done
