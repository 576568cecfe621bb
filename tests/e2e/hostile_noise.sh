# The noise of the hostile keys journeys, sourced after lib.sh: what a terminal may send
# besides keys, and the check that it changes nothing at a prompt.

# Each sequence as hex bytes; all of them end inside the burst, so none waits for more.
# They go in one burst, in this order.
noise_bytes=(
  1b 5b 4d 20 21 21                         # X10 mouse report
  1b 5b 3c 30 3b 31 30 3b 35 4d 1b 5b 3c 30 3b 31 30 3b 35 6d  # SGR press, release
  1b 5b 33 32 3b 31 30 3b 35 4d             # urxvt mouse report
  1b 5b 32 30 30 7e 1b 5b 32 30 31 7e       # an empty bracketed paste
  1b 5b 49 1b 5b 4f                         # focus in, focus out
  1b 5b 3f 31 3b 32 63                      # a device attributes reply
  1b 5d 31 31 3b 72 67 62 3a 30 2f 30 2f 30 07  # a colour reply
  1b 78 1b 31 1b 0d 1b 1b 5b 41             # Alt-x, Alt-1, Alt-Enter, Alt-Up
  1b 5b 31 3b 35 41 1b 5b 5a 1b 4f 32 50    # Ctrl-Up, Shift-Tab, Shift-F1
  1b 5b 32 33 7e 1b 5b 39 39 7a 1b 5b 39 37 3b 35 75  # F11, unknown, kitty key
)
noise() { e2e_send_bytes "${noise_bytes[@]}"; }

# At a prompt: the noise leaves the whole screen as it was, and the program running.
unmoved() {
  e2e_wait_quiet
  e2e_screen >"$E2E_DIR/.before"
  noise
  e2e_wait_read
  e2e_wait_quiet
  e2e_expect_screen <"$E2E_DIR/.before"
  [ -n "$(e2e_pid)" ] || e2e_fail "the program ended at: $1"
}

# The start of a journey that begins at the menu: the program in a folder of its own, with
# LPT1 a file there.
start_at_menu() {
  e2e_dir
  e2e_start "KEYSTRIP_LPT1=$E2E_DIR/lpt1.prn"
  e2e_wait_for "THE OFFICIAL QUILLOR VERSION 1.10"
  e2e_keys Space
  e2e_at_menu
}
