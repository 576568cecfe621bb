#!/usr/bin/env python3
"""The terminal bench's reading of tmux captures: the cells and their attributes, which the
bench compares before and after an update to count the cells that changed."""
import os
import shutil
import sys
import time
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "bench"))
import terminal_bench  # noqa: E402

RED = (("fg", 31),)
NONE = ()


def line_attrs(grid, row, text):
    """The attributes of each cell of row, which must read text at its start."""
    got = "".join(ch for ch, _ in grid[row][:len(text)])
    if got != text:
        raise AssertionError("row %d reads %r, not %r" % (row, got, text))
    return [a for _, a in grid[row][:len(text)]]


class CaptureCells(unittest.TestCase):
    def test_attributes_carry_from_line_to_line(self):
        cases = [
            # (capture text, row, its text, the attributes of each of its cells)
            ("\x1b[31mAAA\nBBB", 1, "BBB", [RED] * 3),
            ("\x1b[31mAAA\n\nBBB", 2, "BBB", [RED] * 3),
            ("\x1b[31mAAA\x1b[0m\nBBB", 1, "BBB", [NONE] * 3),
            ("\x1b[31mAAA\x1b[39m\x1b[44m\nCC", 1, "CC", [(("bg", 44),)] * 2),
            ("\x1b[1;31mA\nB\x1b[22mC", 1, "BC", [(("1", True), ("fg", 31)), RED]),
            ("\x1b[31mA\x0e\nq\x0fq", 1, "qq", [(("acs", True), ("fg", 31)), (("acs", False), ("fg", 31))]),
            ("AAA\nBBB", 1, "BBB", [NONE] * 3),
        ]
        for capture, row, text, attrs in cases:
            with self.subTest(capture=capture):
                grid = terminal_bench.capture_cells(capture)
                self.assertEqual(len(grid), 25)
                self.assertTrue(all(len(r) == 80 for r in grid))
                self.assertEqual(line_attrs(grid, row, text), attrs)

    def test_the_cells_of_a_real_tmux_pane(self):
        # Red carried from the first line into the second; blanks at the end of the second
        # line keep their blue.
        if shutil.which("tmux") is None:
            self.skipTest("tmux is not installed")
        tmux = terminal_bench.tmux
        try:
            tmux("new-session", "-d", "-s", "t", "-x", "80", "-y", "25",
                 "printf '\\033[31mAAA\\r\\n\\033[44mBB  \\033[0m\\r\\nCC'; exec cat")
            end = time.time() + 10
            while "CC" not in tmux("capture-pane", "-p", "-t", "t") and time.time() < end:
                time.sleep(0.02)
            grid = terminal_bench.pane_cells("t")
            self.assertEqual(line_attrs(grid, 0, "AAA"), [RED] * 3)
            self.assertEqual(line_attrs(grid, 1, "BB  "), [(("bg", 44), ("fg", 31))] * 4)
            self.assertEqual(line_attrs(grid, 1, "BB  " + " " * 76)[4:], [NONE] * 76)
            self.assertEqual(line_attrs(grid, 2, "CC"), [NONE] * 2)
        finally:
            tmux("kill-server", check=False)


if __name__ == "__main__":
    unittest.main()
