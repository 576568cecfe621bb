#!/usr/bin/env bash
# Every example command of the README, the docs/ pages, the manual pages and --help, run by
# examples_test.py, with printers of their own for the ones that print: a loopback IPP
# printer, and a private print service whose queue Office, its default destination, prints
# on it. An ipp:// address in an example is sent to that printer instead.
#   examples_test.sh SOURCE-DIR KEYSTRIP-PRINT KEYSTRIP
set -euo pipefail
src="${1:?usage: $0 source-dir keystrip-print keystrip}"
HERE="$(cd "$(dirname "$0")" && pwd)"
source "$HERE/../support/print_service.sh"
ps_require
export HOME="$PS_DIR"  # no lpoptions of the user's
unset LPDEST PRINTER
ps_start_printer office application/pdf,image/pwg-raster
ps_start_service
ps_add_queue Office "${PS_URI[office]}"
ps_set_default Office
KEYSTRIP_EXAMPLES_PRINTER_URI="${PS_URI[office]}" python3 "$HERE/examples_test.py" "$src" "$2" "$3"
