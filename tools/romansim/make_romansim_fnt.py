#!/usr/bin/env python3
"""Writes the stroke font file ROMANSIM.FNT that the Voltrace import measures and draws texts with.

The glyphs are those of Trazel's own font "Simple" (tools/efn_simple/make_simple_efn.py), in the
binary form the Voltrace import reads (little-endian):

  bytes 0-27   header; signed 16-bit words at 6 the width unit cw, 8 the first size word, 10 the
               height unit ch, 12 the baseline, 20 the first and 22 the last character code, 24
               the second size word (the font's default code); the other bytes are 0
  from 28      the index: 4 bytes per code, first to last: the glyph's stroke offset (unsigned
               16-bit), its advance width and its left offset (unsigned bytes)
  index end    4 bytes 0, then the strokes: the strokes of a glyph begin at index end + offset
               + 4; signed byte pairs (x, y); y = -2 ends a stroke, y = -1 ends the glyph

The grid: capitals 20 units high, descenders to -6, so the cell (the highest minus the lowest y)
is 28 units. Stored y is y + BASELINE, which keeps every point clear of the two end markers. The
first size word is 2 cw, so texts keep their natural width (width factor 1), and ch is the cell.
The advance is the ink's width: the import adds 5 units after every character. The whole file
must stay within 5,600 bytes, the format's limit; the arcs are resampled coarser to fit.

Run once after changing a drawing:
    python3 tools/romansim/make_romansim_fnt.py resources/fonts/ROMANSIM.FNT
"""
import math
import os
import struct
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "efn_simple"))
import make_simple_efn as simple  # noqa: E402

CW = 14
CH = 28
BASELINE = 10
FIRST, LAST = 32, 126
SPACE_ADVANCE = 15      # the import takes 5 off the blank's advance
LIMIT = 5600


def thinned(points, keep):
    """Every keep-th point of a long polyline, its ends always kept."""
    if len(points) <= 4 or keep <= 1:
        return points
    out = points[::keep]
    if out[-1] != points[-1]:
        out.append(points[-1])
    return out


def glyph_bytes(strokes):
    data = bytearray()
    for i, s in enumerate(strokes):
        for x, y in s:
            data += struct.pack("<bb", x, y + BASELINE)
        if i + 1 < len(strokes):
            data += struct.pack("<bb", 0, -2)
    data += struct.pack("<bb", 0, -1)
    return data


def build(keep):
    index = bytearray()
    body = bytearray()
    for code in range(FIRST, LAST + 1):
        strokes = [simple.rounded(thinned(s, keep)) for s in simple.G[chr(code)]]
        strokes = [s for s in strokes if s]
        ink = max((x for s in strokes for x, _ in s), default=None)
        advance = SPACE_ADVANCE if ink is None else ink
        index += struct.pack("<HBB", len(body), advance, 0)
        body += glyph_bytes(strokes)
    header = bytearray(28)
    struct.pack_into("<hhhh", header, 6, CW, 2 * CW, CH, BASELINE)
    struct.pack_into("<hhh", header, 20, FIRST, LAST, FIRST)
    return bytes(header + index + bytes(4) + body)


def main():
    for keep in (1, 2, 3):
        data = build(keep)
        if len(data) <= LIMIT:
            break
    else:
        sys.exit("the font does not fit in %d bytes" % LIMIT)
    with open(sys.argv[1], "wb") as f:
        f.write(data)
    print("%s: %d bytes (arcs every %d points)" % (sys.argv[1], len(data), keep))


if __name__ == "__main__":
    main()
