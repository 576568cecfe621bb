#!/usr/bin/env bash
# A signal while the program waits at its menu ends it with the terminal restored: the stty
# settings are as before and the shell takes commands again.
source "$(dirname "$0")/lib.sh" "$@"

# "TERM TERM": a second signal on the heels of the first, before the program got to it.
for sigs in TERM HUP INT QUIT "TERM TERM"; do
  sig="${sigs%% *}"
  e2e_start
  e2e_wait_for "THE OFFICIAL QUILLOR VERSION 1.10"
  e2e_keys Space
  e2e_wait_for "PICK A NUMBER"
  pid="$(e2e_pid)"
  [ -n "$pid" ] || e2e_fail "no keystrip process found"
  for s in $sigs; do kill -s "$s" "$pid" 2>/dev/null || true; done
  e2e_wait_exit
  want=$((128 + $(kill -l "$sig")))
  [ "$(e2e_exit_status)" = "$want" ] || e2e_fail "SIG$sig: exit status $(e2e_exit_status), expected $want"
  e2e_expect_terminal_restored
  e2e_expect_shell_usable
  e2e_stop
done
echo "ok"
