#!/usr/bin/env bash
# The noise of hostile_noise.sh, as in hostile_keys_test.sh, at the print size choice and
# the print's prompts: it changes nothing on the screen, and the next real key is taken as
# usual, up to the print into a file.
source "$(dirname "$0")/lib.sh" "$@"
source "$(dirname "$0")/hostile_noise.sh"

start_at_menu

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
