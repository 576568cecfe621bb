#!/usr/bin/env bash
# A fresh machine without a printer port: ./run in a fresh folder, two legends typed, the
# template printed to LPT1. ./run has sent LPT1 to the printer emulator, so the folder now
# holds LPT1.PDF with the legends where the template puts them: at the columns of condensed
# pica (120/7 per inch, 4.2 points a column) and exactly where keystrip-print's own PDF of
# the same template has every word.
# ./run starts its own release build (build/release/keystrip), whatever binary is given.
source "$(dirname "$0")/lib.sh" "$@"

if [ -e /dev/lp0 ]; then
  echo "skipped: this machine has /dev/lp0, so ./run leaves LPT1 to it"
  exit 0
fi
for p in pdftotext pkg-config; do
  command -v "$p" >/dev/null || { echo "skipped: $p is not installed"; exit 0; }
done
pkg-config --exists cairo cairo-ft || { echo "skipped: no cairo, so no keystrip-print"; exit 0; }

e2e_dir
work="$E2E_DIR/fresh folder"
KEYSTRIP_BIN="$E2E_ROOT/run"
E2E_ARGS="'$work'"
E2E_PRELUDE="unset KEYSTRIP_LPT1"
e2e_start
# ./run may have to bring the release build up to date first.
e2e_wait_for "THE OFFICIAL QUILLOR VERSION 1.10" 100
[ -f "$work/SETUP.PRT" ] || e2e_fail "./run did not put SETUP.PRT into the fresh folder"
e2e_keys Space
e2e_at_menu

# F1 "Help", F2 "Quit" (Down goes to the next key).
e2e_type "e"
e2e_wait_for "USE CURSOR KEYS TO SELECT ENTRY TO"
e2e_legend "Help"
e2e_keys Down
e2e_legend "Quit"
e2e_keys Escape
e2e_at_menu

e2e_type "n"
e2e_wait_for "*** PRINT TEMPLATE ***"
e2e_type "y"
e2e_wait_for "NUMBER (1 to 5)"
e2e_type "1"
e2e_at_menu
e2e_poll 10 test -s "$work/LPT1.PDF" || e2e_fail "no LPT1.PDF in the working folder"
e2e_quit

words() { pdftotext -bbox "$1" - | grep '<word ' | sed 's/^ *//'; }
got="$(words "$work/LPT1.PDF")"
[ "$(grep -c '<page ' <(pdftotext -bbox "$work/LPT1.PDF" -))" = 1 ] || e2e_fail "LPT1.PDF is not one page"
# The odd keys' legends centred in 11 columns from column 12, the even keys' in 7 from
# column 50: Help from column 15, Quit from column 50, a quarter inch being 18 points.
x_of() { printf '%s\n' "$got" | sed -n "s/^<word xMin=\"\([0-9.]*\)\".*>$1<\/word>$/\1/p"; }
near() { awk -v a="$1" -v b="$2" 'BEGIN { d = a - b; exit !(d < 0.01 && d > -0.01) }'; }
near "$(x_of Help)" 76.8 || e2e_fail "Help at x $(x_of Help), not 76.8 (18 + 14 x 4.2)"
near "$(x_of Quit)" 223.8 || e2e_fail "Quit at x $(x_of Quit), not 223.8 (18 + 49 x 4.2)"

# The same template as a data file, through keystrip-print's template PDF.
{
  printf '"",0,7,11\r\n"Help"\r\n"Quit"\r\n'
  for _ in $(seq 38); do printf '""\r\n'; done
} >"$E2E_DIR/KEYS.TPL"
(cd "$work" && "$E2E_ROOT/build/release/keystrip-print" -f pdf -o "$E2E_DIR/template.pdf" "$E2E_DIR/KEYS.TPL") ||
  e2e_fail "keystrip-print could not make the template PDF"
want="$(words "$E2E_DIR/template.pdf")"
[ "$got" == "$want" ] || e2e_fail "LPT1.PDF and the template PDF differ: $(diff <(echo "$want") <(echo "$got") | head -5)"
echo "LPT1.PDF: $(printf '%s\n' "$got" | wc -l) words, each where the template PDF has it"
