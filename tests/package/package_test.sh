#!/usr/bin/env bash
# The Debian package of the release build, never installed: its name, its file list, its
# control fields, and both commands run from it unpacked into a scratch folder.
#   package_test.sh FOLDER-OF-THE-PACKAGE VERSION
set -euo pipefail
dir="${1:?usage: $0 package-folder version}"
version="${2:?usage: $0 package-folder version}"
root="$(cd "$(dirname "$0")/../.." && pwd)"
command -v dpkg-deb >/dev/null || { echo "dpkg-deb is not installed: skipped"; exit 77; }

fail() { echo "FAIL: $*" >&2; exit 1; }
deb="$dir/keystrip_${version}_$(dpkg --print-architecture).deb"
[ -f "$deb" ] || fail "no package $deb (cmake --build $dir --target package makes it)"
work="$(mktemp -d /tmp/keystrip-package.XXXXXX)"
trap 'rm -rf "$work"' EXIT

# The files, and nothing else.
dpkg-deb -c "$deb" | awk '{ print $6 $7 $8 }' | sed 's|^\./|/|' | grep -v '/$' | sort >"$work/files"
cat >"$work/expected" <<'LIST'
/usr/bin/keystrip
/usr/bin/keystrip-print
/usr/share/bash-completion/completions/keystrip
/usr/share/bash-completion/completions/keystrip-print->keystrip
/usr/share/doc/keystrip/README.md
/usr/share/keystrip/SETUP.MON
/usr/share/keystrip/SETUP.PRT
/usr/share/man/man1/keystrip-print.1.gz
/usr/share/man/man1/keystrip.1.gz
LIST
diff -u "$work/expected" "$work/files" || fail "the package's files differ from the list"

# The control fields.
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = keystrip ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version), expected $version"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || fail "Architecture: $(field Architecture)"
depends="$(field Depends)"
for lib in libncursesw6 libcairo2 libpng16-16 libfreetype6 fonts-dejavu-core; do
  grep -qE "(^|, )$lib( |,|$)" <<<"$depends" || fail "Depends does not name $lib: $depends"
done
[ -n "$(field Maintainer)" ] || fail "no Maintainer"
[ -n "$(field Description)" ] || fail "no Description"

# Both commands from the unpacked package.
dpkg-deb -x "$deb" "$work/root"
bin="$work/root/usr/bin"
[ "$("$bin/keystrip" --version)" = "keystrip $(field Version)" ] ||
  fail "keystrip --version: $("$bin/keystrip" --version)"
[ "$("$bin/keystrip-print" --version)" = "keystrip-print (keystrip) $(field Version)" ] ||
  fail "keystrip-print --version: $("$bin/keystrip-print" --version)"
"$bin/keystrip" --help | grep -qF "cp /usr/share/keystrip/SETUP.* DIR" || fail "keystrip --help does not say where the settings are"
status=0
"$bin/keystrip" "$work" </dev/null 2>"$work/err" || status=$?
[ "$status" = 1 ] && grep -q "standard input is not a terminal" "$work/err" || fail "keystrip without a terminal: status $status, $(cat "$work/err")"
# The shipped settings, and a template drawn with them.
cmp -s "$work/root/usr/share/keystrip/SETUP.PRT" "$root/share/SETUP.PRT" || fail "SETUP.PRT is not the shipped one"
cmp -s "$work/root/usr/share/keystrip/SETUP.MON" "$root/share/SETUP.MON" || fail "SETUP.MON is not the shipped one"
{
  printf '"Packaged",0,7,11\r\n'
  printf '"Help"\r\n'
  for _ in $(seq 39); do printf '""\r\n'; done
} >"$work/KEYS.TPL"
(cd "$work" && cp root/usr/share/keystrip/SETUP.PRT . && "$bin/keystrip-print" KEYS.TPL >stream) ||
  fail "keystrip-print could not make the stream"
grep -q "Packaged" "$work/stream" && grep -q "Help" "$work/stream" || fail "the stream lacks the template"
(cd "$work" && "$bin/keystrip-print" -f pdf -o keys.pdf KEYS.TPL) || fail "keystrip-print could not make a PDF"
[ "$(head -c 5 "$work/keys.pdf")" = "%PDF-" ] || fail "keys.pdf is not a PDF"
# keystrip(1)'s command that sends each print to LPT1 to a CUPS printer as a PDF, run as the
# program runs it (sh -c, the printed bytes on its standard input), a stub standing in for lp.
mkdir "$work/stub"
printf '#!/bin/sh\ncat >"%s/lp.out"\n' "$work" >"$work/stub/lp"
chmod +x "$work/stub/lp"
cups="$(gzip -dc "$work/root/usr/share/man/man1/keystrip.1.gz" |
  sed -n "s/^KEYSTRIP_LPT1='\(|keystrip-print .*| lp\)'$/\1/p" | sed 's/\\-/-/g')"
[ -n "$cups" ] || fail "keystrip(1) gives no keystrip-print command for a CUPS printer"
(cd "$work" && PATH="$bin:$work/stub:$PATH" sh -c "${cups#|}" <stream) || fail "keystrip(1)'s CUPS command failed: $cups"
[ "$(head -c 5 "$work/lp.out" 2>/dev/null)" = "%PDF-" ] || fail "keystrip(1)'s CUPS command gave lp no PDF: $cups"
# The manual pages and the completion.
for page in keystrip keystrip-print; do
  gzip -dc "$work/root/usr/share/man/man1/$page.1.gz" | cmp -s - "$root/man/$page.1" || fail "$page.1.gz is not man/$page.1"
  gzip -dc "$work/root/usr/share/man/man1/$page.1.gz" | head -1 | grep -qF "\"keystrip $version\"" ||
    fail "$page.1 names another version: $(gzip -dc "$work/root/usr/share/man/man1/$page.1.gz" | head -1)"
done
bash -n "$work/root/usr/share/bash-completion/completions/keystrip" || fail "the completion file does not parse"
echo "ok"
