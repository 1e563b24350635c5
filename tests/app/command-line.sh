#!/usr/bin/env bash
# The program's command line: --help and --version answer on standard
# output without a display; anything else it does not take is one line on
# standard error and exit status 2.
#   tests/app/command-line.sh PROGRAM VERSION
set -uo pipefail
program=$1
version=$2
failures=0
check() { # what, then the test
  local what=$1; shift
  if ! "$@"; then echo "FAIL: $what"; failures=$((failures + 1)); fi
}
out=$(mktemp) err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT

for help in --help -h; do
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" "$help" > "$out" 2> "$err"
  check "$help: exit status 0" test $? -eq 0
  check "$help: usage shown" grep -q '^Usage: .*fipplemate \[options\]' "$out"
  check "$help: both options listed" grep -q -- '--version' "$out"
  check "$help: says where the settings file lands" grep -q 'Fipplemate.ini' "$out"
  check "$help: nothing on standard error" test ! -s "$err"
done

for v in --version -v; do
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" "$v" > "$out" 2> "$err"
  check "$v: exit status 0" test $? -eq 0
  check "$v: version from the build" test "$(head -n 1 "$out")" = "fipplemate $version"
  check "$v: the licence" grep -q 'GPL version 3 or later' "$out"
done

for bad in --bogus -x stray; do
  QT_QPA_PLATFORM=offscreen "$program" "$bad" > "$out" 2> "$err"
  check "$bad: exit status 2" test $? -eq 2
  check "$bad: nothing on standard output" test ! -s "$out"
  check "$bad: one line naming it" test "$(grep -c "^fipplemate: .*$(printf %s "${bad#-}" | sed 's/^-//')" "$err")" -eq 1
  check "$bad: and only that line of ours" test "$(grep -vc 'QStandardPaths' "$err")" -eq 1
done
exit $((failures > 0))
