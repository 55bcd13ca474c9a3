#!/usr/bin/python3
"""Prints the board outline (Edge.Cuts) of a KiCad board, one shape a line, in nanometres:

    /usr/bin/python3 tools/kicad-outline.py board.kicad_pcb

"L x1 y1 x2 y2" for a straight segment, "A cx cy x1 y1 x2 y2" for an arc (counter-clockwise from
the first point to the second, y up as in the board file's own axes turned: y is negated), for
the mill-path tests. Uses KiCad's own Python module; exit code 2 without it.
"""
import sys

try:
    import pcbnew
except ImportError:
    print("kicad-outline: KiCad's pcbnew module is not installed", file=sys.stderr)
    sys.exit(2)


def main():
    board = pcbnew.LoadBoard(sys.argv[1])
    for d in board.GetDrawings():
        if d.GetLayer() != pcbnew.Edge_Cuts:
            continue
        s, e = d.GetStart(), d.GetEnd()
        if d.GetShape() == pcbnew.SHAPE_T_SEGMENT:
            print("L %d %d %d %d" % (s.x, -s.y, e.x, -e.y))
        elif d.GetShape() == pcbnew.SHAPE_T_ARC:
            c, a, b, m = d.GetCenter(), d.GetStart(), d.GetEnd(), d.GetArcMid()
            # An arc runs either way from its start to its end; its middle tells which. With y
            # up, a left turn from the start through the middle to the end is counter-clockwise.
            turn = (m.x - a.x) * (-b.y + a.y) - (-m.y + a.y) * (b.x - a.x)
            if turn < 0:
                a, b = b, a
            print("A %d %d %d %d %d %d" % (c.x, -c.y, a.x, -a.y, b.x, -b.y))


if __name__ == "__main__":
    main()
