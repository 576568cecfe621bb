#!/usr/bin/env bash
# Where the program cannot run full-screen it says why on stderr and ends with status 1,
# leaving the terminal as it was.
source "$(dirname "$0")/lib.sh" "$@"

# Standard input that is not a terminal.
err="$(mktemp)"
status=0
(cd "$(mktemp -d)" && "$KEYSTRIP_BIN" </dev/null >/dev/null 2>"$err") || status=$?
[ "$status" = 1 ] || e2e_fail "stdin not a terminal: exit status $status, expected 1"
grep -q "standard input is not a terminal" "$err" || e2e_fail "stdin not a terminal: message [$(cat "$err")]"
rm -f "$err"

# Terminal types that cannot be used.
for term in no-such-terminal dumb ""; do
  e2e_start TERM="$term"
  e2e_wait_exit
  e2e_screen | tr -d '\n' | grep -q "keystrip: .*TERM" || e2e_fail "TERM='$term': no message"
  [ "$(e2e_exit_status)" = 1 ] || e2e_fail "TERM='$term': exit status $(e2e_exit_status), expected 1"
  e2e_expect_terminal_restored
  e2e_stop
done
echo "ok"
