#!/usr/bin/env bash
# What a terminal may send besides keys: mouse reports of three kinds, bracketed paste
# markers, focus reports, replies to queries, keys held with Alt, Ctrl or Shift and
# sequences nobody knows. At every kind of prompt they change nothing on the screen, and
# the next real key is taken as usual. Here the title, the menu, the line editor and edit
# mode; hostile_print_prompts_test.sh has the print size choice and the print's prompts,
# hostile_dialogues_test.sh and hostile_driver_settings_test.sh the rest.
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

e2e_quit
e2e_expect_terminal_restored
echo "ok"
