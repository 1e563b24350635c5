#!/usr/bin/env bash
# `cmake --install` lays down exactly what an installed Fipplemate needs,
# where a Linux desktop looks for it, and nothing of the build's own.
#   tests/packaging/install-tree.sh BUILD_DIR LIBDIR APP_ID
set -uo pipefail
build=$1 libdir=$2 id=$3
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
if ! DESTDIR="$stage" cmake --install "$build" --prefix /usr > "$stage.log" 2>&1; then
  cat "$stage.log"; rm -f "$stage.log"; exit 1
fi
rm -f "$stage.log"

expected=$(sort <<EOF2
usr/bin/fipplemate
usr/bin/fipplemate-detect
usr/$libdir/fipplemate/fipplemate_progress_plot.so
usr/$libdir/fipplemate/fipplemate_synth.so
usr/share/applications/$id.desktop
usr/share/doc/fipplemate/changelog.gz
usr/share/doc/fipplemate/copyright
usr/share/icons/hicolor/scalable/apps/$id.svg
usr/share/man/man1/fipplemate-detect.1.gz
usr/share/man/man1/fipplemate.1.gz
usr/share/metainfo/$id.metainfo.xml
EOF2
)
actual=$(cd "$stage" && find . -type f -printf '%P\n' | sort)
if [ "$actual" != "$expected" ]; then
  echo "FAIL: installed files differ from the list (< expected, > installed):"
  diff <(printf '%s\n' "$expected") <(printf '%s\n' "$actual")
  exit 1
fi
failures=0
for page in fipplemate.1 fipplemate-detect.1; do
  if ! gzip -t "$stage/usr/share/man/man1/$page.gz"; then echo "FAIL: $page.gz is not gzip"; failures=1; fi
done
for program in fipplemate fipplemate-detect; do
  if [ ! -x "$stage/usr/bin/$program" ]; then echo "FAIL: $program is not executable"; failures=1; fi
done
exit $failures
