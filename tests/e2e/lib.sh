#!/usr/bin/env bash
# Helpers for the end-to-end journeys: the real binary in tmux at 80 x 25.
#   source "$(dirname "$0")/lib.sh" "$@"    # $1 is the keystrip binary
#   e2e_dir                 a fresh working folder with the shipped settings (in $E2E_DIR)
#   e2e_start [VAR=value..] starts a shell in tmux at 80 x 25 in $E2E_DIR and runs keystrip there
#   e2e_keys KEY..          tmux key names: Enter Escape Up Down Left Right F1 BSpace ...
#   e2e_type TEXT           types TEXT literally
#   e2e_screen              prints the screen (25 rows)
#   e2e_row N               prints row N (1-based) without trailing blanks
#   e2e_wait_for TEXT [S]   waits (up to S seconds, default 10) until TEXT is on the screen
#   e2e_expect_row N TEXT   row N must read TEXT (trailing blanks ignored)
#   e2e_wait_exit           waits until keystrip has ended and the shell prompt is back
#   e2e_fail MESSAGE        ends the test with a message and the screen
#   e2e_expect_screen       the whole screen must read as the 25 rows given on stdin
#                           (trailing blanks ignored); every differing row is reported
#   e2e_wait_gone TEXT [S]  waits until TEXT is no longer on the screen
#   e2e_exit_status         the exit status keystrip ended with (after e2e_wait_exit)
#   e2e_pid                 the process id of the running keystrip
#   e2e_resize COLS ROWS    changes the size of the tmux window
#   e2e_stop                ends the tmux session, so that e2e_start can begin a new one
#   e2e_expect_terminal_restored   stty settings as before keystrip started
#   e2e_expect_shell_usable        the shell takes and runs a command again
#   e2e_pane_modes          the pane's title and terminal modes as tmux keeps them
#   e2e_legend TEXT          in edit mode: SPACE, TEXT, Enter, back at the selection
#   e2e_send_bytes HEX..    sends raw bytes (two hex digits each) to the program
#   e2e_wait_quiet          waits until the screen has not changed for a moment
#   e2e_wait_read [S]       waits (up to S seconds, default 10) until keystrip has read every
#                           byte sent to it and waits for the next key
#   e2e_attributes_at TEXT  the attributes tmux holds for the first character of TEXT on the
#                           screen: "bold=0|1 fg=SGR bg=SGR" (fg, bg empty: the terminal's own)
#   e2e_expect_screen_file F   the whole screen must read as the 25 rows of file F (in
#                           tests/e2e/screens/); with KEYSTRIP_E2E_RECORD=1 the screen is
#                           written to F instead, to be read over before it is committed
# KEYSTRIP_E2E_WRAPPER, when set, is put before the binary (for example a valgrind command).
# E2E_PRELUDE, when set, is a shell command run in the pane just before the program starts.
# E2E_ARGS, when set, is put after the binary as its arguments (as typed at a shell).
set -euo pipefail

KEYSTRIP_BIN="$(realpath "${1:?usage: $0 path/to/keystrip}")"
E2E_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
E2E_SOCKET="keystrip-e2e-$$-$RANDOM"
E2E_SESSION="journey"
E2E_DIR=""

e2e_tmux() { tmux -L "$E2E_SOCKET" -f /dev/null "$@"; }

e2e_cleanup() {
  e2e_tmux kill-server >/dev/null 2>&1 || true
  if [ -n "$E2E_DIR" ]; then rm -rf "$E2E_DIR"; fi
}
trap e2e_cleanup EXIT

e2e_dir() {
  E2E_DIR="$(mktemp -d /tmp/keystrip-e2e.XXXXXX)"
  cp "$E2E_ROOT/share/SETUP.PRT" "$E2E_ROOT/share/SETUP.MON" "$E2E_DIR/"
}

e2e_start() {
  [ -n "$E2E_DIR" ] || e2e_dir
  local envs=("TERM=xterm-256color" "LANG=C.UTF-8" "LC_ALL=C.UTF-8" "$@")
  e2e_tmux new-session -d -s "$E2E_SESSION" -x 80 -y 25 -c "$E2E_DIR" \
    "env PS1='e2e\$ ' ${envs[*]} bash --norc --noprofile -i"
  e2e_tmux set-option -t "$E2E_SESSION" status off >/dev/null
  e2e_tmux resize-window -t "$E2E_SESSION" -x 80 -y 25 >/dev/null 2>&1 || true
  e2e_wait_for 'e2e$' 10
  E2E_STTY_BEFORE="$(e2e_stty)"
  # What the program writes on stderr is kept too, and shown when a journey fails.
  e2e_type "exec_keystrip() { ${KEYSTRIP_E2E_WRAPPER:-} \"$KEYSTRIP_BIN\" ${E2E_ARGS:-} 2> >(tee -a '$E2E_DIR/.stderr' >&2); echo \"EXIT=\$?\"; }; clear; ${E2E_PRELUDE:+$E2E_PRELUDE; }exec_keystrip"
  e2e_keys Enter
}

# The terminal settings of the pane, as the shell sees them: the shell writes them into a
# FIFO, read as soon as it does (for at most 5 seconds).
e2e_stty() {
  local out="$E2E_DIR/.stty"
  rm -f "$out"
  mkfifo "$out"
  e2e_type " stty -g > '$out'"
  e2e_keys Enter
  timeout 5 cat "$out" 2>/dev/null || true
}

e2e_keys() { e2e_tmux send-keys -t "$E2E_SESSION" "$@"; }
e2e_type() { e2e_tmux send-keys -t "$E2E_SESSION" -l "$1"; }
e2e_screen() { e2e_tmux capture-pane -p -t "$E2E_SESSION" -S 0 -E 24; }
e2e_row() { e2e_screen | sed -n "${1}p" | sed 's/[[:space:]]*$//'; }

e2e_fail() {
  echo "FAIL: $*" >&2
  echo "----- screen -----" >&2
  e2e_screen >&2 || true
  echo "------------------" >&2
  if [ -s "$E2E_DIR/.stderr" ]; then
    echo "----- keystrip's stderr -----" >&2
    head -c 4000 "$E2E_DIR/.stderr" >&2
  fi
  exit 1
}

# Runs the command until it succeeds, every 50 ms for at most LIMIT seconds.
e2e_poll() {
  local limit="$1" i
  shift
  for ((i = 0; i < limit * 20; i++)); do
    if "$@"; then return 0; fi
    sleep 0.05
  done
  return 1
}

e2e_shows() { e2e_screen | grep -qF -- "$1"; }
e2e_lacks() { ! e2e_shows "$1"; }
# A line of its own: the typed command line holds the text EXIT= too.
e2e_exited() { e2e_screen | grep -qE -- '^EXIT=[0-9]+$'; }

e2e_wait_for() {
  e2e_poll "${2:-10}" e2e_shows "$1" || e2e_fail "timed out waiting for: $1"
}

e2e_expect_row() {
  local n="$1" want="$2" got
  want="$(printf '%s' "$want" | sed 's/[[:space:]]*$//')"
  got="$(e2e_row "$n")"
  [ "$got" == "$want" ] || e2e_fail "row $n: expected [$want] got [$got]"
}

e2e_wait_exit() {
  e2e_poll "${1:-10}" e2e_exited || e2e_fail "timed out waiting for keystrip to end"
}

e2e_wait_gone() {
  e2e_poll "${2:-10}" e2e_lacks "$1" || e2e_fail "timed out waiting for this to go: $1"
}

e2e_expect_screen() {
  local want got n=0 bad=0 report=""
  mapfile -t want
  mapfile -t got < <(e2e_screen)
  [ "${#want[@]}" -eq 25 ] || e2e_fail "e2e_expect_screen needs 25 rows, got ${#want[@]}"
  for ((n = 0; n < 25; n++)); do
    local w="${want[$n]}" g="${got[$n]:-}"
    w="${w%"${w##*[![:space:]]}"}"
    g="${g%"${g##*[![:space:]]}"}"
    if [ "$w" != "$g" ]; then
      bad=1
      report+=$'\n'"row $((n + 1)): expected [$w]"$'\n'"        got      [$g]"
    fi
  done
  [ "$bad" = 0 ] || e2e_fail "screen differs:$report"
}

e2e_exit_status() {
  e2e_screen | sed -n 's/^EXIT=\([0-9][0-9]*\)$/\1/p' | tail -1
}

e2e_pid() {
  local shell_pid
  shell_pid="$(e2e_tmux display-message -p -t "$E2E_SESSION" '#{pane_pid}')"
  # The program is the shell's one child while it runs (under a wrapper it has another
  # name); the process substitution that keeps its stderr is a bash until it becomes tee.
  ps -o pid=,comm= --ppid "$shell_pid" | awk '$2 != "ps" && $2 != "tee" && $2 != "bash" { print $1; exit }'
}

e2e_stop() {
  e2e_tmux kill-server >/dev/null 2>&1 || true
  # A dying server may still hold its socket: the next session gets a new one.
  E2E_SOCKET="keystrip-e2e-$$-$RANDOM"
}

e2e_resize() {
  e2e_tmux resize-window -t "$E2E_SESSION" -x "$1" -y "$2" >/dev/null
}

# The terminal must be as it was before the program started.
e2e_expect_terminal_restored() {
  local after
  after="$(e2e_stty)"
  [ "$after" == "$E2E_STTY_BEFORE" ] || e2e_fail "stty changed: before [$E2E_STTY_BEFORE] after [$after]"
}

# The shell in the pane runs a command and shows its output.
e2e_expect_shell_usable() {
  e2e_type " echo usable-\$((6 * 7))"
  e2e_keys Enter
  e2e_wait_for "usable-42" 5
}

# The pane's title and the modes a program may switch on, as tmux keeps them.
e2e_pane_modes() {
  e2e_tmux display-message -p -t "$E2E_SESSION" \
    'title=#{pane_title} alt=#{alternate_on} cursor=#{cursor_flag} insert=#{insert_flag} keypad=#{keypad_flag} keypadcursor=#{keypad_cursor_flag} mouse=#{mouse_any_flag}#{mouse_button_flag}#{mouse_standard_flag}#{mouse_utf8_flag}#{mouse_sgr_flag} origin=#{origin_flag} wrap=#{wrap_flag} scroll=#{scroll_region_upper}-#{scroll_region_lower}'
}

# In edit mode: opens the highlighted legend with SPACE, types TEXT and takes it with Enter.
e2e_legend() {
  e2e_keys Space
  e2e_wait_for "TYPE IN NEW ENTRY AND HIT"
  e2e_type "$1"
  e2e_keys Enter
  e2e_wait_for "USE CURSOR KEYS TO SELECT ENTRY TO"
}

e2e_send_bytes() { e2e_tmux send-keys -t "$E2E_SESSION" -H "$@"; }

# Waits until the program has taken all its input and waits for the next key: nothing is
# left unread on the pane's terminal and the program sleeps in poll, with no time limit or
# a longer one than the 25 ms it gives a lone ESC (a wait that long tells an Escape key
# from the start of a sequence). Looks every 10 ms, for at most LIMIT seconds.
e2e_wait_read() {
  local pid tty
  pid="$(e2e_pid)"
  [ -n "$pid" ] || e2e_fail "keystrip is not running"
  tty="$(e2e_tmux display-message -p -t "$E2E_SESSION" '#{pane_tty}')"
  python3 - "$tty" "$pid" "${1:-10}" <<'PY' || e2e_fail "keystrip did not read what was sent to it"
import array, fcntl, os, sys, termios, time

def waiting(fd, pid):
    unread = array.array("i", [0])
    fcntl.ioctl(fd, termios.FIONREAD, unread)
    if unread[0]:
        return False
    if os.uname().machine != "x86_64":  # elsewhere only that it sleeps
        with open("/proc/%s/stat" % pid) as f:
            return f.read().rsplit(")", 1)[1].split()[0] == "S"
    with open("/proc/%s/syscall" % pid) as f:
        call = f.read().split()
    # poll is system call 7 on x86-64; its third argument the timeout in ms as an int.
    if len(call) < 4 or call[0] != "7":
        return False
    timeout = int(call[3], 16) & 0xffffffff
    return timeout == 0xffffffff or 25 < timeout < 0x80000000

fd = os.open(sys.argv[1], os.O_RDONLY | os.O_NOCTTY | os.O_NONBLOCK)
end = time.monotonic() + float(sys.argv[3])
while not waiting(fd, sys.argv[2]):
    if time.monotonic() > end:
        sys.exit(1)
    time.sleep(0.01)
PY
}

e2e_wait_quiet() {
  local last now i
  last="$(e2e_screen)"
  for ((i = 0; i < 100; i++)); do
    sleep 0.1
    now="$(e2e_screen)"
    [ "$now" == "$last" ] && return 0
    last="$now"
  done
  e2e_fail "the screen did not settle"
}

e2e_attributes_at() {
  local capture prefix seq code val bold=0 fg="" bg="" i
  local -a codes
  capture="$(e2e_tmux capture-pane -p -e -t "$E2E_SESSION" -S 0 -E 24)"
  [[ "$capture" == *"$1"* ]] || e2e_fail "not on the screen: $1"
  prefix="${capture%%"$1"*}"
  # Every SGR sequence before it, in order: tmux carries attributes from line to line.
  while read -r seq; do
    seq="${seq#$'\e['}"
    seq="${seq%m}"
    IFS=';:' read -ra codes <<<"${seq:-0}"
    for ((i = 0; i < ${#codes[@]}; i++)); do
      code="${codes[i]:-0}"
      case "$code" in
        0) bold=0 fg="" bg="" ;;
        1) bold=1 ;;
        22) bold=0 ;;
        3[0-7] | 9[0-7]) fg="$code" ;;
        39) fg="" ;;
        4[0-7] | 10[0-7]) bg="$code" ;;
        49) bg="" ;;
        38 | 48)
          if [ "${codes[i + 1]:-}" = 5 ]; then
            val="5;${codes[i + 2]:-}"
            i=$((i + 2))
          else
            val="2;${codes[i + 2]:-};${codes[i + 3]:-};${codes[i + 4]:-}"
            i=$((i + 4))
          fi
          if [ "$code" = 38 ]; then fg="38;$val"; else bg="48;$val"; fi
          ;;
      esac
    done
  done < <(grep -oE $'\e\\[[0-9;:]*m' <<<"$prefix" || true)
  echo "bold=$bold fg=$fg bg=$bg"
}

e2e_expect_screen_file() {
  local file="$E2E_ROOT/tests/e2e/screens/$1"
  if [ "${KEYSTRIP_E2E_RECORD:-}" = 1 ]; then
    mkdir -p "$(dirname "$file")"
    e2e_screen | sed 's/[[:space:]]*$//' >"$file"
    return 0
  fi
  [ -f "$file" ] || e2e_fail "no expected screen $file"
  e2e_expect_screen <"$file"
}

# Waits for a text, then types the answer.
e2e_answer() {
  e2e_wait_for "$1"
  e2e_type "$2"
}

# Waits for a text, then types a printer code entry and Enter.
e2e_code_line() {
  e2e_answer "$1" "$2"
  e2e_keys Enter
}

# From the main menu to the printer driver settings' first pitch question: the command,
# yes to its question and the line spacing (1 or 2) chosen.
e2e_driver_settings() {
  e2e_answer "PICK A NUMBER (0 - 9)" "p"
  e2e_answer "*** SET PRINTER DRIVER SETTINGS ***" "y"
  e2e_answer "PICK A NUMBER (1-2)" "$1"
}

# FILE WANT WHAT: the file FILE holds exactly the bytes of the file WANT; if not, both
# are shown with od -c and the test fails with WHAT.
e2e_expect_bytes() {
  if ! cmp -s "$2" "$1"; then
    echo "expected:" >&2; od -c "$2" >&2
    echo "got:" >&2; od -c "$1" >&2
    e2e_fail "$3"
  fi
}

# Waits for the main menu's prompt.
e2e_at_menu() { e2e_wait_for "PICK A NUMBER (0 - 9)"; }

# From the title of a program just started to a print on printer port N: past the title,
# the print command, yes to its question and the port's number typed.
e2e_print_from_title() {
  e2e_wait_for "THE OFFICIAL QUILLOR VERSION 1.10"
  e2e_keys Space
  e2e_at_menu
  e2e_type "n"
  e2e_wait_for "*** PRINT TEMPLATE ***"
  e2e_type "y"
  e2e_wait_for "NUMBER (1 to 5)"
  e2e_type "$1"
}

# Answers the file name prompt: drive letter, file name and, if given, a path.
e2e_name_file() {
  e2e_wait_for "DRIVE LETTER (A TO Z):"
  e2e_type "$1"
  e2e_wait_for "PATH:"
  if [ -n "${3:-}" ]; then e2e_type "$3"; fi
  e2e_keys Enter
  e2e_wait_for "FILE NAME:"
  e2e_type "$2"
  e2e_keys Enter
}

# Quits from the main menu and expects the program to end with status 0.
e2e_quit() {
  e2e_type q
  e2e_wait_for "ARE YOU SURE"
  e2e_type y
  e2e_wait_exit
  [ "$(e2e_exit_status)" = 0 ] || e2e_fail "quit did not exit with status 0"
}

# e2e_watch_output, then e2e_wait_written TEXT: waits until TEXT has been written to the
# terminal since the watch began, even when it was on the screen too briefly to be caught
# there (a notice during a short pause).
e2e_watch_output() {
  E2E_OUTPUT="$E2E_DIR/.output"
  : >"$E2E_OUTPUT"
  e2e_tmux pipe-pane -t "$E2E_SESSION" -o "cat >> '$E2E_OUTPUT'"
}
e2e_wrote() { grep -qF -- "$1" "$E2E_OUTPUT"; }
e2e_wait_written() {
  e2e_poll "${2:-10}" e2e_wrote "$1" || e2e_fail "never written to the terminal: $1"
  e2e_tmux pipe-pane -t "$E2E_SESSION"
}
