#!/usr/bin/env bash
# A fresh clone of this repository: ./run builds both commands in build/release, answers
# --version without a terminal, and starting in a folder puts the settings there. The clone
# holds what is committed, as anyone cloning it gets.
#   fresh_clone_test.sh SOURCE-DIR VERSION
set -euo pipefail
src="${1:?usage: $0 source-dir version}"
version="${2:?usage: $0 source-dir version}"
command -v git >/dev/null && git -C "$src" rev-parse --git-dir >/dev/null 2>&1 ||
  { echo "not a git checkout: skipped"; exit 77; }

fail() { echo "FAIL: $*" >&2; exit 1; }
work="$(mktemp -d /tmp/keystrip-clone.XXXXXX)"
trap 'rm -rf "$work"' EXIT
git clone -q "$src" "$work/clone"
cd "$work/clone"
[ ! -e build ] || fail "the clone has a build folder"

out="$(./run --version </dev/null 2>"$work/err")" || fail "./run --version failed: $(cat "$work/err")"
[ "$out" = "keystrip $version" ] || fail "./run --version: [$out]"
[ -x build/release/keystrip ] || fail "no build/release/keystrip"
[ -x build/release/keystrip-print ] || fail "no build/release/keystrip-print beside keystrip: $(cat "$work/err")"
[ "$(build/release/keystrip-print --version)" = "keystrip-print (keystrip) $version" ] ||
  fail "keystrip-print --version: $(build/release/keystrip-print --version)"

# ./run DIR without a terminal: the settings are put in DIR, then keystrip says why it
# cannot go on.
status=0
./run "$work/folder" </dev/null 2>"$work/err" || status=$?
[ "$status" = 1 ] || fail "./run DIR without a terminal: status $status"
grep -q "standard input is not a terminal" "$work/err" || fail "./run DIR: $(cat "$work/err")"
cmp -s share/SETUP.PRT "$work/folder/SETUP.PRT" && cmp -s share/SETUP.MON "$work/folder/SETUP.MON" ||
  fail "./run DIR did not put the shipped settings in DIR"

# ./run with a second folder: keystrip's usage error, and nothing put in the first.
status=0
./run "$work/first" "$work/second" </dev/null 2>"$work/err" || status=$?
[ "$status" = 2 ] && grep -qF "extra operand '$work/second'" "$work/err" ||
  fail "./run DIR DIR: status $status: $(cat "$work/err")"
[ ! -e "$work/first" ] || fail "./run DIR DIR made the first folder"

# ./run without arguments, as the README gives it: the default folder templates/ in the
# checkout gets the settings, then keystrip says why it cannot go on without a terminal.
status=0
./run </dev/null 2>"$work/err" || status=$?
[ "$status" = 1 ] || fail "./run without a terminal: status $status: $(cat "$work/err")"
grep -q "standard input is not a terminal" "$work/err" || fail "./run: $(cat "$work/err")"
cmp -s share/SETUP.PRT templates/SETUP.PRT && cmp -s share/SETUP.MON templates/SETUP.MON ||
  fail "./run did not put the shipped settings in templates/"

# The keystrip-print beside it works on a template in that folder.
{
  printf '"Cloned",0,7,11\r\n'
  printf '"Help"\r\n'
  for _ in $(seq 39); do printf '""\r\n'; done
} >"$work/folder/KEYS.TPL"
(cd "$work/folder" && "$work/clone/build/release/keystrip-print" -f text KEYS.TPL) >"$work/text" ||
  fail "keystrip-print -f text failed"
grep -q "Cloned" "$work/text" && grep -q "Help" "$work/text" || fail "the preview lacks the template"

# The README's command that sends each print to LPT1 to a CUPS printer as a PDF, read by the
# shell in the checkout as a user types it, then run as the program runs it (sh -c in the
# working folder, the printed bytes on its standard input), a stub standing in for lp.
(cd "$work/folder" && "$work/clone/build/release/keystrip-print" KEYS.TPL) >"$work/stream" ||
  fail "keystrip-print could not make the stream"
mkdir "$work/stub"
printf '#!/bin/sh\ncat >"%s/lp.out"\n' "$work" >"$work/stub/lp"
chmod +x "$work/stub/lp"
cups="$(sed -n "s/^\(KEYSTRIP_LPT1=.*| lp[\"']\) *\.\/run .*# any printer, as a PDF$/\1/p" README.md)"
[ -n "$cups" ] || fail "the README gives no keystrip-print command for a CUPS printer"
eval "$cups"
(cd "$work/folder" && PATH="$work/stub:$PATH" sh -c "${KEYSTRIP_LPT1#|}" <"$work/stream") ||
  fail "the README's CUPS command failed: $KEYSTRIP_LPT1"
[ "$(head -c 5 "$work/lp.out" 2>/dev/null)" = "%PDF-" ] || fail "the README's CUPS command gave lp no PDF: $KEYSTRIP_LPT1"
echo "ok"
