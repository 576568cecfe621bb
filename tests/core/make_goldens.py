#!/usr/bin/env python3
"""Writes the golden printed templates in tests/core/golden/.

The lines are laid out here on their own, cell by cell from the column table of the
printed template (which column holds which bar, dash, cell or text), not by calling the
program's renderer, so the two can catch each other's mistakes. Run it from anywhere:

    python3 tests/core/make_goldens.py

Inputs (mirrored in tests/core/render_test.cpp):
  - the control strings below, holding every byte value 0 to 255 between them, CR, LF,
    NUL, 26 and the double quote included, and one empty string;
  - three templates per print size: "empty" (as after a template reset), "full" (every
    legend at its maximum, a 24-character name) and "mixed" (legends of every length up
    to the maximum, a 3-character name);
  - both line spacings, 48 and 72;
  - the templates the end-to-end journey prints with the shipped SETUP.PRT.
"""
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
OUT = os.path.join(HERE, "golden")

# Column table (1-based) of the printed template, per print size code.
COLUMNS = {
    2: dict(cpi=15, left=(12, 21), wbar_l=22, window=(23, 43), wbar_r=44, right=(45, 50), outer_r=51, text=16),
    0: dict(cpi=17, left=(12, 22), wbar_l=23, window=(24, 47), wbar_r=48, right=(49, 55), outer_r=56, text=14),
    1: dict(cpi=20, left=(12, 24), wbar_l=25, window=(26, 54), wbar_r=55, right=(56, 63), outer_r=64, text=16),
}
OUTER_L = 11
NAME_COL = 13
HEADING = "Cut out along outside dotted line and cut out middle."
EXPLANATION = ["1st line = Function Key", "2nd line = Ctrl-Function Key",
               "3rd line = Shift-Function Key", "4th line = Alt-Function Key"]

BLOCKS = [
    "e e s e F s e e s WE W s e e s W e s W",
    "R(1,2) s e e s W e s e W s R(11,12) e e s W e s e W s R(21,22) e s W e s e W s e R(31,32) s e W s e e s W e s e K",
    "s W e s e W s e e s W e s e R(3,4) s W e s e W s e R(13,14) s e W s e e s W e s R(23,24) e s W e s e W s e R(33,34) s W e s e e s W e s K",
    "W s e e s W e s e e s W e s R(5,6) W s e e s W e s e R(15,16) s W e s e W s e R(25,26) s W e s e W s e e s R(35,36) W s e e s W e s K",
    "W s e e s e W s e e s W e s e R(7,8) s W e s e W s e R(17,18) s W e s e W s e e s R(27,28) W s e e s W e s e R(37,38) s W e s e W s e K",
    "s W e s e W s e e s e W s e R(9,10) s W e s e W s e e s e R(19,20) s W e s W e s e W s R(29,30) e s e W s e e s W R(39,40) s e W s e e s e W s e WE",
    "s F e s e F s e e s N F s e e s F X1 s e e s F e s X2 F s e e s F e s X3 e s F e s e X4 s e e s F e s O",
]

MAXIMA = {0: (11, 7), 1: (13, 8), 2: (10, 6)}


def centre(text, width):
    """The centring rule, step by step: a blank at the end, then one at the start."""
    if len(text) == width:
        return text
    d = width - len(text)
    step = 1
    while step <= d:
        text = text + " "
        if len(text) == width:
            break
        text = " " + text
        step += 2
    return text


class Line:
    def __init__(self):
        self.cells = []

    def put(self, col, text):
        end = col - 1 + len(text)
        while len(self.cells) < end:
            self.cells.append(" ")
        for k, ch in enumerate(text):
            self.cells[col - 1 + k] = ch
        return self

    def fill(self, span, ch):
        return self.put(span[0], ch * (span[1] - span[0] + 1))

    def text(self):
        return "".join(self.cells)


def item_line(kind, g, t, centred, name_field, present):
    L = Line()
    if kind == "e":
        return L
    if kind == "O":
        return L.fill((OUTER_L + 1, g["outer_r"] - 1), "-")
    if kind == "F" or (kind == "X4" and not present):
        return L.put(OUTER_L, "|").put(g["outer_r"], "|")
    if kind == "WE":
        return L.put(OUTER_L, "|").fill(g["window"], "-").put(g["outer_r"], "|")
    if kind == "W":
        for c in (OUTER_L, g["wbar_l"], g["wbar_r"], g["outer_r"]):
            L.put(c, "|")
        return L
    if kind == "K":
        return L.fill(g["left"], "-").fill(g["right"], "-")
    m = re.fullmatch(r"R\((\d+),(\d+)\)", kind)
    if m:
        i, j = int(m.group(1)), int(m.group(2))
        L.put(g["left"][0], centred[i]).put(g["wbar_l"], "|").put(g["wbar_r"], "|")
        return L.put(g["right"][0], centred[j]).put(g["outer_r"], "|")
    if kind == "N":
        return L.put(NAME_COL, name_field)
    if kind in ("X1", "X2", "X3"):
        return L.put(g["text"], EXPLANATION[int(kind[1]) - 1]) if present else L
    if kind == "X4":
        return L.put(OUTER_L, "|").put(g["text"], EXPLANATION[3]).put(g["outer_r"], "|")
    raise ValueError(kind)


def render(code, legends, name, codes, spacing, previous):
    """The printed stream as bytes. legends: dict index -> text (1..40)."""
    g = COLUMNS[code]
    odd, even = MAXIMA[code]
    centred = {i: centre(legends.get(i, ""), odd if i % 2 else even) for i in range(1, 41)}
    name_field = centre(name, 40)
    present = any(legends.get(i, "") != "" for i in range(1, 41))
    entry = code + 1
    out = bytearray()

    def line(b):
        out.extend(b)
        out.extend(b"\r\n")

    line(codes[previous]["reset"] if previous else b"")
    line(HEADING.encode())
    for _ in range(6):
        line(b"")
    line(codes[entry]["start"])
    line(item_line("O", g, None, centred, name_field, present).text().encode("latin-1"))
    for block in BLOCKS:
        for kind in block.split():
            if kind == "s":
                if spacing == 72:
                    line(b"")
                continue
            line(item_line(kind, g, None, centred, name_field, present).text().encode("latin-1"))
    line(codes[entry]["end"])
    return bytes(out)


# Control strings of the goldens: between them every byte value 0 to 255.
TEST_CODES = {
    1: dict(start=bytes(range(0, 128)), end=bytes(range(128, 256)), reset=b"\x1b@\r\n"),
    2: dict(start=bytes(range(255, -1, -1)), end=b"\x0c\x00\x1a\"", reset=b""),
    3: dict(start=b"\x1bg\x1bA\x01", end=b"", reset=bytes(range(256))),
}
SHIFT = ["F", "C", "S", "A"]


def full_legends(code):
    odd, even = MAXIMA[code]
    out = {}
    for i in range(1, 41):
        label = SHIFT[(i - 1) // 10] + str((i - 1) % 10 + 1) + " abcdefghijklmnopqrstuvwxyz"
        out[i] = label[: odd if i % 2 else even]
    return out


def mixed_legends(code):
    odd, even = MAXIMA[code]
    out = {}
    for i in range(1, 41):
        width = odd if i % 2 else even
        out[i] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ"[: i % (width + 1)]
    return out


FULL_NAME = "MY EDITOR FOR TEMPLATES!"
assert len(FULL_NAME) == 24
# The entry printed before each golden print: none for the empty template, another
# entry for the full one, the same entry for the mixed one.
PREVIOUS = {"empty": {0: 0, 1: 0, 2: 0}, "full": {0: 3, 1: 1, 2: 2}, "mixed": {0: 1, 1: 2, 2: 3}}


def shipped_codes():
    """SETUP.PRT as shipped: 13 records; its strings hold no CR, LF or quote."""
    with open(os.path.join(ROOT, "share", "SETUP.PRT"), "rb") as f:
        records = f.read().split(b"\r\n")
    spacing = float(records[0])
    codes = {}
    for e in range(1, 4):
        s, en, r = (records[1 + 4 * (e - 1) + k].strip(b'"') for k in range(3))
        codes[e] = dict(start=s, end=en, reset=r)
    return spacing, codes


# What the end-to-end journey types in edit mode (legend index -> text).
E2E_LEGENDS = {1: "HELP", 11: "CUT", 12: "PASTE", 32: "ALT-F2", 40: "END"}


def main():
    os.makedirs(OUT, exist_ok=True)
    written = []

    def write(name, data):
        with open(os.path.join(OUT, name), "wb") as f:
            f.write(data)
        written.append(name)

    for code in (2, 0, 1):
        cpi = COLUMNS[code]["cpi"]
        for spacing in (48, 72):
            for kind in ("empty", "full", "mixed"):
                legends = {"empty": {}, "full": full_legends(code), "mixed": mixed_legends(code)}[kind]
                name = {"empty": " " * 20, "full": FULL_NAME, "mixed": "XYZ"}[kind]
                data = render(code, legends, name, TEST_CODES, spacing, PREVIOUS[kind][code])
                # The control strings hold CR LF themselves, so the lines are counted
                # knowing where they stand.
                expected = 237 if spacing == 48 else 349
                assert len(split_lines(data, code, PREVIOUS[kind][code])) == expected, (cpi, spacing, kind)
                write(f"{cpi}cpi_{spacing}_{kind}.prn", data)

    spacing, codes = shipped_codes()
    for legends, kind in ((E2E_LEGENDS, "typed"), ({}, "empty")):
        write(f"e2e_{kind}_first.prn", render(0, legends, " " * 20, codes, spacing, 0))
        write(f"e2e_{kind}_second.prn", render(0, legends, " " * 20, codes, spacing, 1))
    print("wrote", len(written), "files to", OUT)


def split_lines(data, code, previous):
    """The lines of a stream, knowing which control strings stand at its start and end."""
    reset = TEST_CODES[previous]["reset"] if previous else b""
    start = TEST_CODES[code + 1]["start"]
    end = TEST_CODES[code + 1]["end"]
    assert data.startswith(reset + b"\r\n")
    assert data.endswith(end + b"\r\n")
    middle = data[len(reset) + 2 : len(data) - len(end) - 2]
    head, _, rest = middle.partition(b"\r\n" * 7)  # heading and six empty lines
    assert rest.startswith(start + b"\r\n")
    body = rest[len(start) + 2 :].split(b"\r\n")[:-1]
    return [reset, head] + [b""] * 6 + [start] + body + [end]


if __name__ == "__main__":
    sys.exit(main())
