#!/usr/bin/env bash
# The bash completion of both commands, as bash-completion runs it: option names, the
# values of the options that take one of a few, folders for keystrip, files for
# keystrip-print.
set -uo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
lib=/usr/share/bash-completion/bash_completion
[ -r "$lib" ] || { echo "bash-completion is not installed: skipped"; exit 77; }
# shellcheck disable=SC1090
source "$lib"
source "$root/share/bash-completion/keystrip"

work="$(mktemp -d /tmp/keystrip-completion.XXXXXX)"
trap 'rm -rf "$work"' EXIT
mkdir "$work/templates" "$work/tools"
touch "$work/KEYS.TPL" "$work/tally.txt"
cd "$work"

failed=0
# expect COMMAND-LINE WANTED: completes the last word of the line (the empty word when the
# line ends with a blank) and compares the sorted answers with WANTED.
expect() {
  local line="$1" want="$2" got
  # bash breaks words at "=" too
  read -ra COMP_WORDS <<<"${line//=/ = }"
  [[ $line == *[\ =] ]] && COMP_WORDS+=("")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMP_LINE="$line"
  COMP_POINT=${#line}
  COMPREPLY=()
  local fn=_keystrip
  [ "${COMP_WORDS[0]}" = keystrip-print ] && fn=_keystrip_print
  "$fn" "${COMP_WORDS[0]}" "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]:-}" 2>/dev/null
  got="$(printf '%s\n' "${COMPREPLY[@]}" | sed '/^$/d' | sort | tr '\n' ' ' | sed 's/ $//')"
  if [ "$got" != "$want" ]; then
    echo "FAIL: [$line] gave [$got], expected [$want]"
    failed=1
  fi
}

expect "keystrip --" "--help --version"
expect "keystrip -" "--help --version"
expect "keystrip t" "templates tools"
expect "keystrip te" "templates"
expect "keystrip K" ""
expect "keystrip-print --f" "--force --format="
expect "keystrip-print --p" "--page-length= --panel-pitch= --paper= --pins="
expect "keystrip-print -f " "pdf png stream svg text toml tpl"
expect "keystrip-print --format s" "stream svg"
expect "keystrip-print --paper " "a4 letter"
expect "keystrip-print --spacing " "48 72"
expect "keystrip-print --layout " "classic top-row"
expect "keystrip-print --input " "stream template"
expect "keystrip-print --pins " "24 9"
expect "keystrip-print --panel-pitch " "10 12"
expect "keystrip-print --dpi " ""
expect "keystrip-print K" "KEYS.TPL"
expect "keystrip-print --format=s" "stream svg"
expect "keystrip-print --paper=" "a4 letter"
expect "keystrip-print --col" "--color= --colour="
expect "keystrip-print --color=" "modifiers none"
expect "keystrip-print --colour " "modifiers none"
expect "keystrip-print --n" "--new --no-scale-bar"
expect "keystrip-print --fo" "--force --format="
expect "keystrip-print --key-pitch=" ""
expect "keystrip-print -o t" "tally.txt templates tools"
expect "keystrip-print --setup=t" "tally.txt templates tools"
exit "$failed"
