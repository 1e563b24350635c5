#!/usr/bin/env bash
# Builds the Debian package fipplemate_VERSION_amd64.deb into BUILD_DIR
# (default build/package), with Debian's hardening flags, and prints its path.
#   tools/build-package.sh [BUILD_DIR]
# Install it with: sudo apt install ./build/package/fipplemate_*_amd64.deb
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build/package}"
"$root/tools/install-deps.sh" >&2

export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cxxflags="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
ldflags="$(dpkg-buildflags --get LDFLAGS)"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DFIPPLEMATE_FOR_INSTALL=ON -DFIPPLEMATE_TESTS=OFF -DFIPPLEMATE_BENCH=OFF \
  -DCMAKE_STRIP="$root/tools/strip-like-debian.sh" \
  -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags" \
  -DCMAKE_MODULE_LINKER_FLAGS="$ldflags" -DCMAKE_SHARED_LINKER_FLAGS="$ldflags" >&2
cmake --build "$build" >&2
rm -f "$build"/fipplemate_*.deb
(cd "$build" && cpack -G DEB >&2)
ls "$build"/fipplemate_*_amd64.deb
