#!/usr/bin/env bash
# keystrip-print --print on real printers, all on loopback: an IPP printer that takes PDF,
# one that takes PWG raster only, one that takes neither, a private print service with a
# queue to the first, a closed port and a server that takes the connection and never
# answers. What each printer keeps is read back: the document, its page boxes and its key
# pitch, and the job's attributes.
# $1: the keystrip-print binary; $2: one part of the journey (each runs on printers of its
# own, so the parts run side by side), or all of them without it.
# parts: direct queue raster failures busy
set -euo pipefail
KP="$(realpath "${1:?usage: $0 path/to/keystrip-print [part]}")"
PART="${2:-}"
part() { [ -z "$PART" ] || [ "$PART" = "$1" ]; }
HERE="$(cd "$(dirname "$0")" && pwd)"
source "$HERE/../support/print_service.sh"
ps_require
for p in pdftotext pdfinfo; do command -v "$p" >/dev/null || { echo "skipped: $p is not installed"; exit 0; }; done

fail() {
  echo "FAIL: $*" >&2
  # What the print service said of it, when it ran.
  [ -f "$PS_DIR/cups/log/error_log" ] && grep -v '^D' "$PS_DIR/cups/log/error_log" | tail -20 >&2
  exit 1
}
work="$PS_DIR/work"
mkdir -p "$work"
cd "$work"
export HOME="$work"  # no lpoptions of the user's
unset LPDEST PRINTER

# A template of the program's: "Tabulo", 17 characters per inch, legends L1 to L40.
{
  printf '"Tabulo",0,7,11\r\n'
  for i in $(seq 1 40); do printf '"L%d"\r\n' "$i"; done
} >KEYS.TPL

# Each part starts the printers it prints on, and the service only where it goes through it.
if part direct || part queue || part failures; then ps_start_printer pdf application/pdf,image/pwg-raster; fi
if part raster || part failures; then ps_start_printer raster image/pwg-raster; fi
if part failures; then ps_start_printer neither application/postscript; fi
if part queue || part failures; then
  ps_start_service
  ps_add_queue Office "${PS_URI[pdf]}"
fi

# The file's bytes without the moment cairo wrote it, which two runs never share.
undated() { grep -av '^ */CreationDate' "$1"; }

# The distance in points between the centres of two words of a PDF's first page.
word_distance() {
  pdftotext -f 1 -l 1 -bbox "$1" - | python3 -c '
import re, sys, math
words = {}
for m in re.finditer(r"xMin=\"([\d.]+)\" yMin=\"([\d.]+)\" xMax=\"([\d.]+)\" yMax=\"([\d.]+)\">([^<]*)<", sys.stdin.read()):
    x0, y0, x1, y1, w = m.groups()
    words.setdefault(w, ((float(x0) + float(x1)) / 2, (float(y0) + float(y1)) / 2))
a, b = words[sys.argv[1]], words[sys.argv[2]]
print("%.2f" % math.hypot(a[0] - b[0], a[1] - b[1]))' "$2" "$3"
}

# The first page's box, "W x H" in points rounded, and whether it is turned by a flag.
page_box() { pdfinfo "$1" | sed -n 's/^Page size: *\([0-9.]*\) x \([0-9.]*\) pts.*/\1 \2/p' | awk '{ printf "%.0f x %.0f\n", $1, $2 }'; }
page_rotation() { pdfinfo "$1" | sed -n 's/^Page rot: *//p'; }

if part direct; then
# ---- Straight to the PDF printer: the document is the PDF the command writes -------------
for paper in a4 letter; do
  case $paper in
    a4) media=iso_a4_210x297mm box="595 x 842" ;;
    letter) media=na_letter_8.5x11in box="612 x 792" ;;
  esac
  before=$(ps_jobs pdf)
  out="$("$KP" --paper=$paper --spacing 48 --print="${PS_URI[pdf]}" KEYS.TPL)" || fail "classic on $paper: status $?"
  [[ "$out" =~ ^printed\ on\ ${PS_URI[pdf]}\ as\ job\ [0-9]+$ ]] || fail "classic on $paper: said [$out]"
  ps_poll 15 ps_kept_more pdf "$before" || fail "classic on $paper: the printer kept nothing"
  doc="$(ps_wait_job pdf)"
  "$KP" --paper=$paper --spacing 48 -f pdf -o "classic-$paper.pdf" KEYS.TPL
  cmp <(undated "$doc") <(undated "classic-$paper.pdf") || fail "classic on $paper: the printer kept another document"
  [ "$(ps_job_attribute "$doc" print-scaling)" = none ] || fail "classic on $paper: print-scaling [$(ps_job_attribute "$doc" print-scaling)]"
  [ "$(ps_job_attribute "$doc" media)" = $media ] || fail "classic on $paper: media [$(ps_job_attribute "$doc" media)]"
  [ "$(page_box "$doc")" = "$box" ] || fail "classic on $paper: page box [$(page_box "$doc")]"

  # The strip, landscape on its own, is turned in the page: a portrait box, no rotate flag.
  before=$(ps_jobs pdf)
  "$KP" --layout=top-row --paper=$paper --print="${PS_URI[pdf]}" KEYS.TPL >/dev/null || fail "strip on $paper: status $?"
  ps_poll 15 ps_kept_more pdf "$before" || fail "strip on $paper: the printer kept nothing"
  doc="$(ps_wait_job pdf)"
  [ "$(page_box "$doc")" = "$box" ] || fail "strip on $paper: page box [$(page_box "$doc")]"
  [ "$(page_rotation "$doc")" = 0 ] || fail "strip on $paper: turned by a flag ($(page_rotation "$doc"))"
  [ "$(ps_job_attribute "$doc" media)" = $media ] || fail "strip on $paper: media [$(ps_job_attribute "$doc" media)]"
  # 19.05 mm from key to key is 54.00 points.
  [ "$(word_distance "$doc" F1 F2)" = 54.00 ] || fail "strip on $paper: F1 to F2 is $(word_distance "$doc" F1 F2) points"
  [ "$(word_distance "$doc" F5 F6)" = 54.00 ] || fail "strip on $paper: F5 to F6 is $(word_distance "$doc" F5 F6) points"
done

# A sheet of two strips and a printer stream print every page, each upright.
before=$(ps_jobs pdf)
cp KEYS.TPL MORE.TPL
"$KP" --layout=top-row --paper=a4 --print="${PS_URI[pdf]}" KEYS.TPL MORE.TPL >/dev/null || fail "a sheet: status $?"
ps_poll 15 ps_kept_more pdf "$before" || fail "a sheet: the printer kept nothing"
doc="$(ps_wait_job pdf)"
[ "$(page_box "$doc")" = "595 x 842" ] || fail "a sheet: page box [$(page_box "$doc")]"
printf '\033@Page one\r\n\014Page two\r\n' >PRINT.PRN
before=$(ps_jobs pdf)
"$KP" --input=stream --paper=a4 --print="${PS_URI[pdf]}" PRINT.PRN >/dev/null || fail "a stream: status $?"
ps_poll 15 ps_kept_more pdf "$before" || fail "a stream: the printer kept nothing"
doc="$(ps_wait_job pdf)"
[ "$(pdfinfo "$doc" | sed -n 's/^Pages: *//p')" = 2 ] || fail "a stream: $(pdfinfo "$doc" | sed -n 's/^Pages: *//p') pages"
[ "$(page_box "$doc")" = "595 x 842" ] || fail "a stream: page box [$(page_box "$doc")]"
pdftotext "$doc" - | grep -q "Page two" || fail "a stream: the second page is not printed"
fi

if part queue; then
# ---- Through the print service's queue, by name and as the default ----------------------
# No default destination yet: a refusal, and nothing printed.
before=$(ps_jobs pdf)
if err="$("$KP" --print KEYS.TPL --layout=top-row 2>&1 >/dev/null)"; then fail "printed without a default destination"; fi
[ "$err" = "keystrip-print: no default destination" ] || fail "no default: said [$err]"
if "$KP" --default-destination >/dev/null 2>&1; then fail "--default-destination named one that is not there"; fi
ps_set_default Office
[ "$("$KP" --default-destination)" = Office ] || fail "--default-destination: [$("$KP" --default-destination)]"
for dest in "--print=Office" "--print"; do
  out="$("$KP" --layout=top-row --paper=a4 "$dest" KEYS.TPL)" || fail "$dest: status $?"
  [[ "$out" =~ ^printed\ on\ Office\ as\ job\ [0-9]+$ ]] || fail "$dest: said [$out]"
  ps_poll 30 ps_kept_more pdf "$before" || fail "$dest: the queue's printer kept nothing"
  before=$(ps_jobs pdf)
  doc="$(ps_wait_job pdf)"
  # The service's filters keep the scale; the printer is sent the sheet.
  job="${out##* }"
  for want in print-scaling=none fit-to-page=false scaling=100 media=iso_a4_210x297mm; do
    got="$(ps_service_job_attribute "$job" "${want%%=*}")"
    [ "$got" = "${want#*=}" ] || fail "$dest: the service's job has ${want%%=*} [$got]"
  done
  # The service asks the printer for the sheet by its size.
  [[ "$(ps_job_attribute "$doc" media-col)" == *"x-dimension=21000 y-dimension=29700"* ]] ||
    fail "$dest: media-col [$(ps_job_attribute "$doc" media-col)]"
  [ "$(page_box "$doc")" = "595 x 842" ] || fail "$dest: page box [$(page_box "$doc")]"
  [ "$(word_distance "$doc" F1 F2)" = 54.00 ] || fail "$dest: F1 to F2 is $(word_distance "$doc" F1 F2) points"
done
# Without --paper, the printer's own paper: this one's default is letter.
"$KP" --layout=top-row --print=Office KEYS.TPL >/dev/null || fail "the printer's paper: status $?"
ps_poll 30 ps_kept_more pdf "$before" || fail "the printer's paper: nothing kept"
doc="$(ps_wait_job pdf)"
[ "$(page_box "$doc")" = "612 x 792" ] || fail "the printer's paper: page box [$(page_box "$doc")]"
fi

if part raster; then
# ---- A printer that takes PWG raster only ----------------------------------------------
"$KP" --layout=top-row --paper=letter --print="${PS_URI[raster]}" KEYS.TPL >/dev/null || fail "raster: status $?"
doc="$(ps_wait_job raster)"
[ "$(ps_job_attribute "$doc" document-format-supplied)" = image/pwg-raster ] ||
  fail "raster: sent as [$(ps_job_attribute "$doc" document-format-supplied)]"
info="$(python3 "$HERE/../support/pwg_raster.py" "$doc" info)"
read -r count <<<"$(sed -n 1p <<<"$info")"
read -r width height dpi bits <<<"$(sed -n 2p <<<"$info")"
[ "$count $width $height" = "1 $((85 * dpi / 10)) $((11 * dpi))" ] || fail "raster: $count pages of $width x $height at $dpi dpi"
# The strip is turned: its keys run down the page. Along the column through the key
# cells, the lines between the keys of each group are a key pitch apart.
python3 - "$HERE/../support/pwg_raster.py" "$doc" "$dpi" <<'EOF' || fail "raster: the key pitch"
import importlib.util, sys
spec = importlib.util.spec_from_file_location("pwg", sys.argv[1])
pwg = importlib.util.module_from_spec(spec); spec.loader.exec_module(pwg)
page = next(pwg.pages(open(sys.argv[2], "rb").read()))
dpi = int(sys.argv[3])
pitch = 19.05 / 25.4 * dpi
# Look along the columns for one crossed by lines a key pitch apart, as the cells' edges are.
best = None
for x in range(0, page["width"], max(1, dpi // 50)):
    c = pwg.runs(page, "column", x)
    gaps = [b - a for a, b in zip(c, c[1:])]
    near = [g for g in gaps if abs(g - pitch) <= 1]
    if len(near) >= 9:
        best = (x, near)
        break
if best is None:
    raise SystemExit("no column crosses the cells of the keys a key pitch (%.1f px) apart" % pitch)
EOF
fi

if part failures; then
# ---- Failures: status 1, the printer's or the service's words, no job left behind -------
ps_start_silent
closed="ipp://localhost:$(ps_free_port)/ipp/print"
failures=(
  # what | options | the beginning of the words
  "an unknown queue|--print=Nowhere|keystrip-print: Nowhere: The printer or class does not exist."
  "a closed port|--print=$closed|keystrip-print: $closed: cannot connect to the printer"
  "a printer that never answers|--print=$PS_SILENT_URI|keystrip-print: $PS_SILENT_URI: no answer within 2 seconds"
  "a printer that takes neither|--print=${PS_URI[neither]}|keystrip-print: ${PS_URI[neither]}: the printer takes neither PDF nor PWG raster (it takes "
  "no print service|--print|keystrip-print: cannot reach the print service at $PS_DIR/none.sock (No such file or directory)"
)
jobs_before="$(ps_jobs pdf) $(ps_jobs raster) $(ps_jobs neither)"
for row in "${failures[@]}"; do
  IFS='|' read -r what option words <<<"$row"
  server="$CUPS_SERVER"
  [ "$what" = "no print service" ] && server="$PS_DIR/none.sock"
  set +e
  err="$(CUPS_SERVER="$server" KEYSTRIP_PRINT_TIMEOUT=2 timeout 60 "$KP" --layout=top-row "$option" KEYS.TPL 2>&1 >/dev/null)"
  status=$?
  set -e
  [ $status = 1 ] || fail "$what: status $status"
  [[ "$err" == "$words"* ]] || fail "$what: said [$err]"
done
[ "$jobs_before" = "$(ps_jobs pdf) $(ps_jobs raster) $(ps_jobs neither)" ] || fail "a failed print left a job"
[ -z "$(lpstat -o)" ] || fail "the print service holds a job: $(lpstat -o)"

# A stopped queue: refused in its words, nothing held back; started again, it prints.
cupsdisable Office
set +e
err="$("$KP" --layout=top-row --print=Office KEYS.TPL 2>&1 >/dev/null)"
status=$?
set -e
[ $status = 1 ] || fail "stopped: status $status"
[[ "$err" == "keystrip-print: Office: the printer is stopped"* ]] || fail "stopped: said [$err]"
[ -z "$(lpstat -o)" ] || fail "the stopped queue holds a job: $(lpstat -o)"
cupsenable Office
"$KP" --layout=top-row --print=Office KEYS.TPL >/dev/null || fail "started again: status $?"

# A queue that refuses jobs: refused in its words.
cupsreject -r "out of toner" Office
set +e
err="$("$KP" --layout=top-row --print=Office KEYS.TPL 2>&1 >/dev/null)"
status=$?
set -e
[ $status = 1 ] || fail "refusing: status $status"
[[ "$err" == "keystrip-print: Office: the printer is not accepting jobs"* ]] || fail "refusing: said [$err]"
cupsaccept Office
fi

if part busy; then
# A printer at another job says it is busy: asked again, it takes the next one once it is
# done; one still busy at the end of the time limit is a failure in its words. The printer
# is at each job until it is let go, so the second job is sent while the first is held.
ps_start_printer slow application/pdf held
"$KP" --spacing 48 --print="${PS_URI[slow]}" KEYS.TPL >/dev/null || fail "the slow printer's first job: status $?"
"$KP" --spacing 48 --print="${PS_URI[slow]}" KEYS.TPL >second.out 2>second.err &
second=$!
ps_wait_busy slow 0 || fail "busy: the second job was not refused while the first was held"
ps_release slow || fail "busy: the first job was not held"
status=0
wait "$second" || status=$?
[ $status = 0 ] || fail "busy: the second job, status $status: $(cat second.err)"
out="$(cat second.out)"
[[ "$out" == *" as job 2" ]] || fail "busy: said [$out]"
set +e
err="$(KEYSTRIP_PRINT_TIMEOUT=1 "$KP" --spacing 48 --print="${PS_URI[slow]}" KEYS.TPL 2>&1 >/dev/null)"
status=$?
set -e
[ $status = 1 ] || fail "busy past the limit: status $status"
[ "$err" = "keystrip-print: ${PS_URI[slow]}: Currently printing another job." ] || fail "busy past the limit: said [$err]"
ps_release slow || fail "busy: the second job was not held"
fi

# --print is for what would be a PDF.
set +e
err="$("$KP" --print -f text KEYS.TPL 2>&1 >/dev/null)"
status=$?
set -e
[ $status = 2 ] || fail "--print -f text: status $status"
echo "ok"
