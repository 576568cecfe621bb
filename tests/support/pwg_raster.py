#!/usr/bin/env python3
"""Reads a PWG raster file as a printer does and measures it.

  pwg_raster.py FILE info            pages, and for each: width height dpi bits
  pwg_raster.py FILE runs PAGE AXIS AT
                                     the centres (in pixels) of the inked runs along one
                                     row (AXIS=row, AT=y) or one column (AXIS=column, AT=x)

Ink is a dark pixel: below half in 8-bit grey or colour, a set bit in 1-bit black.
"""
import struct
import sys


def pages(data):
    if data[:4] != b"RaS2":
        raise SystemExit("not PWG raster")
    at = 4
    while at + 1796 <= len(data):
        header = data[at:at + 1796]
        at += 1796
        dpi = struct.unpack(">I", header[276:280])[0]
        width, height = struct.unpack(">II", header[372:380])
        bits_per_pixel = struct.unpack(">I", header[388:392])[0]
        bytes_per_line = struct.unpack(">I", header[392:396])[0]
        colour_space = struct.unpack(">I", header[400:404])[0]
        bpp = max(1, bits_per_pixel // 8)
        white = b"\x00" if bits_per_pixel == 1 else b"\xff"
        lines = []
        while len(lines) < height:
            repeat = data[at] + 1
            at += 1
            line = bytearray()
            while len(line) < bytes_per_line:
                c = data[at]
                at += 1
                if c == 128:
                    line += white * (bytes_per_line - len(line))
                elif c < 128:
                    line += data[at:at + bpp] * (c + 1)
                    at += bpp
                else:
                    n = (257 - c) * bpp
                    line += data[at:at + n]
                    at += n
            lines += [bytes(line[:bytes_per_line])] * repeat
        yield {"width": width, "height": height, "dpi": dpi, "bits": bits_per_pixel,
               "colour_space": colour_space, "lines": lines[:height]}


def inked(page, x, y):
    line = page["lines"][y]
    if page["bits"] == 1:
        return (line[x // 8] >> (7 - x % 8)) & 1 == 1
    bpp = page["bits"] // 8
    return min(line[x * bpp:(x + 1) * bpp]) < 128


def runs(page, axis, at):
    n = page["width"] if axis == "row" else page["height"]
    centres, start = [], None
    for i in range(n + 1):
        dark = i < n and (inked(page, i, at) if axis == "row" else inked(page, at, i))
        if dark and start is None:
            start = i
        if not dark and start is not None:
            centres.append((start + i - 1) / 2)
            start = None
    return centres


def main():
    data = open(sys.argv[1], "rb").read()
    all_pages = list(pages(data))
    if sys.argv[2] == "info":
        print(len(all_pages))
        for p in all_pages:
            print(p["width"], p["height"], p["dpi"], p["bits"])
    elif sys.argv[2] == "runs":
        p = all_pages[int(sys.argv[3])]
        print(" ".join("%g" % c for c in runs(p, sys.argv[4], int(sys.argv[5]))))


if __name__ == "__main__":
    main()
