#!/usr/bin/env bash
# Runs a few journeys once with the program under valgrind's memcheck: a start and quit,
# typing and printing, store and retrieve, and the hostile legends. Any error valgrind
# finds (an invalid read or write, a use of an uninitialised value, a leak) makes the
# program end with status 99, which the journeys report as a failure.
#   tests/e2e/valgrind.sh path/to/keystrip
set -euo pipefail
bin="$(realpath "${1:?usage: $0 path/to/keystrip}")"
here="$(cd "$(dirname "$0")" && pwd)"
command -v valgrind >/dev/null || { echo "valgrind is not installed"; exit 1; }

logs="$(mktemp -d /tmp/keystrip-valgrind.XXXXXX)"
trap 'rm -rf "$logs"' EXIT
# The log goes to a file: on the terminal it would draw over the screen.
export KEYSTRIP_E2E_WRAPPER="valgrind --error-exitcode=99 --leak-check=full --errors-for-leak-kinds=definite,possible --log-file=$logs/%p.log"
failed=0
# The journeys run side by side, each in a terminal and a folder of its own, and are
# reported in their order.
journeys=(startup_test print_test store_retrieve_test hostile_legends_test)
pids=()
for journey in "${journeys[@]}"; do
  bash "$here/$journey.sh" "$bin" >"$logs/$journey.out" 2>&1 &
  pids+=($!)
done
for i in "${!journeys[@]}"; do
  journey="${journeys[$i]}"
  if wait "${pids[$i]}"; then
    echo "valgrind: $journey passed"
  else
    failed=1
    echo "valgrind: $journey FAILED"
    cat "$logs/$journey.out"
  fi
done
if grep -l "ERROR SUMMARY: [1-9]" "$logs"/*.log >/dev/null 2>&1; then
  failed=1
  for f in $(grep -l "ERROR SUMMARY: [1-9]" "$logs"/*.log); do cat "$f"; done
fi
echo "valgrind: $(ls "$logs"/*.log | wc -l) runs, $(grep -h "ERROR SUMMARY" "$logs"/*.log | sed 's/^==[0-9]*== //' | sort | uniq -c | tr -s ' ')"
exit "$failed"
