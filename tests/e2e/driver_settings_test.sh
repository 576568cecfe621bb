#!/usr/bin/env bash
# Describe a printer through the printer driver settings, typing the codes into the line
# input (with a Backspace and a refused line), check SETUP.PRT byte for byte, then start
# the program again and find the same table: the pitch marked unavailable is refused, and
# saving again without new codes writes the same strings back.
source "$(dirname "$0")/lib.sh" "$@"

e2e_start
e2e_wait_for "THE OFFICIAL QUILLOR VERSION 1.10"
e2e_keys Space
e2e_driver_settings 1
e2e_answer "CODE SETTING FOR 15 CPI?" "y"

e2e_wait_for "SELECTING 15 CPI MODE"
e2e_type " 27 1033"
e2e_keys BSpace Enter
e2e_code_line "SETTING 1/ 48  SPACING" "27 51 24"
e2e_code_line "CANCELLING 15 CPI MODE OR" "27 80"
e2e_code_line "SETTING 1/6 SPACING" "27,50"
e2e_wait_for "Redo from start"
e2e_type "27 50"
e2e_keys Enter
e2e_code_line "PAPER ADVANCE TO NEXT PAGE" "12 0"
e2e_answer "CODE SETTING FOR 17 CPI?" "n"
e2e_answer "CODE SETTING FOR 20 CPI?" "n"
e2e_answer "THE IBM GRAPHICS PRINTER?" "y"
e2e_wait_for "PICK A NUMBER (0 - 9)"

# 17 cpi unavailable; 20 cpi through elite with the 17 codes; 15 cpi as typed, its end
# string holding a code 0 (the hex form).
want="$E2E_DIR/.want"
printf '48\r\n"\x0f\x1bA\x01"\r\n"\x12\x1b2\x0c"\r\n"\x12\x1b2"\r\n-1\r\n' >"$want"
printf '"\x0f\x1bA\x01"\r\n"\x12\x1b2\x0c"\r\n"\x1bP\x12\x1b2"\r\n2\r\n' >>"$want"
printf '"\x1bg\x1b3\x18"\r\n&H1B501B320C00\r\n"\x1bP\x1b2"\r\n4\r\n' >>"$want"
e2e_expect_bytes "$E2E_DIR/SETUP.PRT" "$want" "SETUP.PRT after the settings"

e2e_answer "PICK A NUMBER (0 - 9)" "q"
e2e_answer "ARE YOU SURE" "y"
e2e_wait_exit

# Start again: the table is the one just saved.
e2e_type "clear; exec_keystrip"
e2e_keys Enter
e2e_wait_for "THE OFFICIAL QUILLOR VERSION 1.10"
e2e_keys Space
e2e_answer "PICK A NUMBER (0 - 9)" "s"
e2e_answer "*** CHOOSE PRINT SIZE ***" "y"
e2e_answer "CHOOSE A NUMBER (1 - 3)" "2"
e2e_wait_for "CURRENT CPI SETTING UNAVAILABLE"
e2e_wait_for "PICK A NUMBER (0 - 9)"

# Saying N to 15 and 17 cpi keeps the loaded strings; Y to the IBM question copies the
# 17 cpi strings again. Only the 15 cpi pitch mode changes.
e2e_driver_settings 1
e2e_answer "CODE SETTING FOR 15 CPI?" "n"
e2e_answer "CODE SETTING FOR 17 CPI?" "n"
e2e_answer "CODE SETTING FOR 20 CPI?" "n"
e2e_answer "THE IBM GRAPHICS PRINTER?" "y"
e2e_wait_for "PICK A NUMBER (0 - 9)"
sed -i 's/^4\r$/-1\r/' "$want"
e2e_expect_bytes "$E2E_DIR/SETUP.PRT" "$want" "SETUP.PRT saved again from the loaded table"

e2e_answer "PICK A NUMBER (0 - 9)" "q"
e2e_answer "ARE YOU SURE" "y"
e2e_wait_exit
echo "ok"
