#!/usr/bin/env python3
"""Measures keystrip on a real terminal: idle CPU, bytes sent per screen update beside the
cells that changed, start-up time, peak resident memory and the time from a print's last
key to the menu back. Prints one line per figure as
"name<TAB>value<TAB>goal<TAB>met"; bench/run makes the table. Needs tmux.

  terminal_bench.py path/to/keystrip path/to/share
"""
import os
import pty
import re
import select
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

# The binary and the shipped settings, from the command line when run as the bench.
BIN = SHARE = None
SOCKET = "keystrip-bench-%d" % os.getpid()
TITLE_END = b"TESTED WITH GOOGLETEST IN TMUX AT 80 x 25"
MENU_END = b"LETTER (P,S,E,R,C,T,N,L,J,Q,A)"


def workdir():
    d = tempfile.mkdtemp(prefix="keystrip-bench.")
    for f in ("SETUP.PRT", "SETUP.MON"):
        shutil.copy(os.path.join(SHARE, f), d)
    return d


def report(name, value, goal, met):
    print("%s\t%s\t%s\t%s" % (name, value, goal, "yes" if met else "NO"), flush=True)


# ---- tmux: the program in a pane of 80 x 25, its output captured byte for byte ----------

def tmux(*args, check=True):
    return subprocess.run(["tmux", "-L", SOCKET, "-f", "/dev/null", *args], check=check,
                          capture_output=True, text=True).stdout


def sgr(attrs, params):
    """The attributes after one SGR sequence (colours and the flags tmux writes)."""
    attrs = dict(attrs)
    codes = [int(x) if x else 0 for x in re.split("[;:]", params)] if params else [0]
    i = 0
    while i < len(codes):
        c = codes[i]
        if c == 0:
            attrs = {k: v for k, v in attrs.items() if k == "acs"}
        elif c in (38, 48) and i + 1 < len(codes):
            n = 3 if codes[i + 1] == 5 else 5
            attrs["fg" if c == 38 else "bg"] = tuple(codes[i + 1:i + n])
            i += n - 1
        elif 30 <= c <= 37 or 90 <= c <= 97:
            attrs["fg"] = c
        elif c == 39:
            attrs.pop("fg", None)
        elif 40 <= c <= 47 or 100 <= c <= 107:
            attrs["bg"] = c
        elif c == 49:
            attrs.pop("bg", None)
        elif c in (22, 23, 24, 25, 27, 28, 29):
            attrs.pop({22: 1, 23: 3, 24: 4, 25: 5, 27: 7, 28: 8, 29: 9}[c], None)
            if c == 22:
                attrs.pop(2, None)
        else:
            attrs[c] = True
        i += 1
    return attrs


class Pane:
    def __init__(self):
        self.dir = workdir()
        self.log = os.path.join(self.dir, "output.bin")
        open(self.log, "wb").close()
        # The program starts a moment after the capture is in place.
        tmux("new-session", "-d", "-s", "b", "-x", "80", "-y", "25", "-c", self.dir,
             "env TERM=xterm-256color LANG=C.UTF-8 LC_ALL=C.UTF-8 sh -c 'sleep 0.5; exec %s'" % BIN)
        tmux("set-option", "-t", "b", "status", "off")
        tmux("pipe-pane", "-o", "-t", "b", "cat >> %s" % self.log)
        self.pid = int(tmux("display-message", "-p", "-t", "b", "#{pane_pid}").strip())

    def size(self):
        return os.path.getsize(self.log)

    def text(self):
        return tmux("capture-pane", "-p", "-t", "b")

    def cells(self):
        """The 25 x 80 cells as (character, attributes) from tmux's view of the pane."""
        return pane_cells("b")

    def wait_text(self, text, limit=10):
        end = time.time() + limit
        while time.time() < end:
            if text in self.text():
                return
            time.sleep(0.02)
        raise SystemExit("bench: timed out waiting for %r" % text)

    def settle(self):
        """Waits until no byte has come for 300 ms."""
        last, since = self.size(), time.time()
        while time.time() - since < 0.3:
            time.sleep(0.02)
            now = self.size()
            if now != last:
                last, since = now, time.time()

    def keys(self, *keys):
        tmux("send-keys", "-t", "b", *keys)

    def update(self, *keys):
        """Bytes sent and cells changed by the keys."""
        self.settle()
        before, start = self.cells(), self.size()
        self.keys(*keys)
        time.sleep(0.05)
        self.settle()
        after = self.cells()
        changed = sum(1 for r in range(25) for c in range(80) if before[r][c] != after[r][c])
        return self.size() - start, changed

    def close(self):
        tmux("kill-server", check=False)
        shutil.rmtree(self.dir, ignore_errors=True)

def capture_cells(out, rows=25, cols=80):
    """The rows x cols cells as (character, attributes) of a capture-pane -p -e text. tmux
    writes an attribute only where it changes, so what is set at the end of a line still
    holds at the start of the next one."""
    grid, attrs = [], {}
    for line in out.split("\n")[:rows]:
        row, i = [], 0
        while i < len(line):
            if line[i] == "\x1b":
                m = re.match(r"\x1b\[([0-9;:]*)m", line[i:])
                if m:
                    attrs = sgr(attrs, m.group(1))
                    i += len(m.group(0))
                else:
                    i += 1
                continue
            if line[i] in "\x0e\x0f":
                attrs = dict(attrs, acs=line[i] == "\x0e")
                i += 1
                continue
            row.append((line[i], tuple(sorted((str(k), v) for k, v in attrs.items()))))
            i += 1
        row += [(" ", ())] * (cols - len(row))
        grid.append(row[:cols])
    while len(grid) < rows:
        grid.append([(" ", ())] * cols)
    return grid


def pane_cells(target):
    """The cells of a tmux pane. Without -N tmux leaves out the blanks at the end of a line,
    coloured or not, so a blank that only moved from inside a line to its end would count
    as changed."""
    return capture_cells(tmux("capture-pane", "-p", "-e", "-N", "-t", target))


def cpu_seconds(pid):
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def peak_kib(pid):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    return 0


def update_report(name, sent, cells, most=None):
    """One update's bytes against its goal: 3 bytes per changed cell plus 20, and at most
    `most` where that is given."""
    goal = 3 * cells + 20 if most is None else min(3 * cells + 20, most)
    report("%s, cells changed %d" % (name, cells), sent, "<= %d" % goal, sent <= goal)


def terminal_figures():
    p = Pane()
    try:
        p.wait_text("THE OFFICIAL QUILLOR VERSION 1.10")
        p.settle()
        blank = [[(" ", ())] * 80 for _ in range(25)]
        title = p.cells()
        cells = sum(1 for r in range(25) for c in range(80) if title[r][c] != blank[r][c])
        sent = p.size()
        update_report("bytes: first full screen (title)", sent, cells)
        sent, cells = p.update("Space")
        update_report("bytes: data screen and menu after the title", sent, cells)

        # Idle at the menu.
        p.wait_text("PICK A NUMBER")
        p.settle()
        before = cpu_seconds(p.pid)
        time.sleep(10)
        idle = cpu_seconds(p.pid) - before
        report("idle CPU at the main menu for 10 s (s)", "%.3f" % idle, "< 0.01", idle < 0.01)

        # A menu redraw after a command: quit answered N.
        p.keys("q")
        p.wait_text("ARE YOU SURE")
        sent, cells = p.update("n")
        # On this terminal of 16 colours or more a bright letter needs no bold.
        update_report("bytes: menu redraw after a command", sent, cells, most=950)

        # One arrow key in edit mode.
        p.keys("e")
        p.wait_text("USE CURSOR KEYS")
        sent, cells = p.update("Down")
        update_report("bytes: one arrow key in edit mode", sent, cells)
        p.keys("Escape")
        p.wait_text("PICK A NUMBER")

        # One typed character in the line editor (the second, as most are).
        p.keys("c")
        p.wait_text("ARE YOU SURE")
        p.keys("y")
        p.wait_text("NEW NAME:")
        p.update("A")
        sent, cells = p.update("b")
        update_report("bytes: one character typed in the line editor", sent, cells)
        p.keys("Enter")
        p.wait_text("PICK A NUMBER")

        # Print once, so the peak memory covers the biggest job the program does.
        p.keys("n")
        p.wait_text("ARE YOU SURE")
        p.keys("y")
        p.wait_text("NUMBER (1 to 5)")
        p.keys("5")
        p.wait_text("DRIVE LETTER")
        p.keys("a")
        p.wait_text("PATH:")
        p.keys("Enter")
        p.wait_text("FILE NAME:")
        p.keys("B.PRN", "Enter")
        p.wait_text("PICK A NUMBER")
        p.settle()
        kib = peak_kib(p.pid)
        report("peak resident memory (MB)", "%.1f" % (kib / 1024), "< 8", kib < 8 * 1024)
    finally:
        p.close()


# ---- a pty: the time from exec to the screen drawn -------------------------------------

def time_start(typed_ahead, marker, runs=21):
    times = []
    d = workdir()
    try:
        for _ in range(runs):
            start = time.perf_counter()
            pid, fd = pty.fork()
            if pid == 0:
                os.chdir(d)
                os.environ.update(TERM="xterm-256color", LANG="C.UTF-8", LC_ALL="C.UTF-8")
                os.execv(BIN, [BIN])
            import fcntl
            import struct
            import termios
            fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
            if typed_ahead:
                os.write(fd, b" ")
            out, seen, last = b"", None, None
            while True:
                r, _, _ = select.select([fd], [], [], 0.05 if seen else 5)
                if not r:
                    break
                try:
                    chunk = os.read(fd, 65536)
                except OSError:
                    break
                last = time.perf_counter()
                out += chunk
                if seen is None and marker in out:
                    seen = last
            # Fully drawn: the last byte of the burst that brought the marker.
            times.append((last - start) * 1000 if seen else float("inf"))
            os.kill(pid, signal.SIGTERM)
            os.waitpid(pid, 0)
            os.close(fd)
    finally:
        shutil.rmtree(d, ignore_errors=True)
    return statistics.median(times)


# ---- a pty: the time from the key that starts a print to the menu back -----------------

class PtySession:
    """The program on a pseudo-terminal of 80 x 25, its output read as it comes."""

    def __init__(self, env):
        import fcntl
        import struct
        import termios
        self.dir = workdir()
        self.out = b""
        self.pid, self.fd = pty.fork()
        if self.pid == 0:
            os.chdir(self.dir)
            os.environ.update(TERM="xterm-256color", LANG="C.UTF-8", LC_ALL="C.UTF-8", **env)
            os.execv(BIN, [BIN])
        fcntl.ioctl(self.fd, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))

    def wait_for(self, marker, since=0, limit=10):
        """The time at which the output after byte `since` first held `marker`."""
        end = time.perf_counter() + limit
        while marker not in self.out[since:]:
            r, _, _ = select.select([self.fd], [], [], max(0, end - time.perf_counter()))
            if not r:
                raise SystemExit("bench: timed out waiting for %r" % marker)
            self.out += os.read(self.fd, 65536)
        return time.perf_counter()

    def send(self, keys, then=None):
        """Types `keys`; with `then`, waits until it is on the screen after them."""
        mark = len(self.out)
        os.write(self.fd, keys)
        if then:
            self.wait_for(then, mark)

    def timed(self, keys, marker):
        """Milliseconds from typing `keys` to `marker` in the output that follows."""
        mark = len(self.out)
        start = time.perf_counter()
        os.write(self.fd, keys)
        return (self.wait_for(marker, mark) - start) * 1000

    def close(self):
        os.kill(self.pid, signal.SIGTERM)
        os.waitpid(self.pid, 0)
        os.close(self.fd)
        shutil.rmtree(self.dir, ignore_errors=True)


def time_prints(env, last_steps, runs=21):
    """The median time from the print's last key to the menu drawn again."""
    s = PtySession(env)
    times = []
    try:
        s.wait_for(TITLE_END)
        s.send(b" ", MENU_END)
        for run in range(runs):
            s.send(b"n", b"ARE YOU SURE")
            s.send(b"y", b"NUMBER (1 to 5)")
            *steps, (keys, _) = last_steps(run)
            for k, then in steps:
                s.send(k, then)
            times.append(s.timed(keys, MENU_END))
    finally:
        s.close()
    return statistics.median(times)


def print_figures():
    disk = time_prints({}, lambda run: [(b"5", b"DRIVE LETTER"), (b"a", b"PATH:"), (b"\r", b"FILE NAME:"),
                                        (b"P%d.PRN" % run, None), (b"\r", None)])
    print("key to menu after a print to a disk file (ms, median of 21)\t%.1f\t-\t-" % disk, flush=True)
    tool = os.path.join(os.path.dirname(BIN), "keystrip-print")
    name = "key to menu after a print to the emulator (ms, median of 21)"
    if not os.access(tool, os.X_OK):
        print("%s\tnot built (no keystrip-print)\t-\t-" % name, flush=True)
        return
    # LPT1 through the printer emulator, the command the program runs when there is no port,
    # here into one file replaced at each print so that 21 prints leave one file.
    lpt1 = "|'%s' --input=stream -f pdf -o LPT1.PDF -" % tool.replace("'", "'\\''")
    emulator = time_prints({"KEYSTRIP_LPT1": lpt1}, lambda run: [(b"1", None)])
    report(name, "%.1f" % emulator, "<= %.1f" % (disk + 20), emulator <= disk + 20)


def startup_figures():
    ms = time_start(False, TITLE_END)
    report("start-up: exec to the title fully drawn (ms, median of 21)", "%.1f" % ms, "< 20", ms < 20)
    ms = time_start(True, MENU_END)
    report("start-up: exec to the menu, a key typed ahead (ms, median of 21)", "%.1f" % ms, "< 20", ms < 20)


if __name__ == "__main__":
    BIN = os.path.realpath(sys.argv[1])
    SHARE = os.path.realpath(sys.argv[2])
    startup_figures()
    terminal_figures()
    print_figures()
