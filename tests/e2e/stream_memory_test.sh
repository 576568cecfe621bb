#!/usr/bin/env bash
# keystrip-print --input=stream under a memory limit. A million glyphs printed over one
# another ("A" and CR, 999999 times, a 2 MB file) once took 620 MB, every glyph a run of
# its own; a run of glyphs on one line at one pitch is one run now, and each sheet is let
# go once it is written. The release binary runs with its address space limited to 128 MB
# (ulimit -v in the subshell that execs it): what it takes for a tiny stream (some 15 MB),
# the input, and about 100 bytes a glyph. A sanitizer build reserves terabytes of address
# space at start-up and cannot run under such a limit, so it is not tried.
source "$(dirname "$0")/lib.sh" "$@"

print="$(dirname "$KEYSTRIP_BIN")/keystrip-print"
[ -x "$print" ] || { echo "skipped: no keystrip-print beside $KEYSTRIP_BIN (no cairo)"; exit 0; }
if grep -qa __asan_init "$print"; then
  echo "skipped: $print is built with AddressSanitizer, which cannot run under an address-space limit"
  echo "         (./test runs this journey against the release build)"
  exit 0
fi

e2e_dir
awk 'BEGIN { for (i = 0; i < 999999; i++) printf "A\r" }' >"$E2E_DIR/cr.prn"
for format in pdf text; do
  if ! (ulimit -v $((128 * 1024)) && exec "$print" --input=stream -f "$format" -o "$E2E_DIR/out.$format" \
        "$E2E_DIR/cr.prn") 2>"$E2E_DIR/err"; then
    echo "FAIL: -f $format of a million overprinted glyphs does not fit in 128 MB: $(head -c 400 "$E2E_DIR/err")" >&2
    exit 1
  fi
done
[ "$(cat "$E2E_DIR/out.text")" = "A" ] || { echo "FAIL: the text is not one A: $(head -c 100 "$E2E_DIR/out.text")" >&2; exit 1; }
if command -v pdfinfo >/dev/null; then
  pages="$(pdfinfo "$E2E_DIR/out.pdf" | sed -n 's/^Pages: *//p')"
  [ "$pages" = 1 ] || { echo "FAIL: the PDF has '$pages' pages, not 1" >&2; exit 1; }
fi
echo "a million overprinted glyphs to PDF and to text within 128 MB of address space"
