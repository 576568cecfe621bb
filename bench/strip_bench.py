#!/usr/bin/env python3
"""Measures keystrip-print's strips in every script: the wall time (median of 5 runs) of a
sheet of 100 top-row strips to PDF whose legends mix Hebrew, Arabic, Devanagari, Thai,
Japanese, emoji and Latin, beside the same sheet all in Latin. The goal: the mixed sheet
within 1.5 times the Latin one, the fonts found once per run and not once per strip.
Prints one line per figure as "name<TAB>value<TAB>goal<TAB>met"; bench/run makes the table.

  strip_bench.py path/to/keystrip-print
"""
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

TOOL = os.path.realpath(sys.argv[1])
STRIPS = 100
KEYS = ["F%d" % k for k in range(1, 13)]
STATES = ["alone", "ctrl", "shift", "alt"]
LATIN = ["Help", "Save", "Open", "Find", "Quit", "Print", "Undo", "Redo", "Copy", "Paste", "Menu", "Exit"]
MIXED = ["\u05e9\u05de\u05d5\u05e8", "\u062d\u0641\u0638", "\u0915\u094d\u0937\u0924\u094d\u0930", "\u0e17\u0e35\u0e48\u0e19\u0e35\u0e48",
         "\u4fdd\u5b58", "\U0001f600", "Ctrl+\u05e9", "Help", "\u0939\u093f\u0928\u094d\u0926\u0940", "\u0e44\u0e17\u0e22",
         "\u0645\u0631\u062d\u0628\u0627", "\u00e9t\u00e9"]


def report(name, value, goal, met):
    print("%s\t%s\t%s\t%s" % (name, value, goal, "yes" if met else "NO"), flush=True)


def text_form(words, n):
    lines = ['program = "Sheet %d"' % n]
    for k, key in enumerate(KEYS):
        lines.append("[%s]" % key)
        for s, state in enumerate(STATES):
            lines.append('%s = "%s"' % (state, words[(n + k + s) % len(words)]))
    return "\n".join(lines) + "\n"


def sheet_files(d, words, tag):
    names = []
    for n in range(STRIPS):
        name = "%s%03d.toml" % (tag, n)
        with open(os.path.join(d, name), "w", encoding="utf-8") as f:
            f.write(text_form(words, n))
        names.append(name)
    return names


def run_time(d, tag, names):
    start = time.perf_counter()
    run = subprocess.run([TOOL, "--layout=top-row", "-o", tag + ".pdf", *names], cwd=d,
                         stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    elapsed = time.perf_counter() - start
    if run.returncode != 0:
        raise SystemExit("bench: keystrip-print failed: %s" % run.stderr.decode())
    return elapsed


def main():
    d = tempfile.mkdtemp(prefix="keystrip-strip-bench.")
    try:
        sheets = {"latin": sheet_files(d, LATIN, "latin"), "mixed": sheet_files(d, MIXED, "mixed")}
        times = {"latin": [], "mixed": []}
        # Taken in turns, so that a busy machine weighs on both alike.
        for _ in range(9):
            for tag, names in sheets.items():
                times[tag].append(run_time(d, tag, names))
    finally:
        shutil.rmtree(d)
    latin, mixed = statistics.median(times["latin"]), statistics.median(times["mixed"])
    report("keystrip-print: 100 all-Latin strips to PDF (s)", "%.3f" % latin, "-", True)
    report("keystrip-print: 100 mixed-script strips to PDF (s)", "%.3f" % mixed, "-", True)
    report("keystrip-print: mixed-script sheet / all-Latin sheet", "%.2f" % (mixed / latin), "<= 1.5",
           mixed <= 1.5 * latin)


if __name__ == "__main__":
    main()
