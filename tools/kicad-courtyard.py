#!/usr/bin/python3
"""KiCad's courtyard overlap check on a board, for the peer comparison of the part-to-part check.

    /usr/bin/python3 tools/kicad-courtyard.py board.kicad_pcb out-folder [--plant N]

With --plant, N pairs of footprints of one side whose courtyards are of like size are pushed
together: the second of each pair is moved so that its courtyard's box starts at 60 % of the
first one's width and shares its centre line, so the two outlines cross. The board so changed is
saved as out/planted.kicad_pcb. Then KiCad's DRC report is written (out/kicad-drc.rpt) and its
courtyard overlaps are listed in out/kicad-overlaps.txt, one pair of references a line, sorted
("R1 R2").

Every footprint with a courtyard on one side goes to out/courtyards.cad, a GenCAD file: one shape
per footprint holding its courtyard outlines as LINE records in millimetres (y upwards: KiCad's y
negated) relative to the footprint's place, the component placed at its position with rotation 0
on its side (LAYER BOTTOM and mirrored for the back side, whose shape is written mirrored in x so
that placing it gives the courtyard back). out/courtyards.txt lists "ref side xmin ymin xmax ymax"
of each courtyard in nanometres, y upwards. Exit code 2 without pcbnew.
"""
import argparse
import os
import re
import sys

try:
    import pcbnew
except ImportError:
    print("kicad-courtyard: KiCad's pcbnew module is not installed", file=sys.stderr)
    sys.exit(2)


def courtyard(fp):
    """(side, SHAPE_POLY_SET) of the footprint's one courtyard; None without one or with both."""
    front = fp.GetCourtyard(pcbnew.F_CrtYd)
    back = fp.GetCourtyard(pcbnew.B_CrtYd)
    if front.OutlineCount() and not back.OutlineCount():
        return "TOP", front
    if back.OutlineCount() and not front.OutlineCount():
        return "BOTTOM", back
    return None


def outlines(poly):
    """Each outline as a list of (x, y) nanometres, KiCad's axes."""
    out = []
    for i in range(poly.OutlineCount()):
        chain = poly.Outline(i)
        out.append([(chain.CPoint(k).x, chain.CPoint(k).y) for k in range(chain.PointCount())])
    return out


def box(points):
    xs = [p[0] for o in points for p in o]
    ys = [p[1] for o in points for p in o]
    return min(xs), min(ys), max(xs), max(ys)


def collect(board):
    items = []
    for fp in board.GetFootprints():
        fp.BuildCourtyardCaches()
        c = courtyard(fp)
        if c:
            items.append((fp.GetReference(), fp, c[0], outlines(c[1])))
    return sorted(items, key=lambda i: i[0])


def plant(board, count):
    """Moves the second footprint of up to count pairs of like courtyards onto the first."""
    items = collect(board)
    used = set()
    planted = 0
    for i, (ref_a, fp_a, side_a, out_a) in enumerate(items):
        if planted >= count or ref_a in used:
            continue
        ax0, ay0, ax1, ay1 = box(out_a)
        for ref_b, fp_b, side_b, out_b in items[i + 1:]:
            if ref_b in used or side_b != side_a:
                continue
            bx0, by0, bx1, by1 = box(out_b)
            wa, wb = ax1 - ax0, bx1 - bx0
            if wa <= 0 or wb <= 0 or not 0.5 <= wb / wa <= 2.0:
                continue
            dx = int(ax0 + 0.6 * wa - bx0)
            dy = int((ay0 + ay1) / 2 - (by0 + by1) / 2)
            fp_b.Move(pcbnew.wxPoint(dx, dy))
            used.update((ref_a, ref_b))
            planted += 1
            break


def mm(v):
    return "%.6f" % (v / 1e6)


def write_gencad(items, path):
    lines = ["$HEADER", "GENCAD 1.4", 'USER "kicad-courtyard"', "UNITS MM", "ORIGIN 0.0 0.0", "$ENDHEADER",
             "$BOARD", "$ENDBOARD", "$SHAPES"]
    for ref, fp, side, outs in items:
        px, py = fp.GetPosition().x, fp.GetPosition().y
        sign = -1 if side == "BOTTOM" else 1
        lines.append("SHAPE CY_%s" % ref)
        for o in outs:
            pts = [(sign * (x - px), -(y - py)) for x, y in o]
            if pts and pts[0] != pts[-1]:
                pts.append(pts[0])
            for (x1, y1), (x2, y2) in zip(pts, pts[1:]):
                lines.append("LINE %s %s %s %s" % (mm(x1), mm(y1), mm(x2), mm(y2)))
    lines.append("$ENDSHAPES")
    lines.append("$COMPONENTS")
    for ref, fp, side, outs in items:
        lines += ["COMPONENT %s" % ref, "PLACE %s %s" % (mm(fp.GetPosition().x), mm(-fp.GetPosition().y)),
                  "LAYER %s" % side, "ROTATION 0",
                  "SHAPE CY_%s %s" % (ref, "MIRRORX FLIP" if side == "BOTTOM" else "0 0")]
    lines.append("$ENDCOMPONENTS")
    with open(path, "w") as f:
        f.write("\n".join(lines) + "\n")


def overlaps(report):
    """Pairs of references of KiCad's courtyard overlap violations."""
    pairs = set()
    text = open(report).read()
    for block in re.split(r"\n(?=\[)", text):
        if not block.startswith("[courtyards_overlap]"):
            continue
        refs = re.findall(r"Footprint (\S+)", block)
        if len(refs) >= 2:
            pairs.add(" ".join(sorted(refs[:2])))
    return sorted(pairs)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("board")
    ap.add_argument("out")
    ap.add_argument("--plant", type=int, default=0)
    a = ap.parse_args()
    os.makedirs(a.out, exist_ok=True)
    board = pcbnew.LoadBoard(a.board)
    if a.plant:
        plant(board, a.plant)
        planted = os.path.join(a.out, "planted.kicad_pcb")
        pcbnew.SaveBoard(planted, board)
        board = pcbnew.LoadBoard(planted)
    report = os.path.join(a.out, "kicad-drc.rpt")
    pcbnew.WriteDRCReport(board, report, pcbnew.EDA_UNITS_MILLIMETRES, False)
    with open(os.path.join(a.out, "kicad-overlaps.txt"), "w") as f:
        for p in overlaps(report):
            f.write(p + "\n")
    items = collect(board)
    write_gencad(items, os.path.join(a.out, "courtyards.cad"))
    with open(os.path.join(a.out, "courtyards.txt"), "w") as f:
        for ref, fp, side, outs in items:
            x0, y0, x1, y1 = box(outs)
            f.write("%s %s %d %d %d %d\n" % (ref, side, x0, -y1, x1, -y0))
    return 0


if __name__ == "__main__":
    sys.exit(main())
