#!/usr/bin/env bash
# Runs a command with a print service of its own: cupsd with a PDF printer
# as the default, whose jobs land as PDF files in $FIPPLEMATE_PRINT_DIR.
# Needs root (cupsd and lpadmin) and no real printer.
set -euo pipefail
out="$(mktemp -d /tmp/fipplemate-print.XXXXXX)"
chmod 777 "$out"
# cups-pdf writes each job under the submitting user's home; point it here.
conf=/etc/cups/cups-pdf.conf
cp "$conf" "$out/cups-pdf.conf.saved"
sed -i -e "s|^Out .*|Out $out|" -e "s|^#\?AnonDirName .*|AnonDirName $out|" "$conf"
running() { lpstat -r 2>/dev/null | grep -q 'is running'; }
started=""
if ! running; then
  mkdir -p /run/cups
  cupsd -f &
  started=$!
  for _ in $(seq 200); do running && break; sleep 0.05; done
fi
cleanup() {
  cp "$out/cups-pdf.conf.saved" "$conf"
  lpadmin -x FipplemateTestPDF 2>/dev/null || true
  [ -n "$started" ] && { kill "$started" 2>/dev/null || true; wait "$started" 2>/dev/null || true; }
  rm -rf "$out"
}
trap cleanup EXIT
# The PDF printer takes PostScript; made with the default renderer the fonts
# lose their text on the way (Type 3 glyphs), with pdftocairo they keep it.
lpadmin -p FipplemateTestPDF -v cups-pdf:/ -E -P /usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd \
  -o pdftops-renderer-default=pdftocairo
lpadmin -d FipplemateTestPDF
export FIPPLEMATE_PRINT_DIR="$out"
"$@"
