#!/usr/bin/env bash
# A fresh clone of this repository: ./run builds both commands in build/release, answers
# --version without a terminal, and starting in a folder puts the settings there. The clone
# holds what is committed, as anyone cloning it gets.
#   fresh_clone_test.sh SOURCE-DIR VERSION [TEST-BINARY]
set -euo pipefail
src="${1:?usage: $0 source-dir version [test-binary]}"
version="${2:?usage: $0 source-dir version [test-binary]}"
tests="${3:-}"
command -v git >/dev/null && git -C "$src" rev-parse --git-dir >/dev/null 2>&1 ||
  { echo "not a git checkout: skipped"; exit 77; }

fail() { echo "FAIL: $*" >&2; exit 1; }
work="$(mktemp -d /tmp/keystrip-clone.XXXXXX)"
trap 'rm -rf "$work"' EXIT
# A folder only its owner may enter, as root's home folder is: a run as another user
# cannot reach the clone's binaries.
chmod 0700 "$work"
git clone -q "$src" "$work/clone"
cd "$work/clone"
[ ! -e build ] || fail "the clone has a build folder"

# The clone's ./run compiles what ./test's build/release of the source checkout compiled,
# with the same commands: through ccache and that build's cache (build/ccache), with the
# paths under each checkout taken as relative ones, the clone's build takes the objects
# of the sources that are alike and compiles the others. CMake takes the launcher from the
# environment when ./run first configures. Without ccache, or with no cache yet, the clone
# compiles everything itself.
if command -v ccache >/dev/null && [ -d "$src/build" ]; then
  export CMAKE_CXX_COMPILER_LAUNCHER=ccache CCACHE_DIR="$src/build/ccache" CCACHE_BASEDIR="$work/clone"
  export CCACHE_STATSLOG="$work/ccache.log"
fi

command -v tmux >/dev/null || fail "tmux is not installed"
# A printer of its own for the README's print: a loopback IPP printer, the default of a
# private print service.
source "$(cd "$(dirname "$0")/.." && pwd)/support/print_service.sh"
for p in ippeveprinter ipptool dbus-daemon cupsd lpadmin python3 pdfinfo pdftotext; do
  command -v "$p" >/dev/null || fail "$p is not installed"
done
# Each start has a tmux server of its own, so that none starts while the last one ends.
sockets=()
trap 'for s in "${sockets[@]}"; do tmux -L "$s" kill-server >/dev/null 2>&1 || true; done; ps_cleanup; rm -rf "$work"' EXIT
run_in_terminal() { # FROM-FOLDER ARGUMENTS-AS-TYPED FOLDER-IT-STARTS-IN
  local socket="keystrip-clone-$$-${#sockets[@]}"
  sockets+=("$socket")
  tmux -L "$socket" -f /dev/null new-session -d -x 80 -y 25 -c "$1" \
    "env TERM=xterm-256color LC_ALL=C.UTF-8 $2; sleep 600"
  for _ in $(seq 100); do
    tmux -L "$socket" capture-pane -p | grep -q "VERSION $version" && break
    sleep 0.1
  done
  tmux -L "$socket" capture-pane -p | grep -q "VERSION $version" ||
    fail "$2 did not start the program: $(tmux -L "$socket" capture-pane -p)"
  cmp -s share/SETUP.PRT "$3/SETUP.PRT" && cmp -s share/SETUP.MON "$3/SETUP.MON" ||
    fail "$2 did not put the shipped settings in $3"
  tmux -L "$socket" kill-server
}

# The README's first screen, its commands run here in its order, each giving what the
# README says it gives; its print goes to the private print service's default printer.
mkdir "$work/stub"
ps_start_printer office application/pdf,image/pwg-raster
ps_start_service
ps_add_queue Office "${PS_URI[office]}"
ps_set_default Office
first_screen="$(sed -n '/^<!-- first-screen commands/,/^```$/p' README.md | sed '1,2d;$d')"
commands="$(sed 's/ *# .*$//' <<<"$first_screen")"
expected_commands='./run --version
build/release/keystrip-print --new my-keys.toml
build/release/keystrip-print -o my-keys.pdf my-keys.toml
build/release/keystrip-print --print my-keys.toml
./run'
[ "$commands" = "$expected_commands" ] || fail "the README's first screen gives other commands: $first_screen"
step=0
while IFS= read -r command; do
  step=$((step + 1))
  case "$step" in
    1) # builds both commands, then prints the version
      began=$SECONDS
      out="$(bash -c "$command" </dev/null 2>"$work/err")" || fail "$command: $(cat "$work/err")"
      # A slow build says what the cache gave it.
      if [ $((SECONDS - began)) -gt 10 ] && [ -n "${CCACHE_STATSLOG:-}" ]; then
        echo "the clone's build took $((SECONDS - began)) s; from ccache:"
        ccache --show-log-stats 2>&1 || true
      fi
      [ "$out" = "keystrip $version" ] || fail "$command printed [$out]"
      [ -x build/release/keystrip ] && [ -x build/release/keystrip-print ] || fail "$command built no commands"
      ;;
    2) # a text form to fill in: Esc and F1 to F12, all empty
      bash -c "$command" </dev/null || fail "$command failed"
      for key in Esc F1 F2 F3 F4 F5 F6 F7 F8 F9 F10 F11 F12; do
        grep -qx "\[$key\]" my-keys.toml || fail "$command wrote no [$key]"
      done
      [ "$(grep -c '^alone = ""$' my-keys.toml)" = 13 ] || fail "$command: not every key's legend empty"
      grep -v '^#' my-keys.toml | grep -v '^$' | grep -v '^\[' | grep -qv '= ""$\|^print-size = 17$' &&
        fail "$command wrote a legend: $(cat my-keys.toml)"
      ;;
    3) # the strip, at true scale
      bash -c "$command" </dev/null || fail "$command failed"
      command -v pdfinfo >/dev/null || fail "pdfinfo (poppler-utils) is not installed"
      [ "$(pdfinfo my-keys.pdf | sed -n 's/^Pages: *//p')" = 1 ] || fail "$command: not one page"
      pdftotext my-keys.pdf - | grep -q "F12" || fail "$command: no F12 cell"
      pdftotext my-keys.pdf - | grep -q "50 mm" || fail "$command: no scale bar"
      ;;
    4) # print it on the default printer
      out="$(HOME="$PS_DIR" bash -c "$command" </dev/null 2>"$work/err")" || fail "$command: $(cat "$work/err")"
      grep -q "^printed on Office as job [0-9]*$" <<<"$out" || fail "$command said [$out]"
      document="$(ps_wait_job office)" || fail "$command: the printer kept no job"
      [ "$(head -c 5 "$document")" = "%PDF-" ] || fail "$command: the printer got no PDF"
      pdftotext "$document" - | grep -q "F12" || fail "$command: the printed page has no F12 cell"
      [ "$(ps_service_job_attribute "${out##* }" print-scaling)" = none ] || fail "$command: the job may be scaled"
      ;;
    5) # the full-screen program, in templates/
      run_in_terminal "$work/clone" "$command" "$work/clone/templates"
      rm -rf templates
      ;;
  esac
done <<<"$commands"
rm -f my-keys.toml my-keys.pdf

out="$(./run --version </dev/null 2>"$work/err")" || fail "./run --version failed: $(cat "$work/err")"
[ "$out" = "keystrip $version" ] || fail "./run --version: [$out]"
[ -x build/release/keystrip ] || fail "no build/release/keystrip"
[ -x build/release/keystrip-print ] || fail "no build/release/keystrip-print beside keystrip: $(cat "$work/err")"
[ "$(build/release/keystrip-print --version)" = "keystrip-print (keystrip) $version" ] ||
  fail "keystrip-print --version: $(build/release/keystrip-print --version)"

# ./run DIR without a terminal: keystrip's own refusal, and DIR neither made nor filled.
status=0
./run "$work/folder" </dev/null 2>"$work/err" || status=$?
[ "$status" = 1 ] || fail "./run DIR without a terminal: status $status"
grep -q "standard input is not a terminal" "$work/err" || fail "./run DIR: $(cat "$work/err")"
[ ! -e "$work/folder" ] || fail "./run DIR without a terminal made DIR"

# ./run -- DIR in a terminal is ./run DIR: the folder is made and gets the shipped settings
# before the program starts in it, also a folder whose name starts with "-".
run_in_terminal "$work/clone" "./run -- '$work/folder'" "$work/folder"
run_in_terminal "$work" "clone/run -- -dashed" "$work/-dashed"

# ./run with a second folder: keystrip's usage error, and nothing put in the first.
status=0
./run "$work/first" "$work/second" </dev/null 2>"$work/err" || status=$?
[ "$status" = 2 ] && grep -qF "extra operand '$work/second'" "$work/err" ||
  fail "./run DIR DIR: status $status: $(cat "$work/err")"
[ ! -e "$work/first" ] || fail "./run DIR DIR made the first folder"

# ./run without arguments, as the README gives it, without a terminal: keystrip's refusal,
# and the default folder templates/ in the checkout left alone.
status=0
./run </dev/null 2>"$work/err" || status=$?
[ "$status" = 1 ] || fail "./run without a terminal: status $status: $(cat "$work/err")"
grep -q "standard input is not a terminal" "$work/err" || fail "./run: $(cat "$work/err")"
[ ! -e templates ] || fail "./run without a terminal made templates/"

# The keystrip-print beside it works on a template in that folder.
{
  printf '"Cloned",0,7,11\r\n'
  printf '"Help"\r\n'
  for _ in $(seq 39); do printf '""\r\n'; done
} >"$work/folder/KEYS.TPL"
(cd "$work/folder" && "$work/clone/build/release/keystrip-print" -f text KEYS.TPL) >"$work/text" ||
  fail "keystrip-print -f text failed"
grep -q "Cloned" "$work/text" && grep -q "Help" "$work/text" || fail "the preview lacks the template"

# The command of docs/ports.md that sends each print to LPT1 to a CUPS printer as a PDF, read by the
# shell in the checkout as a user types it, then run as the program runs it (sh -c in the
# working folder, the printed bytes on its standard input), a stub standing in for lp.
(cd "$work/folder" && "$work/clone/build/release/keystrip-print" KEYS.TPL) >"$work/stream" ||
  fail "keystrip-print could not make the stream"
printf '#!/bin/sh\nprintf "%%s\\n" "$*" >"%s/lp.args"\ncat >"%s/lp.out"\n' "$work" "$work" >"$work/stub/lp"
chmod +x "$work/stub/lp"
cups="$(sed -n "s/^\(KEYSTRIP_LPT1=.*| lp[^\"']*[\"']\) *\.\/run .*# any printer, as a PDF$/\1/p" docs/ports.md)"
[ -n "$cups" ] || fail "docs/ports.md gives no keystrip-print command for a CUPS printer"
eval "$cups"
(cd "$work/folder" && PATH="$work/stub:$PATH" sh -c "${KEYSTRIP_LPT1#|}" <"$work/stream") ||
  fail "docs/ports.md's CUPS command failed: $KEYSTRIP_LPT1"
[ "$(head -c 5 "$work/lp.out" 2>/dev/null)" = "%PDF-" ] || fail "docs/ports.md's CUPS command gave lp no PDF: $KEYSTRIP_LPT1"
# lp keeps the PDF's true scale only when it is told to.
[ "$(cat "$work/lp.args")" = "-o print-scaling=none -o media=A4" ] || fail "docs/ports.md's lp scales the PDF: $KEYSTRIP_LPT1"

# As root, the test of a write refused to an unprivileged user runs on the clone's
# keystrip-print, out of that user's reach in the closed folder: it passes, and is not
# skipped.
if [ "$(id -u)" = 0 ] && [ -n "$tests" ]; then
  check="$(KEYSTRIP_TEST_PRINT_BINARY="$work/clone/build/release/keystrip-print" \
             "$tests" --gtest_filter=KeystripPrint.AReadOnlyOutputFileIsRefused 2>&1)" ||
    fail "the unprivileged write test failed with the clone's keystrip-print, closed to that user: $check"
  grep -q '^\[  PASSED  \] 1 test' <<<"$check" && ! grep -q SKIPPED <<<"$check" ||
    fail "the unprivileged write test did not run on the clone's keystrip-print: $check"
fi

# A checkout whose path holds a character CMake cannot take is refused at once, naming the
# characters, before any build is tried.
for odd in 'semi;colon' 'double"quote' 'back\slash'; do
  mkdir -p "$work/$odd/clone"
  cp run "$work/$odd/clone/run"
  status=0
  "$work/$odd/clone/run" --version </dev/null >"$work/out" 2>"$work/err" || status=$?
  [ "$status" = 1 ] || fail "./run in $odd: status $status: $(cat "$work/err")"
  grep -qF "the checkout's path holds \", ; or \\, which CMake cannot take" "$work/err" ||
    fail "./run in $odd: $(cat "$work/err")"
  [ ! -e "$work/$odd/clone/build" ] || fail "./run in $odd began a build"
done
echo "ok"
