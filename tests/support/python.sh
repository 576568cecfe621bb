# The Python the test scripts' helpers run, sourced by the helpers that need it:
#   py ARGUMENTS              python3 ARGUMENTS, on the standard library alone
# The python3 on PATH is found once: it may be a launcher (as pyenv's shims are) that costs
# a tenth of a second at every start, and the helpers start Python often. -I -S: no
# site-packages and no PYTHON* settings, as the helpers need nothing but the standard
# library.
if [ -z "${KEYSTRIP_TEST_PYTHON:-}" ]; then
  KEYSTRIP_TEST_PYTHON="$(python3 -I -S -c 'import sys; print(sys.executable)' 2>/dev/null || true)"
  [ -x "$KEYSTRIP_TEST_PYTHON" ] || KEYSTRIP_TEST_PYTHON=python3
fi
py() { "$KEYSTRIP_TEST_PYTHON" -I -S "$@"; }
