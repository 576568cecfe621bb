#!/usr/bin/env bash
# A bright letter (the white of a highlight) on terminals of each kind, as tmux holds it:
# where the terminal has 16 colours or more it is its own colour, bright white, and not
# bold; with 8 colours it is bold white, which is how such a terminal shows it bright; on a
# terminal without colours it is bold. The normal text beside it is plain everywhere.
source "$(dirname "$0")/lib.sh" "$@"

expect_attributes() {
  local got
  got="$(e2e_attributes_at "$1")"
  [ "$got" == "$2" ] || e2e_fail "under TERM=$term, [$1] is [$got], expected [$2]"
}

#        TERM            the bright "PROGRAM NAME:"   the normal "17 CHARS./INCH"
while read -r term bright normal; do
  e2e_start "TERM=$term"
  e2e_wait_for "THE OFFICIAL QUILLOR VERSION 1.10"
  e2e_keys Space
  e2e_at_menu
  e2e_wait_quiet
  expect_attributes "PROGRAM NAME:" "${bright//_/ }"
  expect_attributes "17 CHARS./INCH" "${normal//_/ }"
  expect_attributes "LETTER (P,S,E,R,C,T,N,L,J,Q,A)" "${bright//_/ }"
  e2e_quit
  e2e_stop
done <<'CASES'
xterm-256color   bold=0_fg=97_bg=40   bold=0_fg=37_bg=40
xterm            bold=1_fg=37_bg=40   bold=0_fg=37_bg=40
xterm-mono       bold=1_fg=_bg=       bold=0_fg=_bg=
CASES
echo "ok"
