#!/usr/bin/env bash
# A template data file whose program name and legends hold terminal control sequences
# (window title, screen modes, mouse reporting, character sets, 8-bit controls, line
# ends): retrieved, the data screen shows each byte as its glyph, and the terminal stays
# as it was: tmux's view of the pane's title and modes does not change, and clearing the
# memory gives exactly the screen of before.
source "$(dirname "$0")/lib.sh" "$@"


e2e_dir
# Legends 1 to 10, then 30 empty ones; every control sequence a terminal would act on.
{
  printf '"\x1b]2;HACKED\x07\x1b]0;X\x1b\\",1,8,13\r\n'  # set the window title, two ways
  printf '"\x1b[?1049l\x1b[2J"\r\n'      # leave the alternate screen, clear it
  printf '"\x1b[?1000h\x1b[?1006h"\r\n'  # mouse reporting on
  printf '"\x1b(0lqk\x0e"\r\n'           # line-drawing set, shift out
  printf '"\x9b31m\x9d2;T\x9c"\r\n'  # 8-bit CSI and OSC
  printf '"\x1b[?25l\x1b[?7l"\r\n'       # hide the cursor, no wrap
  printf '"\x1b[5;10r\x1b[4h"\r\n'       # scroll region, insert mode
  printf '"\x1b=\x1b[?1h\x07"\r\n'       # keypad and cursor key modes, the bell
  printf '"A\rB\nC\bD\tE"\r\n'           # line ends, backspace and tab inside a legend
  printf '"\x1bc\x1b[0c"\r\n'            # reset the terminal, ask for its attributes
  printf '"\x1bP+q544e\x1b\\"\r\n'     # a device control string
  for _ in $(seq 30); do printf '""\r\n'; done
} >"$E2E_DIR/HOSTILE.TPL"

e2e_start
e2e_wait_for "THE OFFICIAL QUILLOR VERSION 1.10"
e2e_keys Space
e2e_at_menu
menu="$(e2e_screen)"
modes="$(e2e_pane_modes)"

e2e_type r
e2e_wait_for "*** RETRIEVE DATA ***"
e2e_type y
e2e_name_file a HOSTILE.TPL
e2e_at_menu
e2e_wait_for "PRINT SIZE: 20 CHARS./INCH"
e2e_wait_quiet
e2e_expect_screen_file hostile_legends/retrieved.txt
[ "$(e2e_pane_modes)" == "$modes" ] || e2e_fail "the pane's modes changed: before [$modes] after [$(e2e_pane_modes)]"

# Edit mode walks over them: highlighted and unhighlighted, still glyphs.
e2e_type e
e2e_wait_for "USE CURSOR KEYS TO SELECT ENTRY TO"
e2e_keys Down Down Down Down Down Down Down Down Down Up
e2e_keys Escape
e2e_at_menu
e2e_wait_quiet
e2e_expect_screen_file hostile_legends/retrieved.txt
[ "$(e2e_pane_modes)" == "$modes" ] || e2e_fail "the pane's modes changed in edit mode: [$(e2e_pane_modes)]"

# Clear memory: the screen is exactly the one of before.
e2e_type l
e2e_wait_for "*** CLEAR MEMORY ***"
e2e_type y
e2e_at_menu
e2e_wait_for "PRINT SIZE: 17 CHARS./INCH"
e2e_wait_quiet
e2e_expect_screen <<<"$menu"
[ "$(e2e_pane_modes)" == "$modes" ] || e2e_fail "the pane's modes changed: [$(e2e_pane_modes)]"

e2e_quit
e2e_expect_terminal_restored
e2e_expect_shell_usable
echo "ok"
