#!/usr/bin/env bash
# Bursts of keys into a legend field: a cursor key whose escape sequence a read of the
# terminal cut in two while a too-long notice stays up, and long bracketed pastes.
source "$(dirname "$0")/lib.sh" "$@"

hex() { od -An -tx1 -v | tr -s ' \n' '  '; }

e2e_start
e2e_wait_for "THE OFFICIAL QUILLOR VERSION 1.10"
e2e_keys Space
e2e_at_menu
e2e_type "e"
e2e_wait_for "USE CURSOR KEYS TO SELECT ENTRY TO"

# F1, in one burst of 258 bytes: eleven letters fill the field, the twelfth gets the
# too-long notice, 243 Ctrl-A (not taken) bring the ESC of a Left key to the last of the
# 256 bytes one read takes; its "[D" comes in the next read, after the notice. It must stay
# a Left key (not taken either), not become ESC, which would throw the field away.
e2e_keys Space
e2e_wait_for "MAX. LENGTH =  11"
# shellcheck disable=SC2046
e2e_send_bytes $( { printf 'ElevenChars!'; head -c 243 /dev/zero | tr '\0' '\001'; printf '\033[D'; } | hex)
e2e_keys Enter
e2e_wait_for "USE CURSOR KEYS TO SELECT ENTRY TO"
e2e_wait_for "F 1 :  ElevenChars "
e2e_lacks "MAX. LENGTH" || e2e_fail "the field is still open"

# F1 again: 300 characters pasted (as a terminal in bracketed paste mode sends them) take
# the first eleven with one notice, at once; then the same with an Escape typed after the
# paste, which must act at once and keep the legend as it was.
paste() { { printf '\033[200~'; printf "$1%.0s" $(seq 300); printf '\033[201~'; } | hex; }
ms() { echo $(($(date +%s%N) / 1000000)); }
e2e_keys Space
e2e_wait_for "MAX. LENGTH =  11"
start=$(ms)
# shellcheck disable=SC2046
e2e_send_bytes $(paste P)
e2e_keys Enter
e2e_wait_for "F 1 :  PPPPPPPPPPP "
took=$(($(ms) - start))
[ "$took" -lt 1000 ] || e2e_fail "the paste and its Enter took $took ms"

e2e_keys Space
e2e_wait_for "MAX. LENGTH =  11"
start=$(ms)
# shellcheck disable=SC2046
e2e_send_bytes $(paste Q)
e2e_keys Escape
e2e_poll 5 e2e_lacks "MAX. LENGTH" || e2e_fail "the Escape after the paste did not end the field"
took=$(($(ms) - start))
[ "$took" -lt 1000 ] || e2e_fail "the paste and the Escape after it took $took ms"
e2e_wait_for "F 1 :  PPPPPPPPPPP "
e2e_lacks "QQQ" || e2e_fail "the pasted text was kept though Escape was typed"

# A paste through the terminal itself: tmux puts the paste marks around it only when the
# program has switched bracketed paste mode on, so this fails if the program never does.
e2e_keys Space
e2e_wait_for "MAX. LENGTH =  11"
e2e_tmux set-buffer -b journey "$(printf 'R%.0s' $(seq 300))"
start=$(ms)
e2e_tmux paste-buffer -p -d -b journey -t "$E2E_SESSION"
e2e_keys Enter
e2e_wait_for "F 1 :  RRRRRRRRRRR "
took=$(($(ms) - start))
[ "$took" -lt 1000 ] || e2e_fail "the terminal's paste and its Enter took $took ms"

e2e_keys Escape
e2e_at_menu
e2e_quit
echo "ok"
