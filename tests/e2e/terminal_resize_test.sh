#!/usr/bin/env bash
# A window smaller than 80 x 25 shows a notice and takes no keys; grown back, the screen is
# exactly as before. A larger window shows the grid at its top left.
source "$(dirname "$0")/lib.sh" "$@"

e2e_start
e2e_wait_for "THE OFFICIAL QUILLOR VERSION 1.10"
e2e_keys Space
e2e_wait_for "PICK A NUMBER"
before="$(e2e_screen)"

e2e_resize 70 20
e2e_wait_for "Please make the window at least 80 x 25"
e2e_wait_gone "PICK A NUMBER"
# Typed while the grid cannot be seen: dropped.
e2e_type "q"
e2e_wait_read
e2e_resize 80 25
e2e_wait_for "PICK A NUMBER"
e2e_expect_screen <<<"$before"

e2e_resize 80 24
e2e_wait_for "Please make the window at least 80 x 25 (now 80 x 24)"
e2e_resize 100 30
e2e_wait_for "PICK A NUMBER"
e2e_expect_screen <<<"$before"
rest="$(e2e_tmux capture-pane -p -t "$E2E_SESSION" -S 25 -E 29 | tr -d ' \n')"
[ -z "$rest" ] || e2e_fail "rows below the grid are not blank: [$rest]"
right="$(e2e_screen | LC_ALL=C.UTF-8 sed 's/^.\{0,80\}//' | tr -d ' \n')"
[ -z "$right" ] || e2e_fail "columns right of the grid are not blank: [$right]"

e2e_type "q"
e2e_wait_for "ARE YOU SURE"
e2e_type "y"
e2e_wait_exit
e2e_expect_terminal_restored
echo "ok"
