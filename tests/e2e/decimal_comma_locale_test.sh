#!/usr/bin/env bash
# The program under a locale whose numbers have a decimal comma (de_DE.UTF-8): printer
# codes with a point are read with it (65.5 is 66, 23.5 goes to the even 24), SETUP.PRT
# and a stored template hold the bytes they hold in any locale, and a print sends them.
source "$(dirname "$0")/lib.sh" "$@"

locale -a 2>/dev/null | grep -qix 'de_DE.utf-\?8' ||
  e2e_fail "the locale de_DE.UTF-8 is missing (./test makes it: localedef -i de_DE -f UTF-8 de_DE.UTF-8)"

e2e_dir
e2e_start "LANG=de_DE.UTF-8" "LC_ALL=de_DE.UTF-8" "KEYSTRIP_LPT1=$E2E_DIR/lpt1.prn"
e2e_wait_for "THE OFFICIAL QUILLOR VERSION 1.10"
e2e_keys Space

# The 15 cpi codes, typed with points.
e2e_driver_settings 1
e2e_answer "CODE SETTING FOR 15 CPI?" "y"
e2e_code_line "SELECTING 15 CPI MODE" "27 65.5"
e2e_code_line "SETTING 1/ 48  SPACING" "27 51 23.5"
e2e_code_line "CANCELLING 15 CPI MODE OR" "27 80"
e2e_code_line "SETTING 1/6 SPACING" "27 50"
e2e_code_line "PAPER ADVANCE TO NEXT PAGE" "12.4"
e2e_answer "CODE SETTING FOR 17 CPI?" "n"
e2e_answer "CODE SETTING FOR 20 CPI?" "n"
e2e_answer "THE IBM GRAPHICS PRINTER?" "y"
e2e_at_menu
want="$E2E_DIR/want.prt"
printf '48\r\n"\x0f\x1bA\x01"\r\n"\x12\x1b2\x0c"\r\n"\x12\x1b2"\r\n-1\r\n' >"$want"
printf '"\x0f\x1bA\x01"\r\n"\x12\x1b2\x0c"\r\n"\x1bP\x12\x1b2"\r\n2\r\n' >>"$want"
printf '"\x1bB\x1b3\x18"\r\n"\x1bP\x1b2\x0c"\r\n"\x1bP\x1b2"\r\n4\r\n' >>"$want"
e2e_expect_bytes "$E2E_DIR/SETUP.PRT" "$want" "SETUP.PRT after the settings"

# A 15 cpi template with one legend, stored.
e2e_answer "PICK A NUMBER (0 - 9)" "s"
e2e_answer "*** CHOOSE PRINT SIZE ***" "y"
e2e_answer "CHOOSE A NUMBER (1 - 3)" "1"
e2e_answer "DO YOU WANT SELECTED PRINT SIZE?" "y"
e2e_at_menu
e2e_type "e"
e2e_wait_for "USE CURSOR KEYS TO SELECT ENTRY TO"
e2e_legend "HELP"
e2e_keys Escape
e2e_at_menu
e2e_type "t"
e2e_wait_for "*** STORE DATA ***"
e2e_type "y"
e2e_name_file "a" "KEYS.TPL"
e2e_answer "CLEAR MEMORY" "n"
e2e_at_menu
want="$E2E_DIR/want.tpl"
{
  printf '"%20s",2,6,10\r\n' ""
  printf '"HELP"\r\n'
  for _ in $(seq 39); do printf '""\r\n'; done
} >"$want"
e2e_expect_bytes "$E2E_DIR/KEYS.TPL" "$want" "the stored template"

# Printed to LPT1: the stream selects 15 cpi with the codes as typed.
e2e_type "n"
e2e_wait_for "*** PRINT TEMPLATE ***"
e2e_type "y"
e2e_answer "NUMBER (1 to 5)" "1"
e2e_at_menu
[ -f "$E2E_DIR/lpt1.prn" ] || e2e_fail "nothing printed to LPT1"
LC_ALL=C grep -qaF "$(printf '\x1bB\x1b3\x18')" "$E2E_DIR/lpt1.prn" ||
  e2e_fail "the print does not select 15 cpi with ESC B, ESC 3 24: $(od -c "$E2E_DIR/lpt1.prn" | head -12)"
LC_ALL=C grep -qaF "HELP" "$E2E_DIR/lpt1.prn" || e2e_fail "the print does not hold the legend"

e2e_quit
echo "ok"
