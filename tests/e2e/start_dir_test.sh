#!/usr/bin/env bash
# The start-up directory: a folder named on the command line is what the drives stand
# for. Where a path is unusual: one deeper than the longest path the system takes (over
# 4096 bytes) works like any other, drive letters and all; one that was removed before the
# start gives the start-up message, not a crash.
source "$(dirname "$0")/lib.sh" "$@"

# Started as "keystrip ../work" from a folder without settings files: the settings, a
# stored template and a new file are all in work/.
e2e_dir
mkdir "$E2E_DIR/work" "$E2E_DIR/elsewhere"
mv "$E2E_DIR/SETUP.PRT" "$E2E_DIR/SETUP.MON" "$E2E_DIR/work/"
{
  printf '"Folder",0,7,11\r\n'
  printf '"Rename"\r\n'
  for _ in $(seq 39); do printf '""\r\n'; done
} >"$E2E_DIR/work/FOLDER.TPL"
E2E_PRELUDE="cd elsewhere" E2E_ARGS="../work" e2e_start
e2e_wait_for "THE OFFICIAL QUILLOR VERSION 1.10"
e2e_keys Space
e2e_at_menu
e2e_type r
e2e_wait_for "*** RETRIEVE DATA ***"
e2e_type y
e2e_name_file b 'folder.tpl' ''
e2e_at_menu
e2e_wait_for "PROGRAM NAME: Folder"
e2e_wait_for "Rename"
e2e_type t
e2e_wait_for "*** STORE DATA ***"
e2e_type y
e2e_name_file q 'COPY.TPL' ''
e2e_wait_for "CLEAR MEMORY (Y or N)"
e2e_type n
e2e_at_menu
e2e_quit
cmp -s "$E2E_DIR/work/FOLDER.TPL" "$E2E_DIR/work/COPY.TPL" || e2e_fail "the template stored by drive Q is not in the start folder"
[ -z "$(ls -A "$E2E_DIR/elsewhere")" ] || e2e_fail "files written outside the start folder: $(ls -A "$E2E_DIR/elsewhere")"
e2e_stop
rm -rf "$E2E_DIR"
E2E_DIR=""


# 45 directories of 100 characters each: the full path is over 4500 bytes.
e2e_dir
deep="$E2E_DIR"
level="$(printf 'd%099d' 0)"
(
  cd "$deep"
  for _ in $(seq 45); do mkdir "$level" && cd "$level"; done
  mkdir SUB
  cp "$E2E_ROOT/share/SETUP.PRT" "$E2E_ROOT/share/SETUP.MON" .
  [ "$(pwd | wc -c)" -gt 4096 ] || exit 1
)
E2E_PRELUDE="for i in \$(seq 45); do cd $level; done" e2e_start
e2e_wait_for "THE OFFICIAL QUILLOR VERSION 1.10"
e2e_keys Space
e2e_at_menu
e2e_type c
e2e_wait_for "ARE YOU SURE"
e2e_type y
e2e_wait_for "NEW NAME:"
e2e_type "Deep"
e2e_keys Enter
e2e_at_menu
# Store into a subdirectory, clear, retrieve, print to a disk file.
e2e_type t
e2e_wait_for "*** STORE DATA ***"
e2e_type y
e2e_name_file a 'DEEP.TPL' 'SUB'
e2e_wait_for "CLEAR MEMORY (Y or N)"
e2e_type y
e2e_at_menu
e2e_wait_gone "Deep"
e2e_type r
e2e_wait_for "*** RETRIEVE DATA ***"
e2e_type y
e2e_name_file A 'deep.tpl' '\SUB\'
e2e_at_menu
e2e_wait_for "PROGRAM NAME: Deep"
e2e_type n
e2e_wait_for "*** PRINT TEMPLATE ***"
e2e_type y
e2e_wait_for "NUMBER (1 to 5)"
e2e_type 5
e2e_name_file z 'DEEP.PRN' ''
e2e_at_menu
e2e_quit
e2e_expect_terminal_restored
(
  cd "$deep"
  for _ in $(seq 45); do cd "$level"; done
  head -1 SUB/DEEP.TPL | grep -q '^"Deep",0,7,11' || exit 1
  grep -q "Deep" DEEP.PRN || exit 1
) || e2e_fail "the files in the deep directory are not as stored and printed"
e2e_stop

# A start-up directory that is gone.
E2E_PRELUDE="mkdir gone && cd gone && rmdir ../gone" e2e_start
e2e_wait_exit
e2e_expect_row 1 "The file SETUP.PRT cannot be found in the current directory."
[ "$(e2e_exit_status)" = 1 ] || e2e_fail "a removed start-up directory: exit status $(e2e_exit_status), expected 1"
e2e_expect_terminal_restored
e2e_expect_shell_usable
echo "ok"
