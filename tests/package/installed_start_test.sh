#!/usr/bin/env bash
# The Debian package unpacked into a scratch root (dpkg-deb -x), its keystrip started in an
# empty folder with an empty home, as a user's first try after installing: the program
# finds the shipped settings in the data folder beside its binary and reaches the menu; the
# display mode saved goes into the configuration folder, not the data folder nor the
# working folder; a print to LPT1 and one to LPT2 go through the packaged keystrip-print
# into LPT1-001.PDF (the classic drawing) and LPT2-001.PDF (the top-row strip), which the
# program names as it ends.
#   installed_start_test.sh FOLDER-OF-THE-PACKAGE VERSION
set -euo pipefail
dir="${1:?usage: $0 package-folder version}"
version="${2:?usage: $0 package-folder version}"
for p in dpkg-deb tmux; do
  command -v "$p" >/dev/null || { echo "$p is not installed: skipped"; exit 77; }
done
deb="$dir/keystrip_${version}_$(dpkg --print-architecture).deb"
[ -f "$deb" ] || { echo "FAIL: no package $deb" >&2; exit 1; }
for n in 0 1; do
  [ -e /dev/lp$n ] && { echo "this machine has /dev/lp$n, which the program would print to: skipped"; exit 77; }
done

unpacked="$(mktemp -d /tmp/keystrip-installed.XXXXXX)"
trap 'rm -rf "$unpacked"' EXIT
dpkg-deb -x "$deb" "$unpacked"
source "$(dirname "$0")/../e2e/lib.sh" "$unpacked/usr/bin/keystrip"
trap 'e2e_cleanup; rm -rf "$unpacked"' EXIT

E2E_DIR="$(mktemp -d /tmp/keystrip-e2e.XXXXXX)"
work="$E2E_DIR/empty folder"
home="$E2E_DIR/home"
mkdir "$work" "$home"
data="$unpacked/usr/share/keystrip"
E2E_ARGS="'$work'"
E2E_PRELUDE="unset XDG_CONFIG_HOME KEYSTRIP_LPT1 KEYSTRIP_LPT2"
e2e_start "HOME='$home'" "HISTFILE=/dev/null" "PATH=/usr/bin:/bin"
e2e_wait_for "THE OFFICIAL QUILLOR VERSION 1.10"
e2e_keys Space
e2e_at_menu

# The shipped SETUP.MON says ANSI graphics; plain is saved into ~/.config/keystrip.
e2e_type a
e2e_wait_for "DO YOU WANT ANSI GRAPHICS?"
e2e_type n
e2e_wait_for "<P>rinter driver settings"
[ "$(od -An -c "$home/.config/keystrip/SETUP.MON" 2>/dev/null | tr -s ' ')" = " 1 \r \n" ] ||
  e2e_fail "SETUP.MON was not saved into $home/.config/keystrip"
cmp -s "$data/SETUP.MON" "$E2E_ROOT/share/SETUP.MON" || e2e_fail "the data folder's SETUP.MON was changed"

e2e_type e
e2e_wait_for "USE CURSOR KEYS TO SELECT ENTRY TO"
e2e_legend "Help"
e2e_keys Escape
e2e_wait_for "<P>rinter driver settings"
for port in 1 2; do
  e2e_type n
  e2e_wait_for "*** PRINT TEMPLATE ***"
  e2e_type y
  e2e_wait_for "NUMBER (1 to 5)"
  e2e_type $port
  e2e_wait_for "<P>rinter driver settings"
done
e2e_quit
joined="$(e2e_tmux capture-pane -p -J -t "$E2E_SESSION" -S 0 -E 24)"
for f in LPT1-001 LPT2-001; do
  grep -qxF "keystrip: ${f%-*} printed to $work/$f.PDF" <<<"$joined" || e2e_fail "the end does not name $f.PDF"
  [ "$(head -c 5 "$work/$f.PDF")" = "%PDF-" ] || e2e_fail "$f.PDF is no PDF"
done
[ "$(ls "$work")" = "$(printf 'LPT1-001.PDF\nLPT2-001.PDF')" ] || e2e_fail "the working folder holds: $(ls "$work")"
if command -v pdftotext >/dev/null; then
  pdftotext "$work/LPT2-001.PDF" - | grep -q "F12" || e2e_fail "LPT2-001.PDF is not the top-row strip"
  pdftotext "$work/LPT2-001.PDF" - | grep -q "Help" || e2e_fail "LPT2-001.PDF lacks the legend"
  pdftotext "$work/LPT1-001.PDF" - | grep -q "F12" && e2e_fail "LPT1-001.PDF is not the classic drawing"
  pdftotext "$work/LPT1-001.PDF" - | grep -q "Help" || e2e_fail "LPT1-001.PDF lacks the legend"
fi
[ "$(ls "$data")" = "$(printf 'SETUP.MON\nSETUP.PRT')" ] || e2e_fail "the data folder holds: $(ls "$data")"

# Started again in the same empty folder: the saved plain display is found first.
e2e_type "clear; exec_keystrip"
e2e_keys Enter
e2e_wait_for "THE OFFICIAL QUILLOR VERSION 1.10"
e2e_keys Space
e2e_wait_for "<P>rinter driver settings"
e2e_quit
echo "ok: the package's keystrip starts in an empty folder, saves into the configuration folder and prints to LPT1-001.PDF and LPT2-001.PDF"
