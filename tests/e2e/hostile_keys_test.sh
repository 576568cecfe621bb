#!/usr/bin/env bash
# What a terminal may send besides keys: mouse reports of three kinds, bracketed paste
# markers, focus reports, replies to queries, keys held with Alt, Ctrl or Shift and
# sequences nobody knows. At every kind of prompt they change nothing on the screen, and
# the next real key is taken as usual. Here the title, the menu, the line editor, edit mode,
# the print size choice and the print's prompts; hostile_dialogues_test.sh has the rest.
source "$(dirname "$0")/lib.sh" "$@"
source "$(dirname "$0")/hostile_noise.sh"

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

e2e_quit
e2e_expect_terminal_restored
echo "ok"
