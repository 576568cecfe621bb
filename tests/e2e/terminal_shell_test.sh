#!/usr/bin/env bash
# Jump to DOS hands the terminal to a shell and takes it back with the whole screen drawn
# afresh; a shell that cannot be started is reported and the program goes on; an end
# signal that comes meanwhile ends the program once the shell is left.
source "$(dirname "$0")/lib.sh" "$@"

e2e_start SHELL=/bin/sh
e2e_wait_for "THE OFFICIAL QUILLOR VERSION 1.10"
e2e_keys Space
e2e_wait_for "PICK A NUMBER"
menu="$(e2e_screen)"

e2e_type "9"
e2e_wait_gone "PICK A NUMBER"
e2e_wait_for "e2e\$"
# The shell has an ordinary terminal: echo, line editing, Ctrl-C does not end keystrip.
e2e_type "echo inside-\$((40 + 2))"
e2e_keys Enter
e2e_wait_for "inside-42"
e2e_keys C-c
# The shell takes the interrupt and prompts again on a new line.
prompted_again() { [ "$(e2e_screen | sed 's/[[:space:]]*$//' | grep -v '^$' | tail -2 | tr '\n' '|')" = 'e2e$ ^C|e2e$|' ]; }
e2e_poll 5 prompted_again || e2e_fail "the shell did not prompt again after Ctrl-C"
e2e_type "exit"
e2e_keys Enter
e2e_wait_for "PICK A NUMBER"
e2e_expect_screen <<<"$menu"
e2e_stop

e2e_start SHELL=/nonexistent/shell
e2e_wait_for "THE OFFICIAL QUILLOR VERSION 1.10"
e2e_keys Space
e2e_wait_for "PICK A NUMBER"
e2e_type "j"
e2e_wait_for "THE COMMAND INTERPRETER COULD NOT"
e2e_expect_row 21 "║  No such file or directory: /nonexist║"
e2e_keys Space
e2e_wait_for "PICK A NUMBER"
e2e_expect_screen <<<"$menu"
e2e_quit
e2e_expect_terminal_restored
e2e_stop

# SIGTERM while the shell runs: the shell keeps the terminal; when it is left, the program
# ends with the terminal restored.
e2e_start SHELL=/bin/sh
e2e_wait_for "THE OFFICIAL QUILLOR VERSION 1.10"
e2e_keys Space
e2e_wait_for "PICK A NUMBER"
e2e_type "9"
e2e_wait_gone "PICK A NUMBER"
e2e_wait_for "e2e\$"
kill -TERM "$(e2e_pid)"
e2e_type "echo still-\$((40 + 2))"
e2e_keys Enter
e2e_wait_for "still-42"
e2e_type "exit"
e2e_keys Enter
e2e_wait_exit
[ "$(e2e_exit_status)" = 143 ] || e2e_fail "SIGTERM in the shell: exit status $(e2e_exit_status), expected 143"
e2e_expect_terminal_restored
e2e_expect_shell_usable
echo "ok"
