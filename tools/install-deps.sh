#!/usr/bin/env bash
# Installs the Debian packages the build, the program and the tests need.
# Does nothing when all of them are there; uses sudo when not root.
# --packaging adds what checks the Debian package.
set -euo pipefail

PACKAGES=(
  # build
  g++ cmake ninja-build pkgconf
  qt6-base-dev qt6-base-dev-tools libgl-dev
  libfluidsynth-dev librtmidi-dev qt6-multimedia-dev libpulse-dev qt6-svg-dev qt6-charts-dev libqt6opengl6-dev
  libfftw3-dev libsqlite3-dev
  # the built-in synthesizer's General MIDI soundfont; the larger one is for
  # the tests that check recorder notes in both
  timgm6mb-soundfont fluid-soundfont-gm
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev
  # benchmark comparisons; the start-up timer and its peer program
  aubio-tools hyperfine libxcb1-dev lingot
  # the history file checked after each kill (bench/history-kills.sh)
  sqlite3
  # recordings as from real rooms: noise made and mixed at set levels
  sox
  # a third General MIDI soundfont for the recordings of connected playing
  musescore-general-soundfont-small
  # the settings fuzzer
  clang libclang-rt-14-dev
  # a private sound server and print service for the end-to-end tests
  pulseaudio pulseaudio-utils procps cups printer-driver-cups-pdf poppler-utils
  # fonts the windows use (text and engraved music), and a display server for screenshots and ./run without a desktop
  fonts-liberation fontconfig lilypond-fonts xvfb xauth
  # the soak benchmark: typed answers, and its windows driven by accessible name
  xdotool x11-utils dbus-daemon at-spi2-core python3-gi gir1.2-atspi-2.0
  # screenshots of a display (import)
  imagemagick
  # the Debian package (tools/build-package.sh) and the checks of its menu
  # entry and metadata
  dpkg-dev desktop-file-utils appstream man-db
)
# Checking the package as Debian does (tools/package-test.sh)
if [ "${1:-}" = --packaging ]; then
  PACKAGES+=(lintian)
fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q '^install ok installed$'; then
    missing+=("$p")
  fi
done

[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
SUDO=()
[ "$(id -u)" -ne 0 ] && SUDO=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${SUDO[@]}" apt-get update -qq
"${SUDO[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
