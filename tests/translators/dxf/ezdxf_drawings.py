#!/usr/bin/python3
"""Writes DXF drawings of every entity kind the DXF reader reads, with ezdxf, for its tests.

    /usr/bin/python3 ezdxf_drawings.py out-folder
    /usr/bin/python3 ezdxf_drawings.py --count drawing.dxf > drawing.counts

For each drawing <name>.dxf it writes <name>.counts: one line "<layer> <kind> <count>" per layer
and kind of object the reader should make (line: LINE, SOLID and TRACE; arc; circle; text: TEXT
and MTEXT), sorted. Every entity written gives geometry; --count writes the same lines for any
drawing, leaving out what gives none (a LINE whose ends coincide, a zero radius). Exit code 2
without ezdxf.
"""
import math
import os
import sys
from collections import Counter

try:
    import ezdxf
except ImportError:
    print("ezdxf_drawings: ezdxf is not installed", file=sys.stderr)
    sys.exit(2)

KIND = {"LINE": "line", "SOLID": "line", "TRACE": "line", "ARC": "arc", "CIRCLE": "circle",
        "TEXT": "text", "MTEXT": "text"}


def populate(msp, seed, layers):
    """A deterministic mix of entities on the given layers."""
    for i in range(40):
        layer = layers[(i * 7 + seed) % len(layers)]
        a = {"layer": layer}
        x, y = (i * 3.1 + seed) % 50, (i * 1.7) % 30
        k = (i + seed) % 8
        if k == 0:
            msp.add_line((x, y), (x + 1 + i % 5, y + 0.5), dxfattribs=a)
        elif k == 1:
            msp.add_circle((x, y), 0.5 + i % 3, dxfattribs=a)
        elif k == 2:
            msp.add_arc((x, y), 1 + i % 4, 10 * i % 360, (10 * i + 45 + i) % 360, dxfattribs=a)
        elif k == 3:
            msp.add_solid([(x, y), (x + 2, y), (x, y + 2), (x + 2, y + 2)], dxfattribs=a)
        elif k == 4:
            msp.add_trace([(x, y), (x + 2, y), (x, y + 1)], dxfattribs=a)
        elif k == 5:
            msp.add_text("T%d %%%%d" % i, dxfattribs=dict(a, height=0.5, rotation=15 * i)).set_pos((x, y))
        elif k == 6 and msp.doc.dxfversion > "AC1009":
            msp.add_mtext("{\\fArial|b1;M%d}\\Pline" % i, dxfattribs=dict(a, char_height=0.4)).set_location((x, y))
        elif k == 6:
            msp.add_text("R12 %d" % i, dxfattribs=dict(a, height=0.3, halign=2)).set_pos((x, y))
        else:
            # Object coordinates of the far side: the reader mirrors them by the arbitrary-axis rule.
            msp.add_circle((x, y), 1.5, dxfattribs=dict(a, extrusion=(0, 0, -1)))
        msp.add_point((x, y), dxfattribs=a)  # gives nothing


def gives_geometry(e):
    t = e.dxftype()
    if t == "LINE":
        return (e.dxf.start.x, e.dxf.start.y) != (e.dxf.end.x, e.dxf.end.y)
    if t in ("ARC", "CIRCLE"):
        return e.dxf.radius != 0
    return True


def counts(doc):
    c = Counter()
    for e in doc.modelspace():
        kind = KIND.get(e.dxftype())
        if kind and gives_geometry(e):
            c[(e.dxf.layer.upper(), kind)] += 1
    return c


def write_counts(doc, f):
    for (layer, kind), n in sorted(counts(doc).items()):
        f.write("%s %s %d\n" % (layer, kind, n))


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "--count":
        write_counts(ezdxf.readfile(sys.argv[2]), sys.stdout)
        return 0
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 1
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    for version in ("R12", "R2000", "R2013"):
        doc = ezdxf.new(version)
        layers = ["Copper", "silk", "Outline_1"]
        for name in layers:
            doc.layers.add(name)
        populate(doc.modelspace(), len(version), layers)
        name = "mixed_" + version
        doc.saveas(os.path.join(out, name + ".dxf"))
        with open(os.path.join(out, name + ".counts"), "w") as f:
            write_counts(doc, f)
    return 0


if __name__ == "__main__":
    sys.exit(main())
