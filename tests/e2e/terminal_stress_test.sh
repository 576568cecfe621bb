#!/usr/bin/env bash
# The terminal under stress: the window shrunk below 80 x 25 in the middle of a dialogue and
# grown back shows exactly what was there, and the dialogue goes on where it was; an end
# signal in the line editor, during a pause and while a slow spool command takes the print
# ends the program with the terminal as it was; without UTF-8 (LANG=C) the frames and the
# filler dots come from the terminal's line-drawing set.
source "$(dirname "$0")/lib.sh" "$@"

to_menu() {
  e2e_start "$@"
  e2e_wait_for "THE OFFICIAL QUILLOR VERSION 1.10"
  e2e_keys Space
  e2e_at_menu
}
shrink_and_grow() {  # WHAT: the screen after growing back is the one before shrinking
  e2e_wait_quiet
  e2e_screen >"$E2E_DIR/.before"
  e2e_resize 60 20
  e2e_wait_for "Please make the window at least 80 x 25"
  e2e_type "x"  # typed while the grid cannot be seen: dropped
  e2e_wait_read
  e2e_resize 80 25
  e2e_wait_gone "Please make the window"
  e2e_wait_quiet
  e2e_expect_screen <"$E2E_DIR/.before"
}
ends_restored() {  # SIGNAL STATUS: the program ends with STATUS, the terminal restored
  kill -s "$1" "$(e2e_pid)"
  e2e_wait_exit 10
  [ "$(e2e_exit_status)" = "$2" ] || e2e_fail "SIG$1: exit status $(e2e_exit_status), expected $2"
  e2e_expect_terminal_restored
  e2e_expect_shell_usable
  e2e_stop
}

# Resizing in the line editor, at a confirmation and in the line input.
to_menu
e2e_type c
e2e_wait_for "ARE YOU SURE"
shrink_and_grow
e2e_type y
e2e_wait_for "NEW NAME:"
e2e_type "Hel"
shrink_and_grow
e2e_type "lo"
e2e_keys Enter
e2e_at_menu
e2e_expect_row 2 "║ PROGRAM NAME: Hello                    PRINT SIZE: 17 CHARS./INCH            ║"
e2e_type p
e2e_wait_for "*** SET PRINTER DRIVER SETTINGS ***"
e2e_type y
e2e_wait_for "PICK A NUMBER (1-2)"
e2e_type 2
e2e_wait_for "CODE SETTING FOR 15 CPI?"
e2e_type y
e2e_wait_for "SELECTING 15 CPI MODE"
e2e_type "27 1"
shrink_and_grow
e2e_type "03"
e2e_keys Enter
e2e_wait_for "SETTING 1/ 72  SPACING"
# An end signal in the middle of the settings: SETUP.PRT is as it was.
ends_restored TERM 143
cmp -s "$E2E_DIR/SETUP.PRT" "$E2E_ROOT/share/SETUP.PRT" || e2e_fail "SETUP.PRT changed by a command cut short"

# SIGHUP in the line editor.
to_menu
e2e_type e
e2e_wait_for "USE CURSOR KEYS TO SELECT ENTRY TO"
e2e_keys Space
e2e_wait_for "TYPE IN NEW ENTRY AND HIT"
e2e_type "abc"
ends_restored HUP 129

# SIGTERM during the pause after a print size choice.
to_menu
e2e_type s
e2e_wait_for "*** CHOOSE PRINT SIZE ***"
e2e_type y
e2e_wait_for "CHOOSE A NUMBER (1 - 3)"
e2e_type 2
e2e_wait_for "SELECTED:"
ends_restored TERM 143

# SIGTERM while a slow spool command takes the print, and SIGHUP (the terminal closed)
# in the same place.
for sig in TERM HUP; do
  to_menu "KEYSTRIP_LPT1='|sleep 5; cat >/dev/null'"
  e2e_type n
  e2e_wait_for "*** PRINT TEMPLATE ***"
  e2e_type y
  e2e_wait_for "NUMBER (1 to 5)"
  e2e_type 1
  e2e_wait_for "PRINTING..."
  want=$((128 + $(kill -l "$sig")))
  ends_restored "$sig" "$want"
done

# LANG=C: no UTF-8, so the frames and the filler dots are the terminal's line drawing.
to_menu LANG=C LC_ALL=C
e2e_type c
e2e_wait_for "ARE YOU SURE"
e2e_type y
e2e_wait_for "NEW NAME:"
e2e_type "Ab"
e2e_wait_quiet
row() { e2e_tmux capture-pane -p -e -t "$E2E_SESSION" -S "$(($1 - 1))" -E "$(($1 - 1))"; }
# Shift out (the line-drawing set) around the corners, the sides and the dots.
row 1 | grep -qF $'\x0elqqqq' || e2e_fail "row 1 is not drawn in line drawing: $(row 1 | od -c | head -3)"
row 21 | grep -qF $'\x0ex\x0f' || e2e_fail "row 21 has no line-drawing side: $(row 21 | od -c | head -3)"
row 21 | grep -qF $'Ab\x0e~~~~~~~~~~~~~~~~~~~~~~' || e2e_fail "the field has no filler dots: $(row 21 | od -c | head -5)"
e2e_expect_row 21 "                                        x  NEW NAME: Ab~~~~~~~~~~~~~~~~~~~~~~  x"
e2e_keys Enter
e2e_at_menu
e2e_type q
e2e_wait_for "ARE YOU SURE"
e2e_type y
e2e_wait_exit
e2e_expect_terminal_restored
echo "ok"
