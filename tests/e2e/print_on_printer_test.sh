#!/usr/bin/env bash
# The full-screen program printing on a printer of the print service: a private one with
# the queue Office, its default, to an IPP printer on loopback that keeps what it gets.
# LPT2 set to "printer:" prints the top-row strip there; with the queue stopped the print
# gives the printer dialogue, and Y once it is started again prints. Then a port with
# neither device nor variable prints the classic drawing on the default printer, and no
# numbered PDF is made. At its end the program names each job.
source "$(dirname "$0")/lib.sh" "$@"
source "$E2E_ROOT/tests/support/print_service.sh"
trap 'e2e_cleanup; ps_cleanup' EXIT
ps_require
for n in 0 1 2 3; do
  [ -e /dev/lp$n ] && { echo "skipped: this machine has /dev/lp$n, so the program prints to it"; exit 0; }
done
[ -x "$(dirname "$KEYSTRIP_BIN")/keystrip-print" ] || { echo "skipped: no keystrip-print beside $KEYSTRIP_BIN"; exit 0; }
command -v pdfinfo >/dev/null || { echo "skipped: pdfinfo is not installed"; exit 0; }

ps_start_printer office application/pdf,image/pwg-raster
ps_start_service
ps_add_queue Office "${PS_URI[office]}"
ps_set_default Office
export HOME="$PS_DIR"  # no lpoptions of the user's
unset LPDEST PRINTER

jobs_kept() { ps_jobs office; }
kept_more_than() { [ "$(jobs_kept)" -gt "$1" ]; }
page_box() { pdfinfo "$1" | sed -n 's/^Page size: *\([0-9.]*\) x \([0-9.]*\) pts.*/\1 \2/p' | awk '{ printf "%.0f x %.0f\n", $1, $2 }'; }

print_to() {  # the menu's print to port $1
  e2e_type "n"
  e2e_wait_for "*** PRINT TEMPLATE ***"
  e2e_type "y"
  e2e_wait_for "NUMBER (1 to 5)"
  e2e_type "$1"
}

e2e_dir
e2e_start "KEYSTRIP_LPT2=printer:" "CUPS_SERVER=$CUPS_SERVER" "HOME=$HOME"
e2e_wait_for "THE OFFICIAL QUILLOR VERSION 1.10"
e2e_keys Space
e2e_at_menu
e2e_type "e"
e2e_wait_for "USE CURSOR KEYS TO SELECT ENTRY TO"
e2e_legend "Help"
e2e_keys Escape
e2e_at_menu

# LPT2 on the default printer: the strip, upright on the printer's letter sheet.
print_to 2
e2e_at_menu
e2e_poll 20 kept_more_than 0 || e2e_fail "the printer kept no job"
doc="$(ps_wait_job office)"
[ "$(page_box "$doc")" = "612 x 792" ] || e2e_fail "the strip's page box: $(page_box "$doc")"
pdftotext "$doc" - | grep -q Help || e2e_fail "the strip printed has no Help"
[ ! -e "$E2E_DIR/LPT2-001.PDF" ] || e2e_fail "a numbered PDF was made as well"

# The queue stopped: the printer dialogue; Y after a start prints.
ps_poll 20 ps_service_idle || e2e_fail "the service did not finish the first job: $(lpstat -o)"
cupsdisable Office
print_to 2
e2e_wait_for "CHECK PRINTER AND PRESS" 30
[ "$(jobs_kept)" = 1 ] || e2e_fail "a stopped queue printed"
[ -z "$(lpstat -o)" ] || e2e_fail "the stopped queue holds a job: $(lpstat -o)"
cupsenable Office
e2e_type "y"
e2e_wait_for "NUMBER (1 to 5)"
e2e_type "2"
e2e_at_menu
e2e_poll 20 kept_more_than 1 || e2e_fail "Y after the start printed nothing"
e2e_quit
e2e_expect_terminal_restored
e2e_wait_for "keystrip: LPT2 printed on Office as job" 5
[ "$(e2e_screen | grep -c 'keystrip: LPT2 printed on Office as job')" = 2 ] || e2e_fail "not both jobs named"
grep -q '^keystrip: LPT2: Office: the printer is stopped' "$E2E_DIR/.stderr" ||
  e2e_fail "the printer's words are not in the report: $(cat "$E2E_DIR/.stderr")"
e2e_stop

# Neither device nor variable, and the system has a default printer: LPT1 prints there.
E2E_PRELUDE="unset KEYSTRIP_LPT1 KEYSTRIP_LPT2 KEYSTRIP_LPT3 KEYSTRIP_LPT4"
e2e_start "CUPS_SERVER=$CUPS_SERVER" "HOME=$HOME"
e2e_print_from_title 1
e2e_at_menu
e2e_poll 20 kept_more_than 2 || e2e_fail "LPT1 printed nothing on the default printer"
doc="$(ps_wait_job office)"
[ "$(page_box "$doc")" = "612 x 792" ] || e2e_fail "the classic drawing's page box: $(page_box "$doc")"
[ ! -e "$E2E_DIR/LPT1-001.PDF" ] || e2e_fail "a numbered PDF was made instead"
e2e_quit
e2e_wait_for "keystrip: LPT1 printed on Office as job" 5
echo "ok"
