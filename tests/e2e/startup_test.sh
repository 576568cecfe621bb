#!/usr/bin/env bash
# Start in a fresh folder with the shipped settings, see the title, press a key, see the
# menu, quit, and find the terminal usable again.
source "$(dirname "$0")/lib.sh" "$@"

e2e_start
e2e_wait_for "THE OFFICIAL QUILLOR VERSION 1.10"
e2e_expect_row 9 "         THE OFFICIAL QUILLOR VERSION 1.10"
e2e_keys Space
e2e_wait_for "PICK A NUMBER"
e2e_expect_row 2 "║ PROGRAM NAME:                          PRINT SIZE: 17 CHARS./INCH"
e2e_expect_row 24 "║                        PICK A NUMBER (0 - 9) OR LETTER (P,S,E,R,C,T,N,L,J,Q,A)║"
e2e_type "q"
e2e_wait_for "ARE YOU SURE"
e2e_type "y"
e2e_wait_exit
e2e_screen | grep -q "EXIT=0" || e2e_fail "quit did not exit with status 0"
e2e_expect_terminal_restored
echo "ok"
