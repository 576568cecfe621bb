#!/usr/bin/env python3
"""Measures keystrip-print's documents of many templates: the peak resident memory (from
the kernel's account of the child) of a PDF of 100, 500 and 1000 top-row strips, and of 100
and 1000 classic drawings. The goal: under 20 MB for 1000 strips, and flat from 100 on
(1000 strips take at most 2 MB more than 100). Prints one line per figure as
"name<TAB>value<TAB>goal<TAB>met"; bench/run makes the table.

  document_bench.py path/to/keystrip-print path/to/share
"""
import os
import shutil
import subprocess
import sys
import tempfile

TOOL = os.path.realpath(sys.argv[1])
SHARE = os.path.realpath(sys.argv[2])


def report(name, value, goal, met):
    print("%s\t%s\t%s\t%s" % (name, value, goal, "yes" if met else "NO"), flush=True)


def text_form(i):
    """A text form with every key of the strip given, different for each template."""
    lines = ['program = "Editor %d"' % i, "print-size = 17"]
    for key in ["F%d" % k for k in range(1, 11)]:
        lines += ["[%s]" % key, 'alone = "%s"' % key, 'ctrl = "C%d"' % i, 'shift = "Shift"',
                  'alt = "Alt"']
    return "\n".join(lines) + "\n"


def peak_mib(args, cwd):
    child = subprocess.Popen([TOOL, *args], cwd=cwd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    _, status, usage = os.wait4(child.pid, 0)
    err = child.stderr.read().decode()
    child.stderr.close()
    if os.waitstatus_to_exitcode(status) != 0:
        raise SystemExit("bench: keystrip-print failed: %s" % err)
    return usage.ru_maxrss / 1024


def document_figures():
    d = tempfile.mkdtemp(prefix="keystrip-print-document-bench.")
    try:
        shutil.copy(os.path.join(SHARE, "SETUP.PRT"), d)
        names = []
        for i in range(1000):
            name = "t%04d.toml" % i
            with open(os.path.join(d, name), "w") as f:
                f.write(text_form(i))
            names.append(name)
        strips = {}
        for n in (100, 500, 1000):
            strips[n] = peak_mib(["--layout=top-row", "-f", "pdf", "-o", "strips.pdf", *names[:n]], d)
            report("keystrip-print: %d top-row strips to one PDF, peak memory (MB)" % n, "%.1f" % strips[n],
                   "< 20" if n == 1000 else "-", strips[n] < 20 if n == 1000 else True)
        report("keystrip-print: 1000 strips beside 100, more peak memory (MB)", "%.1f" % (strips[1000] - strips[100]),
               "<= 2", strips[1000] - strips[100] <= 2)
        classic = {}
        for n in (100, 1000):
            classic[n] = peak_mib(["--layout=classic", "-f", "pdf", "-o", "drawings.pdf", *names[:n]], d)
            report("keystrip-print: %d classic drawings to one PDF, peak memory (MB)" % n, "%.1f" % classic[n], "-",
                   True)
    finally:
        shutil.rmtree(d, ignore_errors=True)


if __name__ == "__main__":
    document_figures()
