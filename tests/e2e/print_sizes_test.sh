#!/usr/bin/env bash
# Type a template at each print size: at 17 characters per inch, then at 15 (the legends
# are cut to the new maxima), then at 20 (longer legends fit); store it and print it into
# a disk file at 20, and check the whole screen at each step and the files left behind.
source "$(dirname "$0")/lib.sh" "$@"

print_size() {  # the menu's print size command, choice $1, answering the question with Y
  e2e_type s
  e2e_wait_for "*** CHOOSE PRINT SIZE ***"
  e2e_type y
  e2e_wait_for "CHOOSE A NUMBER (1 - 3)"
  e2e_type "$1"
  e2e_wait_for "DO YOU WANT SELECTED PRINT SIZE?"
}

e2e_start
e2e_wait_for "THE OFFICIAL QUILLOR VERSION 1.10"
e2e_keys Space
e2e_at_menu

# 17 characters per inch: F1 takes 11 characters, F2 seven.
e2e_type e
e2e_wait_for "USE CURSOR KEYS TO SELECT ENTRY TO"
e2e_legend "Open a file"
e2e_keys Down
e2e_legend "Replace"
e2e_keys Escape
e2e_at_menu
e2e_expect_screen_file print_sizes/menu_17.txt

# 15: the question, then both legends cut to 10 and 6.
print_size 1
e2e_expect_screen_file print_sizes/question_15.txt
e2e_type y
e2e_at_menu
e2e_wait_for "PRINT SIZE: 15 CHARS./INCH"
e2e_expect_screen_file print_sizes/menu_15.txt
# Typing at 15: Ctrl+F1 and Alt+F10, each to its maximum; one more letter is refused.
e2e_type e
e2e_wait_for "USE CURSOR KEYS TO SELECT ENTRY TO"
e2e_keys Right
e2e_legend "Undo last!"
e2e_keys Right Right Down Down Down Down Down Down Down Down Down Space
e2e_wait_for "MAX. LENGTH =  6"
e2e_type "Leave?"
e2e_watch_output
e2e_type "x"
# The notice stands for a tenth of a second: look for it in what was written.
e2e_wait_written "TOO LONG !!"
e2e_wait_gone "TOO LONG !!"
e2e_expect_screen_file print_sizes/field_15.txt
e2e_keys Enter
e2e_wait_for "USE CURSOR KEYS TO SELECT ENTRY TO"
e2e_keys Escape
e2e_at_menu

# 20: nothing is cut, and the maxima are 13 and 8.
print_size 3
e2e_type y
e2e_at_menu
e2e_wait_for "PRINT SIZE: 20 CHARS./INCH"
e2e_type e
e2e_wait_for "USE CURSOR KEYS TO SELECT ENTRY TO"
e2e_legend "Open the file"
e2e_keys Down
e2e_legend "Replace!"
e2e_keys Escape
e2e_at_menu
e2e_expect_screen_file print_sizes/menu_20.txt

# Store it, keep it in memory, and find the file byte for byte.
e2e_type t
e2e_wait_for "*** STORE DATA ***"
e2e_type y
e2e_name_file a SIZES.TPL
e2e_wait_for "CLEAR MEMORY (Y or N)"
e2e_expect_screen_file print_sizes/clear_question.txt
e2e_type n
e2e_at_menu
want="$E2E_DIR/.want"
{
  printf '"%20s",1,8,13\r\n' ""
  printf '"Open the file"\r\n"Replace!"\r\n'
  for _ in $(seq 8); do printf '""\r\n'; done
  printf '"Undo last!"\r\n'
  for _ in $(seq 28); do printf '""\r\n'; done
  printf '"Leave?"\r\n'
} >"$want"
cmp -s "$E2E_DIR/SIZES.TPL" "$want" || e2e_fail "SIZES.TPL: $(cmp "$E2E_DIR/SIZES.TPL" "$want" 2>&1)"

# Print it into a disk file at 20: 349 lines at the shipped 1/72 inch spacing, the 20 per
# inch codes around the drawing, the legends in their cells.
e2e_type n
e2e_wait_for "*** PRINT TEMPLATE ***"
e2e_type y
e2e_wait_for "NUMBER (1 to 5)"
e2e_type 5
e2e_name_file A SIZES.PRN
e2e_at_menu
out="$E2E_DIR/SIZES.PRN"
[ -f "$out" ] || e2e_fail "no SIZES.PRN"
lines=$(tr -cd '\n' <"$out" | wc -c)
[ "$lines" = 349 ] || e2e_fail "SIZES.PRN has $lines lines, expected 349"
start=$(sed -n 9p "$out" | od -An -tx1 | tr -d ' \n')
[ "$start" = 1b4d0f1b41010d0a ] || e2e_fail "line 9 of SIZES.PRN is not the 20 per inch start string: $start"
grep -q "^           Open the file|                             |Replace!|" "$out" ||
  e2e_fail "the F1/F2 legend row is not in SIZES.PRN"
e2e_expect_screen_file print_sizes/menu_20.txt

e2e_quit
echo "ok"
