#!/usr/bin/env bash
# Switch to the plain display, see the whole screen redrawn in it and SETUP.MON written;
# start again and find the plain display from the start; switch back to ANSI graphics.
source "$(dirname "$0")/lib.sh" "$@"

expect_mon() {
  local got
  got="$(od -An -c "$E2E_DIR/SETUP.MON" | tr -s ' ')"
  [ "$got" == "$1" ] || e2e_fail "SETUP.MON holds [$got], expected [$1]"
}

e2e_start
e2e_wait_for "THE OFFICIAL QUILLOR VERSION 1.10"
e2e_keys Space
e2e_at_menu

e2e_type a
e2e_wait_for "DO YOU WANT ANSI GRAPHICS?"
# Keys other than Y and N leave the question as it is.
e2e_keys Enter Escape Up F1
e2e_type x
e2e_wait_quiet
e2e_expect_screen_file display_mode/question.txt
e2e_type n
e2e_wait_for "<P>rinter driver settings"
e2e_expect_screen_file display_mode/plain_menu.txt
expect_mon " 1 \r \n"
e2e_quit

# The next launch starts plain: the title looks the same, the menu is plain.
e2e_type "clear; exec_keystrip"
e2e_keys Enter
e2e_wait_for "THE OFFICIAL QUILLOR VERSION 1.10"
e2e_expect_screen_file display_mode/title.txt
e2e_keys Space
e2e_wait_for "<P>rinter driver settings"
e2e_expect_screen_file display_mode/plain_menu.txt

# Back to ANSI graphics; the question is shown plain, the answer redraws it all.
e2e_type A
e2e_wait_for "DO YOU WANT ANSI GRAPHICS?"
e2e_expect_screen_file display_mode/question_plain.txt
e2e_type Y
e2e_wait_gone "<P>rinter"
e2e_at_menu
e2e_expect_screen_file display_mode/ansi_menu.txt
expect_mon " 2 \r \n"
e2e_quit
echo "ok"
