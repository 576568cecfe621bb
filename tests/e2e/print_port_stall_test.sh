#!/usr/bin/env bash
# A printer port that never takes a byte (a FIFO that nobody reads): after the printer time
# limit (one second here, set by KEYSTRIP_PRINT_TIMEOUT) the print is a device fault with
# the printer dialogue, and N goes back to the menu; with the usual limit, one SIGTERM while
# the print waits (for a spool command that takes nothing and never ends) ends the program
# at once with the terminal restored.
source "$(dirname "$0")/lib.sh" "$@"

# Starts the program with LPT2 on the given port and chooses LPT2 for a print.
print_to_stalled_port() {
  local port="$1"
  shift
  e2e_start "KEYSTRIP_LPT2=$port" "$@"
  e2e_print_from_title 2
}

# The limit: the printer dialogue, then back to the menu.
e2e_dir
mkfifo "$E2E_DIR/lpt2.fifo"
print_to_stalled_port "$E2E_DIR/lpt2.fifo" KEYSTRIP_PRINT_TIMEOUT=1
start=$(date +%s%N)
e2e_wait_for "CHECK PRINTER AND PRESS" 20
waited=$((($(date +%s%N) - start) / 1000000))
[ "$waited" -ge 500 ] || e2e_fail "the printer dialogue came after ${waited} ms, before the limit"
e2e_type "n"
e2e_at_menu
e2e_quit
e2e_stop

# One SIGTERM while the print waits for the port, with the usual limit of 30 seconds: the
# program ends at once. The spool command says when it has started, so the print is under
# way from then on; it takes no byte and never ends, so the print waits out its limit.
e2e_dir
printf '#!/bin/sh\necho > "%s/spooling"\nexec sleep 1000\n' "$E2E_DIR" > "$E2E_DIR/spool"
chmod +x "$E2E_DIR/spool"
print_to_stalled_port "'|$E2E_DIR/spool'"
e2e_poll 20 test -e "$E2E_DIR/spooling" || e2e_fail "the spool command did not start"
e2e_lacks "CHECK PRINTER" || e2e_fail "the printer dialogue came before the 30 second limit"
pid="$(e2e_pid)"
[ -n "$pid" ] || e2e_fail "no keystrip process found"
kill -TERM "$pid"
start=$(date +%s%N)
e2e_poll 15 e2e_exited || e2e_fail "one SIGTERM did not end the waiting print before the 30 second limit"
echo "ended $((($(date +%s%N) - start) / 1000000)) ms after SIGTERM"
[ "$(e2e_exit_status)" = 143 ] || e2e_fail "exit status $(e2e_exit_status), expected 143"
e2e_expect_terminal_restored
e2e_expect_shell_usable
echo "ok"
