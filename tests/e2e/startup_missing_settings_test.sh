#!/usr/bin/env bash
# A settings file missing: the three lines of the start-up message stay on the terminal
# after the program has ended, with a non-zero exit status and the terminal as before.
source "$(dirname "$0")/lib.sh" "$@"

for missing in SETUP.PRT SETUP.MON; do
  e2e_dir
  rm "$E2E_DIR/$missing"
  e2e_start
  e2e_wait_exit
  e2e_expect_row 1 "The file $missing cannot be found in the current directory."
  e2e_expect_row 2 "Please make sure this file is in the same directory as KEYSTRIP.EXE"
  e2e_expect_row 3 "(The Default Drive) and run again."
  e2e_expect_row 4 "EXIT=1"
  e2e_expect_terminal_restored
  e2e_expect_shell_usable
  e2e_stop
  rm -rf "$E2E_DIR"
  E2E_DIR=""
done
echo "ok"
