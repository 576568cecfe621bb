#!/usr/bin/env python3
"""Measures keystrip-print's pictures: the wall time (median of 5 runs) and the peak
resident memory (the most of the runs, from the kernel's account of the child) of the PNG
of the classic drawing at 600 dots per inch. Prints one line per figure as
"name<TAB>value<TAB>goal<TAB>met"; bench/run makes the table.

  print_bench.py path/to/keystrip-print path/to/share
"""
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

TOOL = os.path.realpath(sys.argv[1])
SHARE = os.path.realpath(sys.argv[2])


def report(name, value, goal, met):
    print("%s\t%s\t%s\t%s" % (name, value, goal, "yes" if met else "NO"), flush=True)


def full_template():
    """A template data file with every legend as long as the 17 per inch size allows."""
    records = ['"Benchmark Editor",0,7,11']
    for i in range(1, 41):
        records.append('"%s"' % (chr(ord("A") + i % 26) * (11 if i % 2 else 7)))
    return "".join(r + "\r\n" for r in records).encode("ascii")


def timed_runs(args, cwd, runs=5):
    """The median wall time (s) and the largest peak resident memory (KiB) of the runs."""
    times, peak = [], 0
    for _ in range(runs):
        start = time.perf_counter()
        child = subprocess.Popen([TOOL, *args], cwd=cwd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        _, status, usage = os.wait4(child.pid, 0)
        times.append(time.perf_counter() - start)
        child.returncode = os.waitstatus_to_exitcode(status)
        if child.returncode != 0:
            raise SystemExit("bench: keystrip-print %s failed: %s" % (" ".join(args), child.stderr.read().decode()))
        child.stderr.close()
        peak = max(peak, usage.ru_maxrss)
    return statistics.median(times), peak


def picture_figures():
    d = tempfile.mkdtemp(prefix="keystrip-print-bench.")
    try:
        shutil.copy(os.path.join(SHARE, "SETUP.PRT"), d)
        with open(os.path.join(d, "FULL.TPL"), "wb") as f:
            f.write(full_template())
        seconds, kib = timed_runs(["-f", "png", "--dpi=600", "-o", "full.png", "FULL.TPL"], d)
        report("keystrip-print: classic drawing to PNG at 600 dpi (s, median of 5)", "%.2f" % seconds, "<= 0.6",
               seconds <= 0.6)
        report("keystrip-print: classic drawing to PNG at 600 dpi, peak memory (MB)", "%.1f" % (kib / 1024),
               "<= 50", kib <= 50 * 1024)
    finally:
        shutil.rmtree(d, ignore_errors=True)


if __name__ == "__main__":
    picture_figures()
