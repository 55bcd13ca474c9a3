#!/usr/bin/python3
"""Prints the copper of one layer of a KiCad board as polygons, in nanometres:

    /usr/bin/python3 tools/kicad-copper.py board.kicad_pcb F.Cu

Every pad, track, via and zone fill of the layer as KiCad's own Python module shapes it (not
united), one polygon a line: "P x1 y1 x2 y2 ..." for an outline, "H ..." for a hole of the outline
before it, y negated (y up). For the fabrication-check tests on real copper. Exit code 2 without
the module, 3 when the layer is not one of the board's.
"""
import sys

try:
    import pcbnew
except ImportError:
    print("kicad-copper: KiCad's pcbnew module is not installed", file=sys.stderr)
    sys.exit(2)


def chain(tag, line):
    points = []
    for i in range(line.PointCount()):
        p = line.CPoint(i)
        points.append("%d %d" % (p.x, -p.y))
    return tag + " " + " ".join(points)


def main():
    board = pcbnew.LoadBoard(sys.argv[1])
    layer = board.GetLayerID(sys.argv[2])
    if layer < 0 or not board.IsLayerEnabled(layer):
        print("kicad-copper: %s has no layer %s" % (sys.argv[1], sys.argv[2]), file=sys.stderr)
        sys.exit(3)
    shapes = pcbnew.SHAPE_POLY_SET()
    board.ConvertBrdLayerToPolygonalContours(layer, shapes)
    out = []
    for i in range(shapes.OutlineCount()):
        out.append(chain("P", shapes.Outline(i)))
        for h in range(shapes.HoleCount(i)):
            out.append(chain("H", shapes.Hole(i, h)))
    sys.stdout.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
