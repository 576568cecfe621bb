#!/usr/bin/env bash
# A print to a port whose spool command fails (here a stand-in for lp that says why on its
# standard error and ends with status 1): the printer dialogue, and once the program has
# put the terminal back at its end, the port's name and the last lines the command wrote,
# a control character among them shown escaped.
source "$(dirname "$0")/lib.sh" "$@"

e2e_dir
printf '#!/bin/sh\ncat >/dev/null\necho "lp: warming up" >&2\nprintf "lp: \\033[31mThe printer or class does not exist.\\n" >&2\nexit 1\n' \
  > "$E2E_DIR/failing-lp"
chmod +x "$E2E_DIR/failing-lp"
e2e_start "KEYSTRIP_LPT2='|$E2E_DIR/failing-lp'"
e2e_print_from_title 2
e2e_wait_for "CHECK PRINTER AND PRESS" 20
e2e_type "n"
e2e_at_menu
e2e_quit
e2e_expect_terminal_restored
expected='keystrip: LPT2: the print command ended with an error or before it had read everything; the last of what it wrote:
keystrip: LPT2:   lp: warming up
keystrip: LPT2:   lp: \x1b[31mThe printer or class does not exist.'
[ "$(cat "$E2E_DIR/.stderr")" = "$expected" ] || e2e_fail "stderr was: $(cat -v "$E2E_DIR/.stderr")"
# Shown on the terminal below the restored shell's lines, not under the full screen.
e2e_wait_for 'LPT2:   lp: \x1b[31mThe printer or class does not exist.' 5
echo "ok"
