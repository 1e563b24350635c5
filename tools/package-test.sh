#!/usr/bin/env bash
# Builds the Debian package in a fresh folder, checks it as Debian does,
# installs it on this machine, tries the installed programs as a user
# would, and removes it again. It installs and removes system packages, so
# ./test runs it only when FIPPLEMATE_TEST_PACKAGE=1.
#   tools/package-test.sh [SCREENSHOT.png]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
shot="${1:-}"
SUDO=()
[ "$(id -u)" -ne 0 ] && SUDO=(sudo)
export DEBIAN_FRONTEND=noninteractive
id=$(sed -n 's/^set(FIPPLEMATE_APP_ID "\(.*\)")$/\1/p' "$root/CMakeLists.txt")
work=$(mktemp -d)
installed=0
cleanup() {
  [ -n "${pid:-}" ] && kill "$pid" 2> /dev/null
  [ -n "${xvfb:-}" ] && kill "$xvfb" 2> /dev/null
  if [ "$installed" = 1 ]; then "${SUDO[@]}" apt-get purge -y -qq fipplemate > /dev/null 2>&1 || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
step() { printf '\n== %s\n' "$*"; }
fail() { echo "FAIL: $*"; exit 1; }

"$root/tools/install-deps.sh" --packaging

step "build the package in a fresh folder"
deb=$("$root/tools/build-package.sh" "$work/build" 2> "$work/build.log") || { tail -40 "$work/build.log"; fail "the build"; }
cp "$deb" "$work/"
deb="$work/$(basename "$deb")"
# From here on nothing can come from the build tree.
rm -rf "$work/build"
echo "$(basename "$deb"): $(stat -c %s "$deb") bytes"
dpkg-deb --field "$deb" Package Version Section Depends

step "lintian"
lintian --display-info --pedantic --display-experimental --fail-on error,warning "$deb" 2>&1 | grep -v 'root privileges' || true
lintian --pedantic --fail-on error,warning "$deb" > /dev/null 2>&1 || fail "lintian found errors or warnings"
echo "lintian: no errors or warnings"

step "install: apt install ./$(basename "$deb")"
"${SUDO[@]}" apt-get install -y -qq "$deb" 2>&1 | grep -v '^debconf' | tail -5
installed=1
dpkg -s fipplemate | grep -E '^(Status|Version):'
command -v fipplemate fipplemate-detect

step "validate what is installed"
desktop-file-validate "/usr/share/applications/$id.desktop" && echo "desktop-file-validate: passed"
appstreamcli validate --no-net --pedantic --no-color "/usr/share/metainfo/$id.metainfo.xml"
test -f "/usr/share/icons/hicolor/scalable/apps/$id.svg" || fail "no icon"
for page in fipplemate fipplemate-detect; do
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -Tutf8 -Z "$page" 2>&1 > /dev/null)
  [ -z "$warnings" ] || fail "man $page: $warnings"
  echo "man $page: $(man -w "$page"), renders without warnings"
done
fipplemate --version | head -n 2

step "start the installed fipplemate under Xvfb from an empty folder"
empty="$work/empty"
mkdir "$empty"
display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp > /dev/null 2>&1 &
xvfb=$!
export DISPLAY=$display
for _ in $(seq 50); do xdpyinfo > /dev/null 2>&1 && break; sleep 0.1; done
(cd "$empty" && exec env -u QT_QPA_PLATFORM HOME="$empty" fipplemate > "$work/program.log" 2>&1) &
pid=$!
window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Fipplemate' | head -n 1) || true
[ -n "$window" ] || { cat "$work/program.log"; fail "no window appeared"; }
echo "window: $(xdotool getwindowname "$window")"
xprop -id "$window" WM_CLASS
# As it starts: a wrong answer below blinks the note away for a moment.
sleep 1
[ -n "$shot" ] && import -display "$display" -window root "$shot" && echo "screenshot: $shot"
# The learner's first key loads the synthesizer, from its installed place.
xdotool windowfocus --sync "$window" key a
module=""
for _ in $(seq 100); do
  module=$(grep -o '/[^ ]*fipplemate_synth\.so' "/proc/$pid/maps" | head -n 1) && break
  sleep 0.1
done
[ -n "$module" ] || fail "the synthesizer module did not load"
echo "synthesizer module: $module"
if grep -q -e "$root" -e "$work/build" "/proc/$pid/maps"; then
  fail "the installed program maps files from the source or build tree"
fi
echo "nothing mapped from $root or the build tree"
kill "$pid"; wait "$pid" 2> /dev/null || true
pid=""

step "fipplemate-detect on a WAV (D5, 587.33 Hz)"
sox -n -r 44100 -b 16 -c 1 "$work/d5.wav" synth 1 sine 587.33 fade 0.02 1 0.02 pad 0.5 0.5 vol 0.5
fipplemate-detect "$work/d5.wav" | tee "$work/detect.txt"
awk -F'\t' 'NR > 1 && $5 != "-" { found = 1 } END { exit !found }' "$work/detect.txt" || fail "no note heard"

step "remove"
"${SUDO[@]}" apt-get purge -y -qq fipplemate 2>&1 | tail -2
installed=0
! command -v fipplemate > /dev/null || fail "fipplemate is still there"
test ! -e "/usr/share/applications/$id.desktop" || fail "the menu entry is still there"
echo "removed"
echo
echo "package test passed"
