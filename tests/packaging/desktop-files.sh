#!/usr/bin/env bash
# What the desktop and the package managers read: the menu entry, the
# AppStream metadata and the man pages pass their validators, and say what
# the build says (version, names, screenshot sizes).
#   tests/packaging/desktop-files.sh GENERATED_DIR SOURCE_DIR VERSION APP_ID
set -uo pipefail
generated=$1 source=$2 version=$3 id=$4
failures=0
check() { # what, then the test
  local what=$1; shift
  if ! "$@"; then echo "FAIL: $what"; failures=$((failures + 1)); fi
}
desktop=$generated/$id.desktop
metainfo=$generated/$id.metainfo.xml

check "desktop entry validates" desktop-file-validate "$desktop"
entry() { grep -m1 "^$1=" "$desktop" | cut -d= -f2-; }
check "desktop entry starts the program" test "$(entry Exec)" = fipplemate
check "desktop entry's icon is the installed one" test "$(entry Icon)" = "$id"
check "desktop entry's categories" test "$(entry Categories)" = "Education;Music;"
for word in recorder flute sight-reading fingering "ear training"; do
  check "keyword $word" grep -q "^Keywords=\(.*;\)\?$word;" "$desktop"
done

# Pedantic: any remark at all fails, not only errors.
out=$(appstreamcli validate --no-net --pedantic --no-color "$metainfo" 2>&1)
check "metadata validates: $out" test $? -eq 0
check "metadata without remarks: $out" sh -c '! printf "%s\n" "$1" | grep -q "^[EWIP]:"' sh "$out"
check "metadata's release is this version" grep -q "<release version=\"$version\"" "$metainfo"
check "metadata launches the desktop entry" grep -q "<launchable type=\"desktop-id\">$id.desktop<" "$metainfo"

# Every screenshot named is in the source tree at the size it claims.
shots=0
while read -r width height name; do
  shots=$((shots + 1))
  file=$source/packaging/screenshots/$name
  check "screenshot $name is there" test -f "$file"
  [ -f "$file" ] || continue
  size=$(python3 -c 'import struct,sys; d=open(sys.argv[1],"rb").read(24); print(*struct.unpack(">II", d[16:24]))' "$file")
  check "screenshot $name is ${width}x$height, not ${size/ /x}" test "$size" = "$width $height"
done < <(sed -n 's|.*<image type="source" width="\([0-9]*\)" height="\([0-9]*\)">.*/\([^/]*\)</image>.*|\1 \2 \3|p' "$metainfo")
check "screenshots listed" test "$shots" -ge 1

for page in fipplemate.1 fipplemate-detect.1; do
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$generated/$page" 2>&1 > /dev/null)
  check "$page renders without warnings: $warnings" test -z "$warnings"
  check "$page names this version" grep -q "\"Fipplemate $version\"" "$generated/$page"
done
check "the man page says where the settings file lands" grep -q 'Fipplemate.ini' "$generated/fipplemate.1"
check "the README installs the package of this version" \
  grep -q "^sudo apt install ./build/package/fipplemate_${version}_amd64.deb$" "$source/README.md"
exit $((failures > 0))
