#!/usr/bin/env bash
# Starts a printer on loopback and a private print service whose default is a queue to it,
# then runs bench/print_service_bench.py against them; the rows go to standard output.
#   bench/print_service_bench.sh path/to/keystrip path/to/share
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../tests/support/print_service.sh"
ps_require >/dev/null
ps_start_printer bench application/pdf,image/pwg-raster
ps_start_service
ps_add_queue Office "${PS_URI[bench]}"
ps_set_default Office
export HOME="$PS_DIR"
unset LPDEST PRINTER
python3 "$here/print_service_bench.py" "$1" "$2" "${PS_URI[bench]}"
