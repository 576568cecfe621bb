#!/usr/bin/env bash
# What a terminal may send besides keys (hostile_noise.sh) changes nothing at the prompts
# of store, the drive error dialogue, the display mode and quit, and the next real key is
# taken as usual; hostile_driver_settings_test.sh has the printer driver settings.
source "$(dirname "$0")/lib.sh" "$@"
source "$(dirname "$0")/hostile_noise.sh"

start_at_menu
# A legend to store.
e2e_type e
e2e_wait_for "USE CURSOR KEYS TO SELECT ENTRY TO"
e2e_keys Down
e2e_legend "Keep"
e2e_keys Escape
e2e_at_menu
e2e_row 7 | grep -q "F 2 :  Keep" || e2e_fail "F2 is not Keep: [$(e2e_row 7)]"

# Store, and its clear memory question.
e2e_type t
e2e_wait_for "*** STORE DATA ***"
e2e_type y
e2e_name_file a "K.TPL"
e2e_wait_for "CLEAR MEMORY (Y or N)"
unmoved "CLEAR MEMORY"
e2e_type n
e2e_at_menu
grep -q '^"Keep"' "$E2E_DIR/K.TPL" || e2e_fail "K.TPL does not hold the legend"

# The drive error dialogue.
e2e_type r
e2e_wait_for "*** RETRIEVE DATA ***"
e2e_type y
e2e_name_file a "NONE.TPL"
e2e_wait_for "A DRIVE ERROR HAS RESULTED,"
unmoved "the drive error dialogue"
e2e_type n
e2e_at_menu

# The display mode question, then quit.
e2e_type a
e2e_wait_for "DO YOU WANT ANSI GRAPHICS?"
unmoved "the display mode question"
e2e_type y
e2e_at_menu
e2e_type q
e2e_wait_for "*** QUIT PROGRAM ***"
unmoved "the quit confirmation"
e2e_type y
e2e_wait_exit
[ "$(e2e_exit_status)" = 0 ] || e2e_fail "quit did not exit with status 0"
e2e_expect_terminal_restored
echo "ok"
