#!/usr/bin/python3
"""Writes DXF drawings of every entity kind the DXF reader reads, with ezdxf, for its tests.

    /usr/bin/python3 ezdxf_drawings.py out-folder
    /usr/bin/python3 ezdxf_drawings.py --count drawing.dxf > drawing.counts
    /usr/bin/python3 ezdxf_drawings.py --kinds kinds.dxf
    /usr/bin/python3 ezdxf_drawings.py --dump drawing.dxf > drawing.dump

For each drawing <name>.dxf it writes <name>.counts: one line "<layer> <kind> <count>" per layer
and kind of object the reader should make (line: LINE, SOLID and TRACE; arc; circle; ellipse;
polyline: LWPOLYLINE and 2-D POLYLINE; text: TEXT, MTEXT and top-level ATTDEF; insert: INSERT, one
for each cell of an array, and DIMENSION; viewport; mline; leader; hatch), sorted. Every entity written gives geometry; --count writes the same lines for any
drawing, leaving out what gives none (a LINE whose ends coincide, a zero radius). --dump writes
what ezdxf reads of a drawing: the number of errors its audit finds and the number of fixes and
errors its recovering reader reports (but those it makes to an R12 file of its own), then one line per model space entity: "I <layer> <x> <y>
<d>" for an INSERT (d the diameter when its block is one filled disc, "ring" for one CIRCLE, else
"-"), "P <layer> <closed> <bulged> <width> <n> <x1> <y1> ..." for a POLYLINE, "E <layer> <type>"
for the rest; lengths with six decimals. Exit code 2 without ezdxf.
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
        "TEXT": "text", "MTEXT": "text", "ATTDEF": "text", "ELLIPSE": "ellipse", "LWPOLYLINE": "polyline",
        "POLYLINE": "polyline", "INSERT": "insert", "DIMENSION": "insert", "VIEWPORT": "viewport",
        "MLINE": "mline", "LEADER": "leader", "HATCH": "hatch"}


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
    composites(msp, seed, layers)


def composites(msp, seed, layers):
    """Entities that the reader keeps whole: polylines, blocks and their inserts, dimensions,
    top-level attribute definitions, and from R2000 on ellipses, leaders, multilines, hatches and
    the paper space's viewport."""
    doc = msp.doc
    r2000 = doc.dxfversion > "AC1009"
    pad = doc.blocks.new("PAD%d" % seed)
    pad.add_circle((0, 0), 0.4)
    pad.add_attdef("REF", (0, 0.5), dxfattribs={"height": 0.2})
    for i in range(12):
        a = {"layer": layers[(i * 5 + seed) % len(layers)]}
        x, y = 60 + (i * 2.3) % 20, (i * 1.9 + seed) % 20
        k = (i + seed) % 6
        if k == 0:
            msp.add_polyline2d([(x, y), (x + 2, y), (x + 2, y + 1)], close=i % 2 == 0, dxfattribs=a)
        elif k == 1:
            ref = msp.add_blockref(pad.name, (x, y), dxfattribs=dict(a, rotation=30 * i))
            ref.add_attrib("REF", "P%d" % i, (x, y + 0.5))
        elif k == 2:
            # An array of 2 columns by 3 rows: six inserts.
            ref = msp.add_blockref(pad.name, (x, y), dxfattribs=a)
            ref.grid(size=(3, 2), spacing=(1.5, 2.5))
        elif k == 3:
            msp.add_attdef("TAG%d" % i, (x, y), text="V%d" % i, dxfattribs=dict(a, height=0.3))
        elif k == 4:
            msp.add_linear_dim(base=(x, y + 2), p1=(x, y), p2=(x + 3, y), dxfattribs=a).render()
        elif r2000:
            msp.add_lwpolyline([(x, y), (x + 1, y + 1), (x + 2, y)], dxfattribs=dict(a, const_width=0.1))
    if not r2000:
        return
    for i in range(8):
        a = {"layer": layers[(i * 3 + seed) % len(layers)]}
        x, y = 90 + (i * 2.7) % 20, (i * 2.1 + seed) % 20
        k = (i + seed) % 4
        if k == 0:
            msp.add_ellipse((x, y), major_axis=(1 + i % 3, 0.5), ratio=0.5, dxfattribs=a)
        elif k == 1:
            msp.add_leader([(x, y), (x + 2, y + 1), (x + 3, y + 1)], dxfattribs=a)
        elif k == 2:
            msp.add_mline([(x, y), (x + 2, y), (x + 2, y + 2)], dxfattribs=a)
        else:
            hatch = msp.add_hatch(color=1 + i % 6, dxfattribs=a)
            hatch.paths.add_polyline_path([(x, y), (x + 1, y), (x + 1, y + 1), (x, y + 1)], is_closed=True)
    paper = doc.layout()
    paper.add_viewport(center=(100, 100), size=(80, 60), view_center_point=(0, 0), view_height=40,
                       dxfattribs={"layer": layers[seed % len(layers)], "status": 2})


def distinct_points(points):
    """The points without those that repeat the one before."""
    out = []
    for p in points:
        if not out or (p[0], p[1]) != out[-1]:
            out.append((p[0], p[1]))
    return out


def objects(doc, e):
    """How many objects the entity gives the reader (0 when it gives no geometry)."""
    t = e.dxftype()
    if t == "LINE":
        return int((e.dxf.start.x, e.dxf.start.y) != (e.dxf.end.x, e.dxf.end.y))
    if t in ("ARC", "CIRCLE"):
        return int(e.dxf.radius != 0)
    if t == "ELLIPSE":
        return int(e.dxf.ratio != 0 and (e.dxf.major_axis.x, e.dxf.major_axis.y) != (0, 0))
    if t == "LWPOLYLINE":
        return int(len(distinct_points(e.get_points("xy"))) >= 2)
    if t == "POLYLINE":
        if e.get_mode() != "AcDb2dPolyline":
            return 0
        return int(len(distinct_points([v.dxf.location for v in e.vertices])) >= 2)
    if t == "INSERT":
        if doc.blocks.get(e.dxf.name) is None:
            return 0
        return max(e.dxf.get("row_count", 1), 1) * max(e.dxf.get("column_count", 1), 1)
    if t == "DIMENSION":
        return int(bool(e.dxf.get("geometry")) and doc.blocks.get(e.dxf.geometry) is not None)
    if t == "VIEWPORT":
        return int(e.dxf.get("status", 0) != 0 and e.dxf.paperspace != 0)
    if t in ("LEADER", "MLINE"):
        return int(len(e.vertices) > 0)
    return 1


def counts(doc):
    c = Counter()
    entities = list(doc.modelspace())
    if doc.dxfversion > "AC1009":
        entities += list(doc.layout())  # the active paper space is written with the entities
    for e in entities:
        kind = KIND.get(e.dxftype())
        n = objects(doc, e) if kind else 0
        if n:
            c[(e.dxf.layer.upper(), kind)] += n
    return c


def write_counts(doc, f):
    for (layer, kind), n in sorted(counts(doc).items()):
        f.write("%s %s %d\n" % (layer, kind, n))


def kinds(path):
    """An R2000 drawing of the composite kinds, one kind per layer."""
    doc = ezdxf.new("R2000")
    msp = doc.modelspace()
    # Constant width 0.2 with a half-circle bulge, and a tapered segment.
    msp.add_lwpolyline([(0, 0, 0.2, 0.2, 1), (2, 0, 0.2, 0.2, 0), (2, 2, 0.2, 0.2, 0)],
                       format="xyseb", dxfattribs={"layer": "POLY"})
    msp.add_lwpolyline([(10, 0, 0.2, 0.6, 0), (14, 0, 0.6, 0.6, 0)], format="xyseb",
                       dxfattribs={"layer": "TAPER"})
    msp.add_mtext("first\\Psecond", dxfattribs={"layer": "MTEXT", "char_height": 0.5}).set_location((0, 10))
    msp.add_ellipse((20, 0), major_axis=(2, 0), ratio=0.5, dxfattribs={"layer": "ELL"})
    hatch = msp.add_hatch(color=1, dxfattribs={"layer": "HATCH"})
    hatch.paths.add_polyline_path([(30, 0), (34, 0), (34, 2), (30, 2)], is_closed=True)
    block = doc.blocks.new("PADS")
    block.add_line((0, 0), (1, 0), dxfattribs={"layer": "0"})
    block.add_arc((0, 0), 1, 0, 90, dxfattribs={"layer": "0"})
    msp.add_blockref("PADS", (40, 0), dxfattribs={"layer": "INS", "xscale": -1})
    doc.saveas(path)


def disc(doc, name):
    """What a block draws when it is one round shape: "<d>" for a filled disc of diameter d (a
    closed polyline of two half-circle segments at least as wide as its radius, which ezdxf's
    drawing traces as one filled ring closing over its centre: its diameter the traces' extent),
    "ring" for a CIRCLE (drawn as its outline), else "-"."""
    shapes = list(doc.blocks.get(name) or [])
    if len(shapes) != 1:
        return "-"
    s = shapes[0]
    if s.dxftype() == "CIRCLE":
        return "ring"
    if s.dxftype() != "POLYLINE" or not s.is_closed:
        return "-"
    v = list(s.vertices)
    if len(v) != 2 or any(abs(abs(x.dxf.bulge) - 1) > 1e-9 for x in v):
        return "-"
    width = s.dxf.default_start_width
    r = v[0].dxf.location.distance(v[1].dxf.location) / 2
    if width < 2 * r - 1e-9:
        return "ring"
    from ezdxf.render.trace import TraceBuilder
    xs = [p.x for face in TraceBuilder.from_polyline(s).faces() for p in face]
    return "%.6f" % (max(xs) - min(xs))


def recovered(path):
    """(code, entity type) of every fix and error of ezdxf's recovering reader."""
    from ezdxf import recover
    _, auditor = recover.readfile(path)
    return [(x.code, x.message.split("(")[0].split()[-1]) for x in auditor.fixes + auditor.errors]


def own_quirks():
    """What the recovering reader fixes in an R12 file that ezdxf wrote itself: not faults of the
    file read (ezdxf 0.18 deletes the SEQEND of every POLYLINE in a block)."""
    import tempfile
    doc = ezdxf.new("R12")
    doc.blocks.new("D").add_polyline2d([(-1, 0), (1, 0)], close=True)
    doc.modelspace().add_blockref("D", (0, 0))
    with tempfile.TemporaryDirectory() as folder:
        own = os.path.join(folder, "own.dxf")
        doc.saveas(own)
        return set(recovered(own))


def dump(path, f):
    doc = ezdxf.readfile(path)
    errors = len(doc.audit().errors)
    quirks = own_quirks()
    fixes = [x for x in recovered(path) if x not in quirks]
    f.write("%d %d\n" % (errors, len(fixes)))
    for e in doc.modelspace():
        t, layer = e.dxftype(), e.dxf.layer
        if t == "INSERT":
            f.write("I %s %.6f %.6f %s\n" % (layer, e.dxf.insert.x, e.dxf.insert.y, disc(doc, e.dxf.name)))
        elif t == "POLYLINE":
            v = list(e.vertices)
            bulged = any(x.dxf.bulge for x in v)
            xy = " ".join("%.6f %.6f" % (x.dxf.location.x, x.dxf.location.y) for x in v)
            f.write("P %s %d %d %.6f %d %s\n" % (layer, e.is_closed, bulged, e.dxf.default_start_width, len(v), xy))
        else:
            f.write("E %s %s\n" % (layer, t))


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "--dump":
        dump(sys.argv[2], sys.stdout)
        return 0
    if len(sys.argv) == 3 and sys.argv[1] == "--kinds":
        kinds(sys.argv[2])
        return 0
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
