#!/usr/bin/env bash
# Real printers for the tests, on loopback and in a temporary folder only:
#   source tests/support/print_service.sh
#   ps_require                  skips the test (status 0, a message) when a part is missing
#   ps_start_printer ID FORMATS [held]
#                               an IPP printer (ippeveprinter) taking FORMATS, for example
#                               application/pdf,image/pwg-raster; its address in
#                               ${PS_URI[ID]}, what it kept of each job in ${PS_SPOOL[ID]};
#                               a held one is at each job until ps_release lets it end,
#                               saying it is busy to the next meanwhile, and keeps no
#                               attributes
#   ps_release ID               lets the job held printer ID is at end (waits up to 15
#                               seconds for one to be there)
#   ps_wait_busy ID N [S]       waits (up to S seconds, default 15) until printer ID has
#                               said it is busy more than N times
#   ps_busy_answers ID          how many times printer ID has said it is busy
#   ps_start_service            a private print service (cupsd) on a socket in the folder;
#                               CUPS_SERVER is exported pointing at it; it listens on a
#                               loopback port too, for ipptool ($PS_SERVICE_URI)
#   ps_service_job_attribute JOB NAME   the attribute NAME of the service's job JOB
#   ps_service_idle             whether the service holds no job that is not done
#   ps_add_queue NAME URI       a queue of that service printing to URI (driverless)
#   ps_set_default NAME         the service's default destination
#   ps_start_silent             a server that takes connections and never answers; its
#                               address in PS_SILENT_URI
#   ps_free_port                a loopback port nothing listens on now
#   ps_wait_job ID [S]          waits (up to S seconds, default 15) until printer ID has
#                               kept a job; prints the path of its document
#   ps_job_attribute FILE NAME  the job attribute NAME (as ippeveprinter names it: media,
#                               print-scaling, ...) of the job whose document is FILE
#   ps_jobs ID                  how many jobs printer ID has kept
#   ps_kept_more ID N           whether printer ID has kept more than N jobs
# Every server is stopped by its own process id when the script ends.
set -euo pipefail

PS_DIR="$(mktemp -d /tmp/keystrip-printers.XXXXXX)"
# The print service runs its filters as another user, who must reach its folders.
chmod 755 "$PS_DIR"
declare -A PS_URI=() PS_SPOOL=()
PS_PIDS=()

ps_cleanup() {
  local pid gate fd
  # A job still held ends: its command sees the gate open and close.
  for gate in "$PS_DIR"/printer-*.gate; do
    [ -p "$gate" ] || continue
    exec {fd}<>"$gate"
    exec {fd}>&-
  done
  for pid in "${PS_PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${PS_PIDS[@]}"; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$PS_DIR"
}
trap ps_cleanup EXIT

ps_require() {
  local p
  for p in ippeveprinter ipptool dbus-daemon cupsd lpadmin python3; do
    command -v "$p" >/dev/null || [ -x "/usr/sbin/$p" ] || { echo "skipped: $p is not installed"; exit 0; }
  done
}
PATH="$PATH:/usr/sbin"

# Waits for a command to succeed: every 50 ms for at most LIMIT seconds.
ps_poll() {
  local limit="$1" i
  shift
  for ((i = 0; i < limit * 20; i++)); do
    if "$@" >/dev/null 2>&1; then return 0; fi
    sleep 0.05
  done
  return 1
}

ps_free_port() {
  python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

# ippeveprinter wants a D-Bus for its service announcements; a private one keeps it away
# from the machine's.
ps_bus() {
  [ -n "${DBUS_SYSTEM_BUS_ADDRESS:-}" ] && [ -S "$PS_DIR/bus" ] && return 0
  dbus-daemon --session --address="unix:path=$PS_DIR/bus" --nofork --nopidfile >"$PS_DIR/bus.log" 2>&1 &
  PS_PIDS+=($!)
  ps_poll 10 test -S "$PS_DIR/bus" || { echo "the private D-Bus did not start" >&2; cat "$PS_DIR/bus.log" >&2; exit 1; }
  export DBUS_SYSTEM_BUS_ADDRESS="unix:path=$PS_DIR/bus"
}

# The printer's command for each job: it saves the job's attributes beside the document
# it keeps, so that the test reads what the job carried.
ps_recorder() {
  local r="$PS_DIR/record-job"
  [ -x "$r" ] && { echo "$r"; return; }
  cat >"$r" <<'EOF'
#!/bin/sh
env | grep '^IPP_' >"$1.attributes.part" && mv "$1.attributes.part" "$1.attributes"
exit 0
EOF
  chmod +x "$r"
  echo "$r"
}

# The command of a held printer: each job waits until the test opens the printer's gate (a
# FIFO) and is done then; a minute at most, should no one ever open it.
ps_holder() {
  local gate="$PS_DIR/printer-$1.gate" h="$PS_DIR/hold-job-$1"
  mkfifo "$gate"
  printf '#!/bin/sh\ntimeout 60 sh -c %s\nexit 0\n' "'read -r _ <\"$gate\"'" >"$h"
  chmod +x "$h"
  echo "$h"
}

ps_start_printer() {
  local id="$1" formats="$2" port attempt command verbose=()
  ps_bus
  local spool="$PS_DIR/printer-$id"
  mkdir -p "$spool"
  # -c records the job and ends it at once, so the printer is ready for the next; a held
  # printer's command waits at its gate, and the printer logs each request (-v), its
  # refusals when busy among them.
  if [ "${3:-}" = held ]; then
    command="$(ps_holder "$id")"
    verbose=(-v)
  else
    command="$(ps_recorder)"
  fi
  for attempt in 1 2 3; do
    port="$(ps_free_port)"
    # -r off: no service announcement; -k keeps each document.
    ippeveprinter "${verbose[@]}" -n localhost -p "$port" -r off -k -c "$command" -d "$spool" -f "$formats" \
      "keystrip test $id" >"$PS_DIR/printer-$id.log" 2>&1 &
    local pid=$!
    PS_PIDS+=("$pid")
    if ps_poll 10 ipptool -q "ipp://localhost:$port/ipp/print" get-printer-attributes.test; then
      PS_URI[$id]="ipp://localhost:$port/ipp/print"
      PS_SPOOL[$id]="$spool"
      return 0
    fi
    kill "$pid" 2>/dev/null || true
  done
  echo "the printer $id did not start" >&2
  cat "$PS_DIR/printer-$id.log" >&2
  exit 1
}

ps_start_service() {
  local c="$PS_DIR/cups"
  mkdir -p "$c"/{spool,cache,state,log,run,ppd,tmp}
  chmod 1777 "$c/tmp"  # the filters run as another user
  local port
  port="$(ps_free_port)"
  PS_SERVICE_URI="ipp://127.0.0.1:$port"
  cat >"$c/cupsd.conf" <<EOF
Listen $c/run/cups.sock
Listen 127.0.0.1:$port
Browsing Off
WebInterface No
DefaultAuthType None
LogLevel info
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
EOF
  cat >"$c/cups-files.conf" <<EOF
ServerRoot $c
RequestRoot $c/spool
CacheDir $c/cache
StateDir $c/state
TempDir $c/tmp
ServerBin /usr/lib/cups
DataDir /usr/share/cups
ErrorLog $c/log/error_log
AccessLog $c/log/access_log
PageLog $c/log/page_log
Printcap $c/printcap
EOF
  cupsd -f -c "$c/cupsd.conf" -s "$c/cups-files.conf" >"$c/log/cupsd.out" 2>&1 &
  PS_PIDS+=($!)
  export CUPS_SERVER="$c/run/cups.sock"
  ps_poll 15 ps_service_up || { echo "the private print service did not start" >&2; cat "$c"/log/* >&2; exit 1; }
}
ps_service_idle() { [ -z "$(lpstat -o 2>/dev/null)" ]; }
# lpstat -r ends with status 0 either way: its words tell.
ps_service_up() { [ "$(lpstat -r 2>/dev/null)" = "scheduler is running" ]; }

ps_add_queue() {
  lpadmin -p "$1" -E -v "$2" -m everywhere
  ps_poll 10 lpstat -p "$1" || { echo "the queue $1 was not made" >&2; exit 1; }
}

ps_set_default() { lpadmin -d "$1"; }

ps_service_job_attribute() {
  ipptool -tv "$PS_SERVICE_URI/jobs/$1" get-job-attributes.test | sed -n "s/^ *$2 ([^)]*) = //p"
}

ps_start_silent() {
  python3 -u - "$PS_DIR/silent.port" <<'EOF' >"$PS_DIR/silent.log" 2>&1 &
import socket, sys
s = socket.socket()
s.bind(("127.0.0.1", 0))
s.listen(8)
with open(sys.argv[1] + ".part", "w") as f:
    f.write(str(s.getsockname()[1]))
import os
os.rename(sys.argv[1] + ".part", sys.argv[1])
held = []
while True:
    c, _ = s.accept()
    held.append(c)  # taken, and never a word said
EOF
  PS_PIDS+=($!)
  ps_poll 10 test -s "$PS_DIR/silent.port" || { echo "the silent server did not start" >&2; exit 1; }
  PS_SILENT_URI="ipp://127.0.0.1:$(cat "$PS_DIR/silent.port")/ipp/print"
}

ps_release() {
  timeout 15 sh -c 'echo >"$0"' "$PS_DIR/printer-$1.gate" || { echo "printer $1 holds no job" >&2; return 1; }
}
ps_busy_answers() { grep -c ' server-error-busy ' "$PS_DIR/printer-$1.log" || true; }
ps_said_busy_more() { [ "$(ps_busy_answers "$1")" -gt "$2" ]; }
ps_wait_busy() {
  ps_poll "${3:-15}" ps_said_busy_more "$1" "$2" || { echo "printer $1 never said it was busy" >&2; return 1; }
}

ps_jobs() { find "${PS_SPOOL[$1]}" -name '*.attributes' | wc -l; }

ps_wait_job() {
  local id="$1" limit="${2:-15}"
  ps_poll "$limit" ps_has_job "$id" || { echo "printer $id kept no job" >&2; return 1; }
  local a
  a="$(find "${PS_SPOOL[$id]}" -name '*.attributes' | sort | tail -1)"
  echo "${a%.attributes}"
}
ps_has_job() { [ "$(ps_jobs "$1")" -gt 0 ]; }
ps_kept_more() { [ "$(ps_jobs "$1")" -gt "$2" ]; }

ps_job_attribute() {
  local key
  key="IPP_$(printf '%s' "$2" | tr 'a-z-' 'A-Z_')"
  sed -n "s/^$key=//p" "$1.attributes"
}
