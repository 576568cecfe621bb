#!/usr/bin/env bash
# Started by a parent that ignores SIGCHLD (which a child inherits): a print through a
# command still reads as the success it is. The command's bytes arrive, no printer
# dialogue comes, and nothing is said of it at the end.
source "$(dirname "$0")/lib.sh" "$@"
command -v perl >/dev/null || { echo "skipped: perl is not installed"; exit 0; }

e2e_dir
KEYSTRIP_E2E_WRAPPER="perl -e '\$SIG{CHLD}=\"IGNORE\"; exec @ARGV' --"
e2e_start "KEYSTRIP_LPT1='|cat >\"$E2E_DIR/printed.prn\"'"
e2e_print_from_title 1
e2e_at_menu
e2e_lacks "CHECK PRINTER" || e2e_fail "the print through the command was called failed"
e2e_quit
[ -s "$E2E_DIR/printed.prn" ] || e2e_fail "the command got no bytes"
cmp -s "$E2E_DIR/printed.prn" "$E2E_ROOT/tests/core/golden/e2e_empty_first.prn" ||
  e2e_fail "the command got other bytes than the first print of an empty template"
[ ! -s "$E2E_DIR/.stderr" ] || e2e_fail "the end of the run says: $(cat -v "$E2E_DIR/.stderr")"
echo "ok"
