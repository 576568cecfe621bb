#!/usr/bin/env bash
# Fill in legends in edit mode with the real arrow keys and the terminal's own Backspace
# key, run one field over its maximum, type one legend ahead of the screen, leave with ESC,
# change the program name, and find on the data screen exactly what was typed.
source "$(dirname "$0")/lib.sh" "$@"
export LC_ALL=C.UTF-8  # the substrings below count characters, not bytes

# An 80-column row of blanks with each TEXT placed at its column: COL TEXT COL TEXT ...
layout() {
  local row
  row="$(printf '%80s' '')"
  while [ $# -gt 0 ]; do
    row="${row:0:$1-1}$2${row:$1-1+${#2}}"
    shift 2
  done
  printf '%s' "$row"
}

# Columns 2 to 79 of row N must read as the layout given (the frame is not looked at).
expect_inside() {
  local n="$1" want got
  shift
  want="$(layout "$@")"
  want="${want:1:78}"
  want="${want%"${want##*[! ]}"}"
  got="$(e2e_screen | sed -n "${n}p")"
  got="${got:1:78}"
  got="${got%"${got##*[! ]}"}"
  [ "$got" == "$want" ] || e2e_fail "row $n inside the frame: expected [$want] got [$got]"
}

# A legend row of the data screen: key number N and the four legends.
legend_row() {
  local n="$1"
  expect_inside $((5 + n)) 3 "F" 4 " $n" 7 ":" 10 "$2" 27 "$3" 44 "$4" 61 "$5"
}

e2e_start
e2e_wait_for "THE OFFICIAL QUILLOR VERSION 1.10"
e2e_keys Space
e2e_wait_for "PICK A NUMBER"

e2e_type "e"
e2e_wait_for "USE CURSOR KEYS TO SELECT ENTRY TO"

# F1: a slip mended with Backspace.
e2e_keys Space
e2e_wait_for "MAX. LENGTH =  11"
e2e_type "Hepp"
e2e_keys BSpace BSpace
e2e_type "lp"
e2e_wait_for "F1   = Help"
e2e_keys Enter
e2e_wait_for "USE CURSOR KEYS TO SELECT ENTRY TO"

# F2: seven places; the eighth letter is refused.
e2e_keys Down Space
e2e_wait_for "MAX. LENGTH =  7"
e2e_type "Searches"
e2e_wait_for "F2   = Searche"
e2e_keys Enter
e2e_wait_for "USE CURSOR KEYS TO SELECT ENTRY TO"

# Ctrl+F2, one cell to the right.
e2e_keys Right Space
e2e_wait_for "CF2  ="
e2e_type "Quit"
e2e_keys Enter
e2e_wait_for "USE CURSOR KEYS TO SELECT ENTRY TO"

# Shift+F1, typed ahead in one go: the keys are handled in the order sent.
e2e_keys Up Right Space
e2e_type "  Tab"
e2e_keys Enter
# The selecting help was on the screen before these keys too: wait for the field to go.
for ((i = 0; i < 200; i++)); do
  screen="$(e2e_screen)"
  if ! grep -qF "MAX. LENGTH" <<<"$screen" && grep -qF "Tab" <<<"$screen"; then break; fi
  sleep 0.05
done
[ "$i" -lt 200 ] || e2e_fail "the typed-ahead legend did not end"

# Alt+F1, then against the right edge: the selection stays. ESC in the field keeps the
# legend as it was (empty).
e2e_keys Right Right Space
e2e_wait_for "AF1  ="
e2e_type "xyz"
e2e_keys Escape
e2e_wait_for "USE CURSOR KEYS TO SELECT ENTRY TO"
e2e_keys Escape
e2e_wait_for "PICK A NUMBER"

legend_row 1 "Help" "" "  Tab" ""
legend_row 2 "Searche" "Quit" "" ""
legend_row 3 "" "" "" ""

# The program name.
e2e_type "c"
e2e_wait_for "ARE YOU SURE"
e2e_type "y"
e2e_wait_for "NEW NAME:"
e2e_type "My Editor"
e2e_keys Enter
e2e_wait_for "PICK A NUMBER"
expect_inside 2 3 "PROGRAM NAME: " 17 "My Editor" 42 "PRINT SIZE: 17 CHARS./INCH"
legend_row 1 "Help" "" "  Tab" ""

e2e_quit
echo "ok"
