#!/usr/bin/env python3
"""Measures printing on a printer, against a printer on loopback and a private print
service (which bench/print_service_bench.sh starts, with CUPS_SERVER pointing at it and the
queue Office its default):
  - keystrip-print --print of a strip to the printer's own address, beside the same strip
    written as a PDF file (median of 11 runs each); goal: within 20 ms;
  - the menu's print to LPT2 on the default printer, key to the menu back, beside a print
    to a disk file (median of 21); goal: within 30 ms.
Prints one line per figure as "name<TAB>value<TAB>goal<TAB>met"; bench/run makes the table.

  print_service_bench.py path/to/keystrip path/to/share PRINTER-URI
"""
import os
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.realpath(__file__)))
import terminal_bench as tb  # noqa: E402


def template(dir):
    path = os.path.join(dir, "KEYS.TPL")
    records = ['"Benchmark Editor",0,7,11'] + ['"L%d"' % i for i in range(1, 41)]
    with open(path, "wb") as f:
        f.write("".join(r + "\r\n" for r in records).encode("ascii"))
    return path


def median_ms(args, cwd, runs=11):
    times = []
    for _ in range(runs):
        start = time.perf_counter()
        subprocess.run(args, cwd=cwd, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        times.append((time.perf_counter() - start) * 1000)
    return statistics.median(times)


def main():
    tb.BIN = os.path.realpath(sys.argv[1])
    tb.SHARE = os.path.realpath(sys.argv[2])
    uri = sys.argv[3]
    tool = os.path.join(os.path.dirname(tb.BIN), "keystrip-print")
    with tempfile.TemporaryDirectory(prefix="keystrip-bench.") as d:
        tpl = template(d)
        to_file = median_ms([tool, "--layout=top-row", "--paper=a4", "-f", "pdf", "-o", "strip.pdf", tpl], d)
        printed = median_ms([tool, "--layout=top-row", "--paper=a4", "--print=" + uri, tpl], d)
    tb.report("keystrip-print --print of a strip, beside the same PDF to a file (ms, median of 11)",
              "%.1f" % printed, "<= %.1f" % (to_file + 20), printed <= to_file + 20)
    disk = tb.time_prints({}, lambda run: [(b"5", b"DRIVE LETTER"), (b"a", b"PATH:"), (b"\r", b"FILE NAME:"),
                                           (b"P%d.PRN" % run, None), (b"\r", None)])
    # LPT2 with neither device nor variable: the default printer.
    env = {k: "" for k in ("KEYSTRIP_LPT1", "KEYSTRIP_LPT2", "KEYSTRIP_LPT3", "KEYSTRIP_LPT4")}
    menu = tb.time_prints(env, lambda run: [(b"2", None)])
    tb.report("key to menu after a print to the default printer, beside a disk print (ms, median of 21)",
              "%.1f" % menu, "<= %.1f" % (disk + 30), menu <= disk + 30)


if __name__ == "__main__":
    main()
