#!/usr/bin/env python3
"""Measures keystrip-print --input=stream: wall time and peak resident memory (as GNU time
gives it, else the child's ru_maxrss from wait4) of printer streams made here, to PDF and to text, and of an
input refused as too large. Prints one line per figure as "name<TAB>value<TAB>goal<TAB>met";
bench/run makes the table. Each figure is the median of a few runs.

  stream_bench.py path/to/keystrip-print
"""
import os
import random
import shutil
import statistics
import sys
import tempfile
import time

BIN = os.path.realpath(sys.argv[1])
RUNS = 5


def report(name, value, goal, met):
    """`met` None: a figure with no goal, shown as "-" (a failed run is still a NO)."""
    shown = "-" if met is None else "yes" if met else "NO"
    print("%s\t%s\t%s\t%s" % (name, value, goal, shown), flush=True)


# A child's peak counts the pages it had before its exec: one forked from this script starts
# with all of Python's. GNU time forks from a process of a megabyte or so, so its figure is
# the tool's own; without it the figures are the tool's and Python's together.
TIME = "/usr/bin/time" if os.access("/usr/bin/time", os.X_OK) else None


def run(args, cwd):
    """Seconds and peak MB of one run of the tool, and its exit status."""
    report_fd, write_fd = os.pipe()
    command = [BIN] + args
    if TIME:
        command = [TIME, "-f", "%M", "-o", "/dev/fd/%d" % write_fd] + command
    start = time.monotonic()
    pid = os.fork()
    if pid == 0:
        os.chdir(cwd)
        fd = os.open(os.devnull, os.O_WRONLY)
        os.dup2(fd, 1)
        os.dup2(fd, 2)
        os.close(report_fd)
        os.set_inheritable(write_fd, True)
        os.execv(command[0], command)
    os.close(write_fd)
    _, status, usage = os.wait4(pid, 0)
    seconds = time.monotonic() - start
    with os.fdopen(report_fd) as f:
        timed = f.read().split()
    kib = int(timed[-1]) if TIME and timed else usage.ru_maxrss
    # GNU time passes the tool's status on.
    return seconds, kib / 1024, os.waitstatus_to_exitcode(status)


def ran(status):
    """A figure with no goal: shown as met ("-") when the run succeeded."""
    return None if status == 0 else False


def measure(args, cwd):
    runs = [run(args, cwd) for _ in range(RUNS)]
    return (statistics.median(r[0] for r in runs), statistics.median(r[1] for r in runs),
            max(r[2] for r in runs))


def text_stream(size):
    """Lines of 79 characters of words, CR LF, `size` bytes: some 960 glyphs a KiB."""
    rnd = random.Random(1)
    words = ["alpha", "bravo", "charlie", "delta", "echo", "foxtrot", "golf", "hotel"]
    out = bytearray()
    while len(out) < size:
        line = ""
        while len(line) < 79:
            line += rnd.choice(words) + " "
        out += line[:79].encode() + b"\r\n"
    return bytes(out[:size])


def main():
    d = tempfile.mkdtemp(prefix="keystrip-stream-bench.")
    try:
        files = {
            "one.prn": b"A\r\n",
            "cr.prn": b"A\r" * 999999,
            "pitches.prn": b"A\x0fB\x12\r" * 499999,
            "text256k.prn": text_stream(256 << 10),
            "text1m.prn": text_stream(1 << 20),
            "pages.prn": (b"x" * 1000 + b"\x0c") * 999,
        }
        for name, data in files.items():
            with open(os.path.join(d, name), "wb") as f:
                f.write(data)
        with open(os.path.join(d, "big.prn"), "wb") as f:
            f.truncate(100 << 20)  # sparse: 100 MB that cost the disk nothing

        pdf = lambda name: ["--input=stream", "-f", "pdf", "-o", "out.pdf", name]
        text = lambda name: ["--input=stream", "-f", "text", "-o", "out.txt", name]

        _, base, _ = measure(pdf("one.prn"), d)
        t, mb, rc = measure(pdf("cr.prn"), d)
        per_glyph = (mb - base) * (1 << 20) / 999999
        report("stream: 1 million glyphs overprinted (A CR) to PDF (s)", "%.2f" % t, "-", ran(rc))
        report("stream: the same, peak memory above a one-line stream (bytes a glyph)", "%.0f" % per_glyph,
               "<= 100", rc == 0 and per_glyph <= 100)
        t, mb, rc = measure(pdf("pitches.prn"), d)
        per_glyph = (mb - base) * (1 << 20) / 999998
        report("stream: 1 million glyphs overprinted, pitch changing at each, to PDF (s)", "%.2f" % t, "-", ran(rc))
        report("stream: the same, peak memory above a one-line stream (bytes a glyph)", "%.0f" % per_glyph,
               "<= 100", rc == 0 and per_glyph <= 100)

        t, mb, rc = measure(pdf("text1m.prn"), d)
        report("stream: 1 MB text stream to PDF (s)", "%.2f" % t, "<= 0.4", rc == 0 and t <= 0.4)
        report("stream: 1 MB text stream to PDF, peak memory (MB)", "%.1f" % mb, "<= 30", rc == 0 and mb <= 30)
        _, quarter, rc4 = measure(pdf("text256k.prn"), d)
        # Flat: four times the stream adds its bytes and the PDF's, not 56 bytes a glyph.
        report("stream: 1 MB text to PDF, peak above a 256 KB one (MB)", "%.1f" % (mb - quarter), "<= 5",
               rc == 0 and rc4 == 0 and mb - quarter <= 5)

        t, mb, rc = measure(text("text1m.prn"), d)
        report("stream: 1 MB text stream to -f text (s)", "%.2f" % t, "-", ran(rc))
        report("stream: 1 MB text stream to -f text, peak memory (MB)", "%.1f" % mb, "<= 30", rc == 0 and mb <= 30)
        t, mb, rc = measure(text("pages.prn"), d)
        report("stream: 999 pages of 1000 characters to -f text (s)", "%.2f" % t, "<= 0.5", rc == 0 and t <= 0.5)

        t, mb, rc = measure(pdf("big.prn"), d)
        report("stream: 100 MB input refused as too large (s)", "%.3f" % t, "<= 0.05", rc == 1 and t <= 0.05)
        report("stream: 100 MB input refused, peak memory (MB)", "%.1f" % mb, "< 20", rc == 1 and mb < 20)
    finally:
        shutil.rmtree(d)


main()
