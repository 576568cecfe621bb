#!/usr/bin/env bash
# The whole test suite's wall time: ctest over the test build (build/test, as ./test makes
# it), with as many jobs as this machine has cores and the sanitizers' settings ./test
# runs it with; the median of three runs, beside the CPU time the tests took. One row for
# bench/run on standard output; a run that fails is shown, not measured.
#   bench/suite_bench.sh [BUILD-DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build/test}"
cores=$(nproc 2>/dev/null || echo 2)
name="ctest: the whole suite's wall time on $cores cores (median of 3; CPU of a run)"
if [ ! -f "$build/CTestTestfile.cmake" ]; then
  printf '%s\tnot measured (no %s: run ./test first)\t< 15 s\t-\n' "$name" "$build"
  exit 0
fi
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
log="$(mktemp)"
trap 'rm -f "$log"' EXIT
walls=()
cpu=""
for _ in 1 2 3; do
  if ! /usr/bin/time -f '%e %U %S' -o "$log.time" ctest --test-dir "$build" -j "$cores" >"$log" 2>&1; then
    printf '%s\tnot measured (a test failed: %s)\t< 15 s\t-\n' "$name" "$(grep -m1 -A3 'tests FAILED' "$log" | tail -1 | tr -s ' ')"
    rm -f "$log.time"
    exit 0
  fi
  read -r wall user sys <"$log.time"
  walls+=("$wall")
  cpu="$(awk -v u="$user" -v s="$sys" 'BEGIN { printf "%.0f", u + s }')"
done
rm -f "$log.time"
median="$(printf '%s\n' "${walls[@]}" | sort -n | sed -n 2p)"
met="$(awk -v m="$median" 'BEGIN { print (m < 15 ? "yes" : "NO") }')"
printf '%s\t%.1f s (%s s CPU)\t< 15 s\t%s\n' "$name" "$median" "$cpu" "$met"
