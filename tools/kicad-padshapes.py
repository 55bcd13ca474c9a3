#!/usr/bin/python3
"""Every pad's copper outline on each outer side as pcbnew places it, for the pad-shape tests of the
CAD imports; and a small board of asymmetric pads on both sides to run them on.

    /usr/bin/python3 tools/kicad-padshapes.py board.kicad_pcb out.txt
    /usr/bin/python3 tools/kicad-padshapes.py --make board.kicad_pcb

out.txt holds one line a pad and outer copper side it is on, lengths in nanometres with y upwards
(KiCad's y negated):

    pad refdes pad-name side shape x y area n x1 y1 ... xn yn

side "top" (F.Cu) or "bottom" (B.Cu); shape KiCad's pad shape ("circle", "rect", "oval",
"trapezoid", "roundrect", "chamfered", "custom"); x y the pad's position (a custom pad's
anchor); area the outline's area in square nanometres; then the outline's n corners (pcbnew's
own polygon of the pad, arcs as chords: the first outline of the pad's effective polygon, without
its holes).

The board has one custom pad a footprint: KiCad's GenCAD export writes every custom pad of a
footprint as the first one.

--make writes a board of one footprint ("PADSHAPES", six surface pads: a turned rectangle, a
turned oval, a trapezoid, a corner-chamfered rectangle, a custom L, a round pad at the origin)
placed ten times: at 0, 30, 90, 135 and 270 degrees on the top, and the same five flipped
to the bottom.

Exit code 2 without pcbnew.
"""
import sys

try:
    import pcbnew
except ImportError:
    print("kicad-padshapes: KiCad's pcbnew module is not installed", file=sys.stderr)
    sys.exit(2)

SHAPES = {
    pcbnew.PAD_SHAPE_CIRCLE: "circle",
    pcbnew.PAD_SHAPE_RECT: "rect",
    pcbnew.PAD_SHAPE_OVAL: "oval",
    pcbnew.PAD_SHAPE_TRAPEZOID: "trapezoid",
    pcbnew.PAD_SHAPE_ROUNDRECT: "roundrect",
    pcbnew.PAD_SHAPE_CHAMFERED_RECT: "chamfered",
    pcbnew.PAD_SHAPE_CUSTOM: "custom",
}

ANGLES = (0, 30, 90, 135, 270)


def mm(v):
    return pcbnew.FromMM(v)


def outlines(board, path):
    rows = []
    for fp in board.GetFootprints():
        for pad in fp.Pads():
            for side, layer in (("top", pcbnew.F_Cu), ("bottom", pcbnew.B_Cu)):
                if not pad.IsOnLayer(layer):
                    continue
                poly = pad.GetEffectivePolygon()
                if poly.OutlineCount() == 0:
                    continue
                chain = poly.Outline(0)
                corners = []
                for i in range(chain.PointCount()):
                    p = chain.CPoint(i)
                    corners.append("%d %d" % (p.x, -p.y))
                at = pad.GetPosition()
                rows.append("pad %s %s %s %s %d %d %.0f %d %s" % (fp.GetReference(), pad.GetName() or "-", side,
                                                               SHAPES.get(pad.GetShape(), "other"), at.x, -at.y,
                                                               abs(chain.Area()), len(corners), " ".join(corners)))
    with open(path, "w") as out:
        out.write("\n".join(rows) + "\n")


def surface_pad(fp, name, shape, at, size, angle):
    pad = pcbnew.PAD(fp)
    pad.SetName(name)
    pad.SetAttribute(pcbnew.PAD_ATTRIB_SMD)
    pad.SetLayerSet(pad.SMDMask())
    pad.SetShape(shape)
    pad.SetSize(pcbnew.wxSize(mm(size[0]), mm(size[1])))
    pad.SetPos0(pcbnew.wxPoint(mm(at[0]), mm(at[1])))
    pad.SetPosition(pcbnew.wxPoint(mm(at[0]), mm(at[1])))
    pad.SetOrientationDegrees(angle)
    fp.Add(pad)
    return pad


def custom_outline(pad, corners):
    pad.SetAnchorPadShape(pcbnew.PAD_SHAPE_RECT)
    pad.SetSize(pcbnew.wxSize(mm(0.2), mm(0.2)))
    points = pcbnew.wxPoint_Vector()
    for x, y in corners:
        points.append(pcbnew.wxPoint(mm(x), mm(y)))
    pad.AddPrimitivePoly(points, 0, True)


def footprint(board):
    fp = pcbnew.FOOTPRINT(board)
    fp.SetFPID(pcbnew.LIB_ID("padshapes", "PADSHAPES"))
    fp.SetLayer(pcbnew.F_Cu)
    surface_pad(fp, "1", pcbnew.PAD_SHAPE_RECT, (-3, 0), (2.0, 0.8), 30)
    surface_pad(fp, "2", pcbnew.PAD_SHAPE_OVAL, (3, 1), (2.4, 1.0), 60)
    trapezoid = surface_pad(fp, "3", pcbnew.PAD_SHAPE_TRAPEZOID, (0, -3), (2.0, 1.4), 0)
    trapezoid.SetDelta(pcbnew.wxSize(mm(0.6), 0))
    chamfered = surface_pad(fp, "4", pcbnew.PAD_SHAPE_CHAMFERED_RECT, (3, -3), (1.6, 1.2), 0)
    chamfered.SetChamferRectRatio(0.4)
    chamfered.SetChamferPositions(1)  # the top left corner alone (RECT_CHAMFER_TOP_LEFT)
    ell = surface_pad(fp, "5", pcbnew.PAD_SHAPE_CUSTOM, (-3, 3), (0.2, 0.2), 0)
    custom_outline(ell, [(0, 0), (1.6, 0), (1.6, 0.5), (0.5, 0.5), (0.5, 1.2), (0, 1.2)])
    surface_pad(fp, "6", pcbnew.PAD_SHAPE_CIRCLE, (0, 0), (0.8, 0.8), 0)
    return fp


def make(path):
    board = pcbnew.BOARD()
    n = 0
    for flipped in (False, True):
        for angle in ANGLES:
            n += 1
            fp = footprint(board)
            fp.SetReference("U%d" % n)
            board.Add(fp)
            at = pcbnew.wxPoint(mm(20 + 15 * ANGLES.index(angle)), mm(20 + (20 if flipped else 0)))
            fp.SetPosition(at)
            fp.SetOrientationDegrees(angle)
            if flipped:
                fp.Flip(at, False)
    pcbnew.SaveBoard(path, board)


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "--make":
        make(sys.argv[2])
        return 0
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        return 1
    outlines(pcbnew.LoadBoard(sys.argv[1]), sys.argv[2])
    return 0


if __name__ == "__main__":
    sys.exit(main())
