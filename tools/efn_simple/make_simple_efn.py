#!/usr/bin/env python3
"""Writes the default stroke font SIMPLE.EFN ("Simple") from the glyph drawings below.

The glyphs were drawn for Trazel on a grid whose capitals stand 20 units high on the baseline
(y = 0), lower-case letters 14, descenders reaching -6 and brackets 22. Each glyph is a list of
polylines; a polyline is a list of points or an elliptic arc made by arc(). The output is the
stroke-font text file in the form the program's own writer produces, so that reading it and
writing it again gives the same bytes.

Run once after changing a drawing: python3 tools/efn_simple/make_simple_efn.py resources/fonts/SIMPLE.EFN
"""
import math
import sys

BASELINE = 55      # the file's y of the baseline
ASCENT = 22        # the second line holds ASCENT - 2
SPACE_ADVANCE = 10
GAP = 4            # blank after the ink of every glyph


def arc(cx, cy, rx, ry, a0, a1, step=20):
    """Points of an elliptic arc from angle a0 to a1 (degrees; a1 < a0 runs clockwise)."""
    n = max(1, int(math.ceil(abs(a1 - a0) / step)))
    pts = []
    for i in range(n + 1):
        a = math.radians(a0 + (a1 - a0) * i / n)
        pts.append((cx + rx * math.cos(a), cy + ry * math.sin(a)))
    return pts


def P(text):
    """A polyline written as "x,y x,y ..."."""
    return [tuple(float(v) for v in p.split(",")) for p in text.split()]


def join(*parts):
    out = []
    for p in parts:
        out.extend(p)
    return out


BOWL_L = arc(5, 7, 5, 7, 30, 330)     # bowl open to the right (a, d, g, q)
BOWL_R = arc(5, 7, 5, 7, 150, -150)   # bowl open to the left (b, p)

G = {
    ' ': [],
    '!': [P("1,20 1,6"), P("1,1 1,0")],
    '"': [P("1,20 1,15"), P("5,20 5,15")],
    '#': [P("3,0 5,20"), P("7,0 9,20"), P("0,7 11,7"), P("1,13 12,13")],
    '$': [P("5,22 5,-2"), P("10,17 8,19 2,19 0,17 0,13 2,11 8,9 10,7 10,3 8,1 2,1 0,3")],
    '%': [P("0,0 12,20"), arc(2.5, 17.5, 2.5, 2.5, 0, 360, 45), arc(9.5, 2.5, 2.5, 2.5, 0, 360, 45)],
    '&': [P("12,0 2,14 2,17 4,20 6,20 8,17 8,15 0,7 0,3 2,0 6,0 12,8")],
    "'": [P("1,20 1,15")],
    '(': [P("4,22 2,19 1,16 0,12 0,6 1,2 2,-1 4,-4")],
    ')': [P("0,22 2,19 3,16 4,12 4,6 3,2 2,-1 0,-4")],
    '*': [P("5,16 5,4"), P("0,13 10,7"), P("0,7 10,13")],
    '+': [P("6,16 6,4"), P("0,10 12,10")],
    ',': [P("1,1 1,0 0,-3")],
    '-': [P("0,10 10,10")],
    '.': [P("1,1 1,0")],
    '/': [P("0,-2 10,22")],
    '0': [arc(5, 10, 5, 10, 90, 450)],
    '1': [P("2,16 5,20 5,0"), P("2,0 8,0")],
    '2': [P("0,16 1,18 3,20 7,20 9,18 10,16 10,13 0,0 10,0")],
    '3': [P("0,18 2,20 8,20 10,18 10,13 8,11 4,11"), P("8,11 10,9 10,2 8,0 2,0 0,2")],
    '4': [P("8,0 8,20 0,6 10,6")],
    '5': [P("10,20 0,20 0,11 6,12 9,11 10,9 10,3 8,1 5,0 2,0 0,2")],
    '6': [P("9,19 7,20 4,20 1,18 0,14 0,5 1,2 3,0 7,0 9,1 10,4 10,7 9,10 7,11 3,11 1,10 0,8")],
    '7': [P("0,20 10,20 3,0")],
    '8': [arc(5, 15, 4, 5, 270, 630), arc(5, 5, 5, 5, 90, 450)],
    '9': [P("10,12 9,10 7,9 3,9 1,10 0,13 0,16 1,19 3,20 7,20 9,18 10,15 10,6 9,2 7,0 3,0 1,1")],
    ':': [P("1,14 1,13"), P("1,1 1,0")],
    ';': [P("1,14 1,13"), P("1,1 1,0 0,-3")],
    '<': [P("12,18 0,10 12,2")],
    '=': [P("0,13 12,13"), P("0,7 12,7")],
    '>': [P("0,18 12,10 0,2")],
    '?': [P("0,16 1,18 3,20 7,20 9,18 10,16 10,13 5,9 5,6"), P("5,1 5,0")],
    '@': [arc(8, 9, 3, 3, 0, 360, 45),
          P("11,13 11,7 12,5 14,5 16,8 16,11 14,16 11,19 8,20 5,19 2,16 0,11 1,5 4,1 8,0 12,1")],
    'A': [P("0,0 6,20 12,0"), P("2,7 10,7")],
    'B': [P("0,10 8,10 11,11 12,13 12,17 11,19 8,20 0,20 0,0 8,0 11,1 12,3 12,7 11,9 8,10")],
    'C': [arc(6, 10, 6, 10, 40, 320)],
    'D': [P("0,0 0,20 6,20 9,19 11,17 12,14 12,6 11,3 9,1 6,0 0,0")],
    'E': [P("12,20 0,20 0,0 12,0"), P("0,10 8,10")],
    'F': [P("12,20 0,20 0,0"), P("0,10 8,10")],
    'G': [join(arc(6, 10, 6, 10, 40, 360), P("12,8 7,8"))],
    'H': [P("0,0 0,20"), P("12,0 12,20"), P("0,10 12,10")],
    'I': [P("0,20 6,20"), P("3,20 3,0"), P("0,0 6,0")],
    'J': [join(P("10,20"), arc(5, 5, 5, 5, 0, -180), P("0,7"))],
    'K': [P("0,0 0,20"), P("12,20 0,7"), P("4,11 12,0")],
    'L': [P("0,20 0,0 11,0")],
    'M': [P("0,0 0,20 7,6 14,20 14,0")],
    'N': [P("0,0 0,20 12,0 12,20")],
    'O': [arc(6, 10, 6, 10, 90, 450)],
    'P': [P("0,0 0,20 8,20 11,19 12,17 12,13 11,11 8,10 0,10")],
    'Q': [arc(6, 10, 6, 10, 90, 450), P("7,5 13,-1")],
    'R': [P("0,0 0,20 8,20 11,19 12,17 12,13 11,11 8,10 0,10"), P("7,10 12,0")],
    'S': [P("12,17 10,19 7,20 5,20 2,19 0,17 0,14 2,12 10,8 12,6 12,3 10,1 7,0 5,0 2,1 0,3")],
    'T': [P("0,20 12,20"), P("6,20 6,0")],
    'U': [join(P("0,20"), arc(6, 6, 6, 6, 180, 360), P("12,20"))],
    'V': [P("0,20 6,0 12,20")],
    'W': [P("0,20 4,0 8,14 12,0 16,20")],
    'X': [P("0,0 12,20"), P("0,20 12,0")],
    'Y': [P("0,20 6,10 12,20"), P("6,10 6,0")],
    'Z': [P("0,20 12,20 0,0 12,0")],
    '[': [P("4,22 0,22 0,-4 4,-4")],
    '\\': [P("0,22 10,-2")],
    ']': [P("0,22 4,22 4,-4 0,-4")],
    '^': [P("0,14 5,20 10,14")],
    '_': [P("0,-4 12,-4")],
    '`': [P("0,20 3,17")],
    'a': [P("10,14 10,0"), BOWL_L],
    'b': [P("0,20 0,0"), BOWL_R],
    'c': [arc(5, 7, 5, 7, 40, 320)],
    'd': [P("10,20 10,0"), BOWL_L],
    'e': [join(P("0,7"), arc(5, 7, 5, 7, 0, 320))],
    'f': [P("9,19 7,20 5,20 3,18 3,0"), P("0,14 8,14")],
    'g': [join(P("10,14"), arc(5, -2, 5, 4, 0, -160)), BOWL_L],
    'h': [P("0,20 0,0"), P("0,10 2,13 5,14 8,13 10,10 10,0")],
    'i': [P("1,14 1,0"), P("1,18 1,19")],
    'j': [P("4,14 4,-3 3,-5 1,-6 0,-6"), P("4,18 4,19")],
    'k': [P("0,20 0,0"), P("10,14 0,4"), P("3,7 10,0")],
    'l': [P("1,20 1,0")],
    'm': [P("0,14 0,0"), P("0,10 2,13 4,14 6,13 7,10 7,0"), P("7,10 9,13 11,14 13,13 14,10 14,0")],
    'n': [P("0,14 0,0"), P("0,10 2,13 5,14 8,13 10,10 10,0")],
    'o': [arc(5, 7, 5, 7, 90, 450)],
    'p': [P("0,14 0,-6"), BOWL_R],
    'q': [P("10,14 10,-6"), BOWL_L],
    'r': [P("0,14 0,0"), P("0,8 2,12 5,14 8,14")],
    's': [P("10,12 8,14 2,14 0,12 0,9 2,7 8,7 10,5 10,2 8,0 2,0 0,2")],
    't': [P("3,20 3,3 4,1 6,0 8,0"), P("0,14 7,14")],
    'u': [P("0,14 0,4 2,1 5,0 8,1 10,4"), P("10,14 10,0")],
    'v': [P("0,14 5,0 10,14")],
    'w': [P("0,14 3,0 7,11 11,0 14,14")],
    'x': [P("0,14 10,0"), P("0,0 10,14")],
    'y': [P("0,14 5,0"), P("10,14 4,-4 2,-6 0,-6")],
    'z': [P("0,14 10,14 0,0 10,0")],
    '{': [P("5,22 3,21 2,19 2,13 0,9 2,5 2,-1 3,-3 5,-4")],
    '|': [P("1,22 1,-4")],
    '}': [P("0,22 2,21 3,19 3,13 5,9 3,5 3,-1 2,-3 0,-4")],
    '~': [P("0,9 2,11 4,11 8,9 10,9 12,11")],
}


def rounded(points):
    """Integer points, halves away from zero, without repeats of the point before."""
    out = []
    for x, y in points:
        p = (int(math.floor(abs(x) + 0.5)) * (1 if x >= 0 else -1),
             int(math.floor(abs(y) + 0.5)) * (1 if y >= 0 else -1))
        if not out or out[-1] != p:
            out.append(p)
    return out


def main():
    lines = ["Simple", str(ASCENT - 2)]
    for code in range(32, 127):
        strokes = [rounded(s) for s in G[chr(code)]]
        ink = max((x for s in strokes for x, _ in s), default=None)
        advance = SPACE_ADVANCE if ink is None else ink + GAP
        lines += ["%d '%c'" % (code, chr(code)), "F0", "W%d" % advance]
        for s in strokes:
            lines.append("L")
            lines += ["X%dY%d" % (x, y + BASELINE) for x, y in s]
        lines.append("E")
    with open(sys.argv[1], "w", newline="\n") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
