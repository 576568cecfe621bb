#!/usr/bin/env bash
# Start in a fresh folder with the shipped settings, see the title, press a key, see the
# whole screen of the menu, quit, and find the terminal as it was and usable again.
source "$(dirname "$0")/lib.sh" "$@"

e2e_start
e2e_wait_for "THE OFFICIAL QUILLOR VERSION 1.10"
e2e_expect_row 9 "         THE OFFICIAL QUILLOR VERSION 1.10"
e2e_keys Space
e2e_wait_for "PICK A NUMBER"
menu=$(cat <<'SCREEN'
╔══════════════════════════════════════════════════════════════════════════════╗
║ PROGRAM NAME:                          PRINT SIZE: 17 CHARS./INCH            ║
║                                                                              ║
║        FUNCTION         CONTROL          SHIFT            ALT                ║
║                                                                              ║
║ F 1 :                                                                        ║
║ F 2 :                                                                        ║
║ F 3 :                                                                        ║
║ F 4 :                                                                        ║
║ F 5 :                                                                        ║
║ F 6 :                                                                        ║
║ F 7 :                                                                        ║
║ F 8 :                                                                        ║
║ F 9 :                                                                        ║
║ F 10:                                                                        ║
╠══════════════════════════════════════════════════════════════════════════════╣
║                                                                              ║
║  1) Printer driver settings             6) sTore data on disk                ║
║  2) print Size                          7) priNt template                    ║
║  3) Enter/edit data from keyboard       8) cLear memory of current data      ║
║  4) Retrieve data from disk file        9) Jump to dos                       ║
║  5) Change program name                 0) Quit program                      ║
║  A) Ansi graphics                                                            ║
║                       PICK A NUMBER (0 - 9) OR LETTER (P,S,E,R,C,T,N,L,J,Q,A)║
╚══════════════════════════════════════════════════════════════════════════════╝
SCREEN
)
e2e_expect_screen <<<"$menu"

# Keys the menu does not take change nothing: Enter, an arrow, F1, Escape, Ctrl-C. (Each
# key taken before the next is sent keeps Escape a key of its own, not the start of the
# next key's sequence.)
e2e_keys Enter Up F1
e2e_wait_read
e2e_keys Escape
e2e_wait_read
e2e_keys C-c
# Keys are read in the order typed: once the print command's question shows, every key
# before it has been taken, and none of them ended the program or changed the data screen.
e2e_type "n"
e2e_wait_for "*** PRINT TEMPLATE ***"
[ -n "$(e2e_pid)" ] || e2e_fail "Ctrl-C ended the program"
[ "$(e2e_screen | head -n 15)" = "$(head -n 15 <<<"$menu")" ] || e2e_fail "a key the menu does not take changed the data screen"
e2e_type "n"
e2e_at_menu
e2e_expect_screen <<<"$menu"

e2e_quit
e2e_expect_terminal_restored
e2e_expect_shell_usable
echo "ok"
