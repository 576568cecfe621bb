#!/usr/bin/env bash
# The Debian package of the release build, never installed: its name, its file list, its
# control fields, both commands run from it unpacked into a scratch folder, its copyright,
# changelog and pictures, and lintian's verdict where lintian is installed.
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

# lintian, where it is installed, reads the package while the checks below run; its
# verdict is read at the end.
lintian_pid=""
if command -v lintian >/dev/null; then
  lintian "$deb" >"$work/lintian" 2>&1 &
  lintian_pid=$!
  trap 'kill "$lintian_pid" 2>/dev/null || true; wait "$lintian_pid" 2>/dev/null || true; rm -rf "$work"' EXIT
fi

# The files, and nothing else.
dpkg-deb -c "$deb" | awk '{ print $6 $7 $8 }' | sed 's|^\./|/|' | grep -v '/$' | sort >"$work/files"
cat >"$work/expected" <<'LIST'
/usr/bin/keystrip
/usr/bin/keystrip-print
/usr/share/bash-completion/completions/keystrip
/usr/share/bash-completion/completions/keystrip-print->keystrip
/usr/share/doc/keystrip/README.md
/usr/share/doc/keystrip/changelog.Debian.gz
/usr/share/doc/keystrip/copyright
/usr/share/keystrip/SETUP.MON
/usr/share/keystrip/SETUP.PRT
/usr/share/man/man1/keystrip-print.1.gz
/usr/share/man/man1/keystrip.1.gz
LIST
# and every page and picture of the checkout's docs/, which the README links to, and every
# example text form, in examples/ beside the README.
for page in "$root"/docs/*.png "$root"/docs/*.md; do
  echo "/usr/share/doc/keystrip/docs/$(basename "$page")" >>"$work/expected"
done
for example in "$root"/examples/*.toml; do
  echo "/usr/share/doc/keystrip/examples/$(basename "$example")" >>"$work/expected"
done
sort -o "$work/expected" "$work/expected"
diff -u "$work/expected" "$work/files" || fail "the package's files differ from the list"

# The control fields.
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = keystrip ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version), expected $version"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || fail "Architecture: $(field Architecture)"
depends="$(field Depends)"
for lib in libncursesw6 libcairo2 libpng16-16 libfreetype6 libcups2 libpango-1.0-0 libpangocairo-1.0-0 libpaper1 fonts-dejavu-core; do
  grep -qE "(^|, )$lib( |,|$)" <<<"$depends" || fail "Depends does not name $lib: $depends"
done
# The fonts for the strip's scripts beyond DejaVu's are recommended.
recommends="$(field Recommends)"
for font in fonts-lohit-deva fonts-tlwg-garuda-ttf fonts-droid-fallback fonts-symbola fonts-noto-color-emoji; do
  grep -qE "(^|, )$font( |,|$)" <<<"$recommends" || fail "Recommends does not name $font: $recommends"
done
[ -n "$(field Maintainer)" ] || fail "no Maintainer"
[ -n "$(field Description)" ] || fail "no Description"
# The description names what the package can do, not only the classic drawing and its PDF.
description="$(field Description | tr '\n' ' ' | tr -s ' ')"
for words in "F1 to F12 and Esc" "top-row strip" "PDF, SVG or PNG" "TOML text form" "printer emulator"; do
  grep -qF "$words" <<<"$description" || fail "the Description does not name \"$words\": $description"
done

# Both commands from the unpacked package.
dpkg-deb -x "$deb" "$work/root"
bin="$work/root/usr/bin"
[ "$("$bin/keystrip" --version)" = "keystrip $(field Version)" ] ||
  fail "keystrip --version: $("$bin/keystrip" --version)"
[ "$("$bin/keystrip-print" --version)" = "keystrip-print (keystrip) $(field Version)" ] ||
  fail "keystrip-print --version: $("$bin/keystrip-print" --version)"
# The help names the data folder of the prefix the binary is in: here the unpacked /usr.
"$bin/keystrip" --help | grep -qF "cp $work/root/usr/share/keystrip/SETUP.* DIR" ||
  fail "keystrip --help does not say where the settings are: $("$bin/keystrip" --help)"
# And of an install by hand under another prefix.
cmake --install "$dir" --prefix "$work/local" >/dev/null
"$work/local/bin/keystrip" --help | grep -qF "cp $work/local/share/keystrip/SETUP.* DIR" ||
  fail "keystrip --help after cmake --install does not name its data folder: $("$work/local/bin/keystrip" --help)"
[ -f "$work/local/share/keystrip/SETUP.PRT" ] || fail "cmake --install put no SETUP.PRT in share/keystrip"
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
printf '#!/bin/sh\nprintf "%%s\\n" "$*" >"%s/lp.args"\ncat >"%s/lp.out"\n' "$work" "$work" >"$work/stub/lp"
chmod +x "$work/stub/lp"
cups="$(gzip -dc "$work/root/usr/share/man/man1/keystrip.1.gz" |
  sed -n "s/^KEYSTRIP_LPT1='\(|keystrip-print .*| lp[^']*\)'$/\1/p" | sed 's/\\-/-/g')"
[ -n "$cups" ] || fail "keystrip(1) gives no keystrip-print command for a CUPS printer"
(cd "$work" && PATH="$bin:$work/stub:$PATH" sh -c "${cups#|}" <stream) || fail "keystrip(1)'s CUPS command failed: $cups"
[ "$(head -c 5 "$work/lp.out" 2>/dev/null)" = "%PDF-" ] || fail "keystrip(1)'s CUPS command gave lp no PDF: $cups"
# lp keeps the PDF's true scale only when it is told to.
[ "$(cat "$work/lp.args")" = "-o print-scaling=none -o media=A4" ] || fail "keystrip(1)'s lp scales the PDF: $cups"
# The manual pages and the completion.
for page in keystrip keystrip-print; do
  gzip -dc "$work/root/usr/share/man/man1/$page.1.gz" | cmp -s - "$root/man/$page.1" || fail "$page.1.gz is not man/$page.1"
  gzip -dc "$work/root/usr/share/man/man1/$page.1.gz" | head -1 | grep -qF "\"keystrip $version\"" ||
    fail "$page.1 names another version: $(gzip -dc "$work/root/usr/share/man/man1/$page.1.gz" | head -1)"
done
bash -n "$work/root/usr/share/bash-completion/completions/keystrip" || fail "the completion file does not parse"

# The copyright file, machine-readable: the format's header, every file under the MIT
# licence (Expat, as Debian names it), and the licence text that LICENSE holds.
doc="$work/root/usr/share/doc/keystrip"
copyright="$doc/copyright"
[ "$(head -1 "$copyright")" = "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" ] ||
  fail "copyright: no DEP-5 header: $(head -1 "$copyright")"
grep -qx "Upstream-Name: keystrip" "$copyright" || fail "copyright: no Upstream-Name"
# The paragraph that covers every file.
awk -v RS= '/(^|\n)Files: \*(\n|$)/' "$copyright" >"$work/files-paragraph"
grep -qx "Copyright: 2026 the keystrip developers" "$work/files-paragraph" &&
  grep -qx "License: Expat" "$work/files-paragraph" || fail "copyright: no Files: * paragraph for 2026, Expat: $(cat "$copyright")"
# The stand-alone licence paragraph: its text, unfolded, is the permission notice of LICENSE.
awk -v RS= '/^License: Expat\n/' "$copyright" | tail -n +2 | sed 's/^ //; s/^\.$//' >"$work/licence-text"
sed -n '/^Permission is hereby granted/,$p' "$root/LICENSE" >"$work/licence-file"
diff -u "$work/licence-file" "$work/licence-text" || fail "copyright: the Expat text is not LICENSE's"
grep -qx "Copyright (c) 2026 the keystrip developers" "$root/LICENSE" || fail "LICENSE: no copyright line"
grep -qx "MIT License" "$root/LICENSE" || fail "LICENSE does not name the MIT licence"

# The changelog, compressed as Debian keeps it (gzip -9n: no name, no time stamp), its
# latest entry this version, by the package's maintainer.
changelog="$doc/changelog.Debian.gz"
gzip -t "$changelog" || fail "changelog.Debian.gz is not gzip"
header="$(head -c 10 "$changelog" | od -An -tx1 | tr -d ' \n')"
[ "${header:6:10}" = "0000000000" ] || fail "changelog.Debian.gz keeps a name or a time stamp: $header"
[ "${header:16:2}" = "02" ] || fail "changelog.Debian.gz is not compressed with -9: $header"
gzip -dc "$changelog" >"$work/changelog"
command -v dpkg-parsechangelog >/dev/null || fail "dpkg-parsechangelog (dpkg-dev) is not installed"
[ "$(dpkg-parsechangelog -l "$work/changelog" -S Source)" = keystrip ] || fail "changelog: not keystrip's"
[ "$(dpkg-parsechangelog -l "$work/changelog" -S Version)" = "$version" ] ||
  fail "changelog: latest entry $(dpkg-parsechangelog -l "$work/changelog" -S Version), not $version"
[ "$(dpkg-parsechangelog -l "$work/changelog" -S Maintainer)" = "$(field Maintainer)" ] ||
  fail "changelog: signed by $(dpkg-parsechangelog -l "$work/changelog" -S Maintainer), not $(field Maintainer)"

# The README's links and pictures, and those of the pages it links to: each is there, under
# the relative name it uses, so the link works in the installed folder as in the checkout,
# and it is the checkout's. A link to a folder finds the folder; one to a place on a page
# (page.md#place) finds the page.
grep -qF '](docs/sheet-of-three.png)' "$doc/README.md" || fail "the installed README shows no picture"
grep -qF '](examples/)' "$doc/README.md" || fail "the installed README does not link to the examples"
grep -qF '](docs/text-form.md)' "$doc/README.md" || fail "the installed README does not link to the text form's page"
for page in "$doc/README.md" "$doc"/docs/*.md; do
  folder="$(dirname "$page")"
  links="$(grep -o '\]([^)]*)' "$page" | sed 's/^](\(.*\))$/\1/; s/#.*$//' | grep -v '^$' || true)"
  while read -r link; do
    [ -n "$link" ] || continue
    case "$link" in /* | *://*) fail "${page#"$doc/"} links to $link, which is not a relative link" ;; esac
    [ -e "$folder/$link" ] || fail "${page#"$doc/"} links to $link, which is not in $folder"
    relative="$(realpath --relative-to="$doc" "$folder/$link")"
    [ -d "$folder/$link" ] || cmp -s "$folder/$link" "$root/$relative" ||
      fail "$relative in the package is not the checkout's"
  done <<<"$links"
done
# The examples are where the README says, and each makes its strip from there.
for example in file-manager process-viewer editor; do
  [ -f "$doc/examples/$example.toml" ] || fail "no $example.toml in $doc/examples"
  "$bin/keystrip-print" --layout=top-row -o "$work/$example.pdf" "$doc/examples/$example.toml" ||
    fail "the installed $example.toml makes no strip"
done

# lintian, where it is installed: no error on the package.
if [ -n "$lintian_pid" ]; then
  status=0
  wait "$lintian_pid" || status=$?
  if grep -q '^E:' "$work/lintian" || [ "$status" != 0 ]; then
    fail "lintian (status $status): $(cat "$work/lintian")"
  fi
else
  echo "lintian is not installed: the package was not checked with it"
fi
echo "ok"
