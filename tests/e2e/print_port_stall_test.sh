#!/usr/bin/env bash
# A printer port that never takes a byte (a FIFO that nobody reads): after the printer time
# limit (one second here, set by KEYSTRIP_PRINT_TIMEOUT) the print is a device fault with
# the printer dialogue, and N goes back to the menu; with the usual limit, one SIGTERM while
# the print waits ends the program at once with the terminal restored.
source "$(dirname "$0")/lib.sh" "$@"

# Starts the program with LPT2 on a FIFO without a reader and chooses LPT2 for a print.
print_to_stalled_port() {
  e2e_dir
  mkfifo "$E2E_DIR/lpt2.fifo"
  e2e_start "KEYSTRIP_LPT2=$E2E_DIR/lpt2.fifo" "$@"
  e2e_wait_for "THE OFFICIAL QUILLOR VERSION 1.10"
  e2e_keys Space
  e2e_at_menu
  e2e_type "n"
  e2e_wait_for "*** PRINT TEMPLATE ***"
  e2e_type "y"
  e2e_wait_for "NUMBER (1 to 5)"
  e2e_type "2"
}

# The limit: the printer dialogue, then back to the menu.
print_to_stalled_port KEYSTRIP_PRINT_TIMEOUT=1
start=$(date +%s%N)
e2e_wait_for "CHECK PRINTER AND PRESS" 5
waited=$((($(date +%s%N) - start) / 1000000))
[ "$waited" -ge 500 ] || e2e_fail "the printer dialogue came after ${waited} ms, before the limit"
e2e_type "n"
e2e_at_menu
e2e_quit
e2e_stop

# One SIGTERM while the print waits for the port: the program ends within a second.
print_to_stalled_port
sleep 0.5
e2e_lacks "CHECK PRINTER" || e2e_fail "the printer dialogue came before the 30 second limit"
pid="$(e2e_pid)"
[ -n "$pid" ] || e2e_fail "no keystrip process found"
kill -TERM "$pid"
start=$(date +%s%N)
e2e_poll 1 e2e_exited || e2e_fail "one SIGTERM did not end the waiting print within a second"
echo "ended $((($(date +%s%N) - start) / 1000000)) ms after SIGTERM"
[ "$(e2e_exit_status)" = 143 ] || e2e_fail "exit status $(e2e_exit_status), expected 143"
e2e_expect_terminal_restored
e2e_expect_shell_usable
echo "ok"
