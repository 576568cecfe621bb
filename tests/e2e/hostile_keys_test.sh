#!/usr/bin/env bash
# What a terminal may send besides keys: mouse reports of three kinds, bracketed paste
# markers, focus reports, replies to queries, keys held with Alt, Ctrl or Shift and
# sequences nobody knows. At every kind of prompt they change nothing on the screen, and
# the next real key is taken as usual.
source "$(dirname "$0")/lib.sh" "$@"

# Each sequence as hex bytes; all of them end inside the burst, so none waits for more.
# They go in one burst, in this order.
noise_bytes=(
  1b 5b 4d 20 21 21                         # X10 mouse report
  1b 5b 3c 30 3b 31 30 3b 35 4d 1b 5b 3c 30 3b 31 30 3b 35 6d  # SGR press, release
  1b 5b 33 32 3b 31 30 3b 35 4d             # urxvt mouse report
  1b 5b 32 30 30 7e 1b 5b 32 30 31 7e       # an empty bracketed paste
  1b 5b 49 1b 5b 4f                         # focus in, focus out
  1b 5b 3f 31 3b 32 63                      # a device attributes reply
  1b 5d 31 31 3b 72 67 62 3a 30 2f 30 2f 30 07  # a colour reply
  1b 78 1b 31 1b 0d 1b 1b 5b 41             # Alt-x, Alt-1, Alt-Enter, Alt-Up
  1b 5b 31 3b 35 41 1b 5b 5a 1b 4f 32 50    # Ctrl-Up, Shift-Tab, Shift-F1
  1b 5b 32 33 7e 1b 5b 39 39 7a 1b 5b 39 37 3b 35 75  # F11, unknown, kitty key
)
noise() { e2e_send_bytes "${noise_bytes[@]}"; }

# At a prompt: the noise leaves the whole screen as it was, and the program running.
unmoved() {
  e2e_wait_quiet
  e2e_screen >"$E2E_DIR/.before"
  noise
  e2e_wait_read
  e2e_wait_quiet
  e2e_expect_screen <"$E2E_DIR/.before"
  [ -n "$(e2e_pid)" ] || e2e_fail "the program ended at: $1"
}

e2e_dir
e2e_start "KEYSTRIP_LPT1=$E2E_DIR/lpt1.prn"
e2e_wait_for "THE OFFICIAL QUILLOR VERSION 1.10"
unmoved "the title"
e2e_keys Space
e2e_at_menu
unmoved "the menu"

# A yes/no confirmation and the line editor.
e2e_type c
e2e_wait_for "ARE YOU SURE"
unmoved "ARE YOU SURE"
e2e_type y
e2e_wait_for "NEW NAME:"
unmoved "the line editor, nothing typed"
e2e_type "Ed"
unmoved "the line editor, text typed"
e2e_type "it"
e2e_keys Enter
e2e_at_menu
e2e_wait_for "PROGRAM NAME: Edit"

# Edit mode, selecting and typing.
e2e_type e
e2e_wait_for "USE CURSOR KEYS TO SELECT ENTRY TO"
unmoved "edit mode"
e2e_keys Down Space
e2e_wait_for "MAX. LENGTH =  7"
unmoved "a legend's field"
e2e_type "Keep"
e2e_keys Enter
e2e_wait_for "USE CURSOR KEYS TO SELECT ENTRY TO"
e2e_keys Escape
e2e_at_menu
e2e_row 7 | grep -q "F 2 :  Keep" || e2e_fail "F2 is not Keep: [$(e2e_row 7)]"

# The print size choice.
e2e_type s
e2e_wait_for "*** CHOOSE PRINT SIZE ***"
e2e_type y
e2e_wait_for "CHOOSE A NUMBER (1 - 3)"
unmoved "the print size choice"
e2e_type 2
e2e_at_menu

# The device menu and the file name prompt.
e2e_type n
e2e_wait_for "*** PRINT TEMPLATE ***"
e2e_type y
e2e_wait_for "NUMBER (1 to 5)"
unmoved "the device menu"
e2e_type 5
e2e_wait_for "DRIVE LETTER (A TO Z):"
unmoved "the drive letter"
e2e_type a
e2e_wait_for "PATH:"
unmoved "the path"
e2e_keys Enter
e2e_wait_for "FILE NAME:"
e2e_type "N.PRN"
e2e_keys Enter
e2e_at_menu
[ -s "$E2E_DIR/N.PRN" ] || e2e_fail "no N.PRN printed"

# Store, and its clear memory question.
e2e_type t
e2e_wait_for "*** STORE DATA ***"
e2e_type y
e2e_name_file a "K.TPL"
e2e_wait_for "CLEAR MEMORY (Y or N)"
unmoved "CLEAR MEMORY"
e2e_type n
e2e_at_menu
grep -q '^"Keep"' "$E2E_DIR/K.TPL" || e2e_fail "K.TPL does not hold the legend"

# The drive error dialogue.
e2e_type r
e2e_wait_for "*** RETRIEVE DATA ***"
e2e_type y
e2e_name_file a "NONE.TPL"
e2e_wait_for "A DRIVE ERROR HAS RESULTED,"
unmoved "the drive error dialogue"
e2e_type n
e2e_at_menu

# The printer driver settings: the questions and the line input.
e2e_type p
e2e_wait_for "*** SET PRINTER DRIVER SETTINGS ***"
e2e_type y
e2e_wait_for "PICK A NUMBER (1-2)"
unmoved "the line spacing question"
e2e_type 1
e2e_wait_for "CODE SETTING FOR 15 CPI?"
unmoved "a pitch question"
e2e_type y
e2e_wait_for "SELECTING 15 CPI MODE"
unmoved "the line input, empty"
e2e_type "27 103"
unmoved "the line input, codes typed"
e2e_keys Enter
for step in "SETTING 1/ 48  SPACING" "CANCELLING 15 CPI MODE OR" "SETTING 1/6 SPACING" "PAPER ADVANCE TO NEXT PAGE"; do
  e2e_wait_for "$step"
  e2e_keys Enter
done
e2e_wait_for "CODE SETTING FOR 17 CPI?"
e2e_type n
e2e_wait_for "CODE SETTING FOR 20 CPI?"
e2e_type n
e2e_wait_for "THE IBM GRAPHICS PRINTER?"
unmoved "the IBM question"
e2e_type n
e2e_at_menu
start=$(sed -n 10p "$E2E_DIR/SETUP.PRT" | od -An -c | tr -s ' ')
[ "$start" == ' " 033 g " \r \n' ] || e2e_fail "the 15 per inch start string is [$start]"

# The display mode question, then quit.
e2e_type a
e2e_wait_for "DO YOU WANT ANSI GRAPHICS?"
unmoved "the display mode question"
e2e_type y
e2e_at_menu
e2e_type q
e2e_wait_for "*** QUIT PROGRAM ***"
unmoved "the quit confirmation"
e2e_type y
e2e_wait_exit
[ "$(e2e_exit_status)" = 0 ] || e2e_fail "quit did not exit with status 0"
e2e_expect_terminal_restored
echo "ok"
