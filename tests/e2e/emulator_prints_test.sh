#!/usr/bin/env bash
# A fresh machine without a printer port and without KEYSTRIP_LPTn: ./run in a fresh
# folder, a template typed and printed to LPT1, a legend added and printed to LPT1 again,
# then to LPT2. The program itself prints through keystrip-print beside it: LPT1-001.PDF
# and LPT1-002.PDF both stay, each the classic drawing with the legends at the columns of
# condensed pica (120/7 per inch, 4.2 points a column) and exactly where keystrip-print's
# own PDF of the same template has every word; LPT2-001.PDF is the top-row strip of the
# template in memory. When the program ends it names the three files.
# ./run starts its own release build (build/release/keystrip), whatever binary is given.
source "$(dirname "$0")/lib.sh" "$@"

for n in 0 1; do
  if [ -e /dev/lp$n ]; then
    echo "skipped: this machine has /dev/lp$n, so the program prints to it"
    exit 0
  fi
done
for p in pdftotext pdfinfo pkg-config; do
  command -v "$p" >/dev/null || { echo "skipped: $p is not installed"; exit 0; }
done
pkg-config --exists cairo cairo-ft || { echo "skipped: no cairo, so no keystrip-print"; exit 0; }

e2e_dir
work="$E2E_DIR/fresh folder"
KEYSTRIP_BIN="$E2E_ROOT/run"
E2E_ARGS="'$work'"
E2E_PRELUDE="unset KEYSTRIP_LPT1 KEYSTRIP_LPT2 KEYSTRIP_LPT3 KEYSTRIP_LPT4"
e2e_start
# ./run may have to bring the release build up to date first.
e2e_wait_for "THE OFFICIAL QUILLOR VERSION 1.10" 100
[ -f "$work/SETUP.PRT" ] || e2e_fail "./run did not put SETUP.PRT into the fresh folder"
e2e_keys Space
e2e_at_menu

print_to() {  # the menu's print to port $1
  e2e_type "n"
  e2e_wait_for "*** PRINT TEMPLATE ***"
  e2e_type "y"
  e2e_wait_for "NUMBER (1 to 5)"
  e2e_type "$1"
  e2e_at_menu
}

# F1 "Help", F2 "Quit" (Down goes to the next key), printed to LPT1.
e2e_type "e"
e2e_wait_for "USE CURSOR KEYS TO SELECT ENTRY TO"
e2e_legend "Help"
e2e_keys Down
e2e_legend "Quit"
e2e_keys Escape
e2e_at_menu
print_to 1
e2e_poll 10 test -s "$work/LPT1-001.PDF" || e2e_fail "no LPT1-001.PDF in the working folder"

# F3 "Find" added, then LPT1 again and LPT2.
e2e_type "e"
e2e_wait_for "USE CURSOR KEYS TO SELECT ENTRY TO"
e2e_keys Down Down
e2e_legend "Find"
e2e_keys Escape
e2e_at_menu
print_to 1
e2e_poll 10 test -s "$work/LPT1-002.PDF" || e2e_fail "no LPT1-002.PDF in the working folder"
print_to 2
e2e_poll 10 test -s "$work/LPT2-001.PDF" || e2e_fail "no LPT2-001.PDF in the working folder"
e2e_quit

# The lines after the program's end, joined where the terminal wrapped them.
joined="$(e2e_tmux capture-pane -p -J -t "$E2E_SESSION" -S 0 -E 24)"
for f in LPT1-001 LPT1-002 LPT2-001; do
  grep -qxF "keystrip: ${f%-*} printed to $work/$f.PDF" <<<"$joined" ||
    e2e_fail "the end does not name $work/$f.PDF: $joined"
done
[ "$(ls "$work" | grep -c '\.PDF$')" = 3 ] || e2e_fail "not three PDFs: $(ls "$work")"

words() { pdftotext -bbox "$1" - | grep '<word ' | sed 's/^ *//'; }
pages() { pdfinfo "$1" | sed -n 's/^Pages: *//p'; }
x_of() { printf '%s\n' "$1" | sed -n "s/^<word xMin=\"\([0-9.]*\)\".*>$2<\/word>$/\1/p"; }
centre_of() {
  printf '%s\n' "$1" | sed -n "s/^<word xMin=\"\([0-9.]*\)\" yMin=\"[0-9.]*\" xMax=\"\([0-9.]*\)\".*>$2<\/word>$/\1 \2/p" |
    awk '{ printf "%.3f", ($1 + $2) / 2 }'
}
near() { awk -v a="$1" -v b="$2" 'BEGIN { d = a - b; exit !(d < 0.01 && d > -0.01) }'; }
# The same template as a data file, through keystrip-print's own PDF of LAYOUT.
template_words() {  # template_words WITH-FIND LAYOUT
  {
    printf '"",0,7,11\r\n"Help"\r\n"Quit"\r\n'
    if [ "$1" = 1 ]; then printf '"Find"\r\n'; else printf '""\r\n'; fi
    for _ in $(seq 37); do printf '""\r\n'; done
  } >"$E2E_DIR/KEYS.TPL"
  (cd "$work" && "$E2E_ROOT/build/release/keystrip-print" --layout="$2" -f pdf -o "$E2E_DIR/template.pdf" "$E2E_DIR/KEYS.TPL") ||
    e2e_fail "keystrip-print could not make the template PDF"
  words "$E2E_DIR/template.pdf"
}

# Both classic prints: one page each, the odd keys' legends centred in 11 columns from
# column 12, the even keys' in 7 from column 50: Help from column 15, Quit from column 50,
# Find from column 15, a quarter inch being 18 points.
for n in 1 2; do
  pdf="$work/LPT1-00$n.PDF"
  got="$(words "$pdf")"
  [ "$(pages "$pdf")" = 1 ] || e2e_fail "$pdf is not one page"
  near "$(x_of "$got" Help)" 76.8 || e2e_fail "Help at x $(x_of "$got" Help) in $pdf, not 76.8 (18 + 14 x 4.2)"
  near "$(x_of "$got" Quit)" 223.8 || e2e_fail "Quit at x $(x_of "$got" Quit) in $pdf, not 223.8 (18 + 49 x 4.2)"
  want="$(template_words "$((n - 1))" classic)"
  [ "$got" == "$want" ] || e2e_fail "$pdf and the template PDF differ: $(diff <(echo "$want") <(echo "$got") | head -5)"
done
grep -q '>Find<' <<<"$(words "$work/LPT1-001.PDF")" && e2e_fail "the first print has the legend added after it"
near "$(x_of "$(words "$work/LPT1-002.PDF")" Find)" 76.8 || e2e_fail "Find is not at x 76.8 in the second print"

# The strip: an A4 page across, the legends under F1, F2 and F3, 19.05 mm (54 points)
# apart, and the whole page as keystrip-print's own strip of the template.
strip="$(words "$work/LPT2-001.PDF")"
pdfinfo "$work/LPT2-001.PDF" | grep -q '^Page size: *841.89 x 595.276 pts' || e2e_fail "LPT2-001.PDF is not A4 across"
help_at="$(centre_of "$strip" Help)"
for w in "Help F1 0" "Quit F2 54" "Find F3 108"; do
  read -r legend key offset <<<"$w"
  near "$(centre_of "$strip" "$legend")" "$(centre_of "$strip" "$key")" ||
    e2e_fail "$legend centred at $(centre_of "$strip" "$legend"), not under $key at $(centre_of "$strip" "$key")"
  near "$(centre_of "$strip" "$legend")" "$(awk -v a="$help_at" -v o="$offset" 'BEGIN { printf "%.3f", a + o }')" ||
    e2e_fail "$legend is not $offset points right of Help"
done
grep -q '>F12<' <<<"$strip" || e2e_fail "LPT2-001.PDF has no F12: not the top-row strip"
want="$(template_words 1 top-row)"
[ "$strip" == "$want" ] || e2e_fail "LPT2-001.PDF and the strip differ: $(diff <(echo "$want") <(echo "$strip") | head -5)"
echo "LPT1-001.PDF, LPT1-002.PDF and LPT2-001.PDF, each word where keystrip-print's own PDF has it"
