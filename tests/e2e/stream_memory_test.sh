#!/usr/bin/env bash
# keystrip-print --input=stream under a memory limit. A million glyphs printed over one
# another ("A" and CR, 999999 times, a 2 MB file) once took 620 MB, every glyph a run of
# its own, and so did a line that changes pitch at every glyph; the glyphs of one line at
# one pitch are one run now, and each sheet is let go once it is written. The release binary runs with its address space limited to 128 MB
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
# A at pica, B condensed (SI, DC2), then back to column 1: 999998 glyphs.
awk 'BEGIN { for (i = 0; i < 499999; i++) printf "A\017B\022\r" }' >"$E2E_DIR/pitches.prn"
for stream in cr pitches; do
  for format in pdf text; do
    if ! (ulimit -v $((128 * 1024)) && exec "$print" --input=stream -f "$format" -o "$E2E_DIR/$stream.$format" \
          "$E2E_DIR/$stream.prn") 2>"$E2E_DIR/err"; then
      echo "FAIL: -f $format of $stream.prn does not fit in 128 MB: $(head -c 400 "$E2E_DIR/err")" >&2
      exit 1
    fi
  done
done
for want in "cr A" "pitches AB"; do
  set -- $want
  [ "$(cat "$E2E_DIR/$1.text")" = "$2" ] || { echo "FAIL: the text of $1.prn is not $2: $(head -c 100 "$E2E_DIR/$1.text")" >&2; exit 1; }
done
if command -v pdfinfo >/dev/null; then
  for stream in cr pitches; do
    pages="$(pdfinfo "$E2E_DIR/$stream.pdf" | sed -n 's/^Pages: *//p')"
    [ "$pages" = 1 ] || { echo "FAIL: the PDF of $stream.prn has '$pages' pages, not 1" >&2; exit 1; }
  done
fi
# Out of memory is a failed run like any other: a line that says so, status 1, and the
# earlier output left as it was (60 MB of text in 60 MB of address space cannot fit).
head -c 60000000 /dev/zero | tr '\0' A >"$E2E_DIR/huge.prn"
echo earlier >"$E2E_DIR/kept.pdf"
status=0
(ulimit -v $((60 * 1024)) && exec "$print" --input=stream -f pdf -o "$E2E_DIR/kept.pdf" "$E2E_DIR/huge.prn") \
  2>"$E2E_DIR/err" || status=$?
[ "$status" = 1 ] || { echo "FAIL: out of memory ended with status $status, not 1: $(head -c 400 "$E2E_DIR/err")" >&2; exit 1; }
grep -q "^keystrip-print: out of memory" "$E2E_DIR/err" || { echo "FAIL: out of memory said: $(head -c 400 "$E2E_DIR/err")" >&2; exit 1; }
[ "$(cat "$E2E_DIR/kept.pdf")" = earlier ] || { echo "FAIL: the earlier output was not left as it was" >&2; exit 1; }
echo "a million glyphs overprinted, at one pitch and at two, to PDF and to text within 128 MB of address space"
