#!/usr/bin/env bash
# Jump to DOS with a shell that suspends itself: with no job-control shell above it to
# continue it, the program brings it back to the terminal, so the user can go on typing
# there and leave it, and the menu comes back.
source "$(dirname "$0")/lib.sh" "$@"

# Each case: the shell (a command line run by a small script, as $SHELL takes no arguments)
# and what the user types in it to stop it.
cases=(
  "bash --norc --noprofile -i|suspend"
  "bash --norc --noprofile -i|kill -STOP \$\$"
  "sh -i|kill -STOP \$\$"
)
# The last line on the screen is a fresh prompt, and the one before it the command.
prompt_after() {
  local lines
  mapfile -t lines < <(e2e_screen | sed 's/[[:space:]]*$//' | grep -v '^$')
  local n=${#lines[@]}
  [ "$n" -ge 2 ] && [ "${lines[n - 1]}" = 'e2e$' ] && [ "${lines[n - 2]}" = "e2e\$ $1" ]
}
for c in "${cases[@]}"; do
  shell_cmd="${c%%|*}" stop_cmd="${c#*|}"
  e2e_dir
  # The shell's standard error is the terminal, as a user's is: what it writes as it ends
  # (bash's "exit") is on the terminal before it has ended, not in the journey's copy of
  # the program's standard error, which could show it after the menu is back.
  printf '#!/bin/sh\nexec %s 2>/dev/tty\n' "$shell_cmd" >"$E2E_DIR/inner-shell"
  chmod +x "$E2E_DIR/inner-shell"
  e2e_start SHELL="$E2E_DIR/inner-shell"
  e2e_wait_for "THE OFFICIAL QUILLOR VERSION 1.10"
  e2e_keys Space
  e2e_at_menu
  menu="$(e2e_screen)"

  e2e_type "9"
  e2e_wait_gone "PICK A NUMBER"
  e2e_wait_for "e2e\$"
  e2e_type "$stop_cmd"
  e2e_wait_for "e2e\$ $stop_cmd"
  e2e_keys Enter
  # Brought back, the shell finishes the command and prompts again below it.
  e2e_poll 5 prompt_after "$stop_cmd" || e2e_fail "$shell_cmd, '$stop_cmd': no prompt after the stop"
  e2e_type "echo back-\$((40 + 2))"
  e2e_keys Enter
  e2e_poll 5 e2e_shows "back-42" || e2e_fail "$shell_cmd, '$stop_cmd': the stopped shell was not brought back"
  e2e_type "exit"
  e2e_keys Enter
  e2e_at_menu
  e2e_expect_screen <<<"$menu"
  e2e_quit
  e2e_expect_terminal_restored
  e2e_stop
  rm -rf "$E2E_DIR"
  E2E_DIR=""
done
echo "ok"
