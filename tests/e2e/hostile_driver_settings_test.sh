#!/usr/bin/env bash
# What a terminal may send besides keys (hostile_noise.sh) changes nothing at the prompts
# of the printer driver settings, its questions and its line input, and the next real key
# is taken as usual: the settings typed between the noise are the ones SETUP.PRT gets.
source "$(dirname "$0")/lib.sh" "$@"
source "$(dirname "$0")/hostile_noise.sh"

start_at_menu

# The printer driver settings: the questions and the line input.
e2e_type p
e2e_wait_for "*** SET PRINTER DRIVER SETTINGS ***"
e2e_type y
e2e_wait_for "PICK A NUMBER (1-2)"
unmoved "the line spacing question"
e2e_type 1
e2e_wait_for "CODE SETTING FOR 15 CPI?"
unmoved "a pitch question"
e2e_type y
e2e_wait_for "SELECTING 15 CPI MODE"
unmoved "the line input, empty"
e2e_type "27 103"
unmoved "the line input, codes typed"
e2e_keys Enter
for step in "SETTING 1/ 48  SPACING" "CANCELLING 15 CPI MODE OR" "SETTING 1/6 SPACING" "PAPER ADVANCE TO NEXT PAGE"; do
  e2e_wait_for "$step"
  e2e_keys Enter
done
e2e_wait_for "CODE SETTING FOR 17 CPI?"
e2e_type n
e2e_wait_for "CODE SETTING FOR 20 CPI?"
e2e_type n
e2e_wait_for "THE IBM GRAPHICS PRINTER?"
unmoved "the IBM question"
e2e_type n
e2e_at_menu
start=$(sed -n 10p "$E2E_DIR/SETUP.PRT" | od -An -c | tr -s ' ')
[ "$start" == ' " 033 g " \r \n' ] || e2e_fail "the 15 per inch start string is [$start]"

e2e_quit
e2e_expect_terminal_restored
echo "ok"
