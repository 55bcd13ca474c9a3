#!/usr/bin/python3
"""Prints what a KiCad zone layer is as a negative plane, in nanometres (y negated, y up):

    /usr/bin/python3 tools/kicad-plane.py board.kicad_pcb LAYER [--block REF:PAD:ANGLE] [--cut REF:PAD:ANGLE]

KiCad fills its zones as positive copper; a negative plane is drawn as its clearances instead:
    T x y outer inner spoke angle kept ref
                                    a round pad of the zone's net joined to it by a thermal relief:
                                    the relief's ring (pad size and twice the thermal gap, pad
                                    size), four spokes of the spoke width, the direction of the
                                    first spoke in degrees (KiCad lays a circle's spokes at 45
                                    degrees to its axes, every other pad's along them)
    R x y width height gap spoke angle kept ref
                                    a pad of any other shape (rectangle, oval, rounded rectangle)
                                    joined by a relief: the relief as a rectangular ring round the
                                    pad (the pad's size and twice the gap, the ring as wide as the
                                    gap), four spokes along the pad's axes, the pad's orientation
    C x y width height angle round  a pad or via of another net in the zone: its clearance (its
                                    size and twice the clearance), round 1 for a round one
    L x1 y1 x2 y2 width             a track of another net in the zone: its clearance; also each
                                    edge of the zone's outline and of its holes, as wide as the
                                    zone's thinnest copper (no copper lies past them)
kept is how many of the relief's four spokes KiCad's own fill of the zone holds (each looked for
in the middle of the relief's gap), ref the pad as REF:PAD. Vias of the zone's net and pads of it
with other shapes or a solid joint stay copper.

--block REF:PAD:ANGLE puts a via of another net beside that round pad, in that direction
(degrees, y up) between two of its spokes, so that its clearance cuts both. --cut REF:PAD:ANGLE
runs a track of another net across the ends of two neighbouring spokes of that pad, the spoke in
the direction ANGLE (degrees in the pad's own axes, y up) and the next one counter-clockwise;
clear of the pad itself. Either way KiCad fills the zones again before the listing (the board
file is not written). Exit code 2 without the module, 3 when the layer holds no zone, 4 when the
pin is not found.
"""
import math
import sys

try:
    import pcbnew
except ImportError:
    print("kicad-plane: KiCad's pcbnew module is not installed", file=sys.stderr)
    sys.exit(2)


def is_round(pad):
    size = pad.GetSize()
    return size.x == size.y and pad.GetShape() in (pcbnew.PAD_SHAPE_CIRCLE, pcbnew.PAD_SHAPE_OVAL)


def is_boxed(pad):
    # Shapes whose relief the rectangular ring stands for.
    return pad.GetShape() in (pcbnew.PAD_SHAPE_RECT, pcbnew.PAD_SHAPE_OVAL, pcbnew.PAD_SHAPE_ROUNDRECT,
                              pcbnew.PAD_SHAPE_CHAMFERED_RECT)


def first_spoke(pad):
    # Degrees in the pad's own axes.
    return 45.0 if pad.GetShape() == pcbnew.PAD_SHAPE_CIRCLE else 0.0


def clearance(zone, item, layer):
    # The zone's own clearance (the demo boards' net classes ask no more).
    return zone.GetLocalClearance()


def to_board(pad, lx, ly):
    # A point in the pad's axes (y up) as board coordinates (y down).
    o = math.radians(pad.GetOrientationDegrees())
    at = pad.GetPosition()
    return (int(round(at.x + lx * math.cos(o) - ly * math.sin(o))),
            int(round(at.y - (lx * math.sin(o) + ly * math.cos(o)))))


def spoke_reach(pad, zone, k):
    # From the pad's centre to the outer edge of the relief along spoke k (of four).
    size, gap = pad.GetSize(), zone.GetThermalReliefGap(pad)
    if pad.GetShape() == pcbnew.PAD_SHAPE_CIRCLE:
        return size.x / 2 + gap
    return (size.x if k % 2 == 0 else size.y) / 2 + gap


def spoke_dir(pad, k):
    return math.radians(first_spoke(pad) + 90 * k)


def kept_spokes(pad, zone, fill):
    gap = zone.GetThermalReliefGap(pad)
    n = 0
    for k in range(4):
        r, a = spoke_reach(pad, zone, k) - gap / 2, spoke_dir(pad, k)
        x, y = to_board(pad, r * math.cos(a), r * math.sin(a))
        n += 1 if fill.Contains(pcbnew.VECTOR2I(x, y)) else 0
    return n


def find_pad(board, pin):
    ref, number = pin.split(":")[:2]
    for fp in board.GetFootprints():
        if fp.GetReference() == ref:
            for pad in fp.Pads():
                if pad.GetNumber() == number:
                    return pad
    return None


def other_net(board, zone):
    names = [n for n in board.GetNetsByName().keys() if str(n) and str(n) != zone.GetNetname()]
    return board.GetNetsByName()[names[0]]


def block(board, zone, layer, pin):
    pad = find_pad(board, pin)
    if not pad:
        return False
    r = pad.GetSize().x / 2
    # Close enough for its clearance to reach over both spokes, its copper clear of the pad.
    reach, a = 1.9 * r, math.radians(float(pin.split(":")[2]))
    at = pad.GetPosition()
    via = pcbnew.PCB_VIA(board)
    via.SetPosition(pcbnew.wxPoint(int(at.x + reach * math.cos(a)), int(at.y - reach * math.sin(a))))
    via.SetWidth(int(1.5 * r))
    via.SetDrill(int(0.75 * r))
    via.SetLayerPair(pcbnew.F_Cu, pcbnew.B_Cu)
    via.SetNet(other_net(board, zone))
    board.Add(via)
    return True


def cut(board, zone, layer, pin):
    pad = find_pad(board, pin)
    if not pad:
        return False
    k = int(round((float(pin.split(":")[2]) - first_spoke(pad)) / 90)) % 4
    # Half as far again as the relief's edge: the chord between the two points stays off the pad.
    ends = []
    for j in (k, k + 1):
        r, a = 1.5 * spoke_reach(pad, zone, j), spoke_dir(pad, j)
        ends.append(to_board(pad, r * math.cos(a), r * math.sin(a)))
    track = pcbnew.PCB_TRACK(board)
    track.SetStart(pcbnew.wxPoint(*ends[0]))
    track.SetEnd(pcbnew.wxPoint(*ends[1]))
    track.SetWidth(zone.GetMinThickness())
    track.SetLayer(layer)
    track.SetNet(other_net(board, zone))
    board.Add(track)
    return True


def outline_rows(zone):
    rows = []
    outline = zone.Outline()
    width = zone.GetMinThickness()
    for i in range(outline.OutlineCount()):
        chains = [outline.COutline(i)] + [outline.CHole(i, h) for h in range(outline.HoleCount(i))]
        for chain in chains:
            n = chain.PointCount()
            for j in range(n):
                s, e = chain.CPoint(j), chain.CPoint((j + 1) % n)
                rows.append("L %d %d %d %d %d" % (s.x, -s.y, e.x, -e.y, width))
    return rows


def main():
    board = pcbnew.LoadBoard(sys.argv[1])
    layer = board.GetLayerID(sys.argv[2])
    zones = [z for z in board.Zones() if z.IsOnLayer(layer) and not z.GetIsRuleArea()]
    if layer < 0 or not zones:
        print("kicad-plane: %s has no zone on %s" % (sys.argv[1], sys.argv[2]), file=sys.stderr)
        sys.exit(3)
    changed = False
    for flag, change in (("--block", block), ("--cut", cut)):
        if flag in sys.argv[3:-1]:
            pin = sys.argv[sys.argv.index(flag) + 1]
            if not change(board, zones[0], layer, pin):
                print("kicad-plane: no pin %s" % pin, file=sys.stderr)
                sys.exit(4)
            changed = True
    if changed:
        pcbnew.ZONE_FILLER(board).Fill(board.Zones())
    out = []
    for zone in zones:
        inside = lambda p: zone.Outline().Contains(pcbnew.VECTOR2I(int(p.x), int(p.y)))
        net = zone.GetNetname()
        fill = zone.GetFilledPolysList(layer)
        out += outline_rows(zone)
        for fp in board.GetFootprints():
            for pad in fp.Pads():
                at = pad.GetPosition()
                if not pad.IsOnLayer(layer) or not inside(at):
                    continue
                size = pad.GetSize()
                if pad.GetNetname() == net and net:
                    connection = pad.GetZoneConnection()
                    if connection == pcbnew.ZONE_CONNECTION_INHERITED:
                        connection = zone.GetPadConnection()
                    if connection != pcbnew.ZONE_CONNECTION_THERMAL:
                        continue
                    gap = zone.GetThermalReliefGap(pad)
                    spoke = zone.GetThermalReliefSpokeWidth(pad)
                    name = "%s:%s" % (fp.GetReference(), pad.GetNumber())
                    kept = kept_spokes(pad, zone, fill)
                    if is_round(pad):
                        angle = (first_spoke(pad) + pad.GetOrientationDegrees()) % 90
                        out.append("T %d %d %d %d %d %g %d %s" % (at.x, -at.y, size.x + 2 * gap, size.x, spoke,
                                                                   angle, kept, name))
                    elif is_boxed(pad):
                        out.append("R %d %d %d %d %d %d %g %d %s" % (at.x, -at.y, size.x + 2 * gap, size.y + 2 * gap,
                                                                      gap, spoke, pad.GetOrientationDegrees(), kept,
                                                                      name))
                    continue
                c = clearance(zone, pad, layer)
                out.append("C %d %d %d %d %g %d" % (at.x, -at.y, size.x + 2 * c, size.y + 2 * c,
                                                     pad.GetOrientationDegrees(), 1 if is_round(pad) else 0))
        for track in board.GetTracks():
            if not track.IsOnLayer(layer) or (track.GetNetname() == net and net):
                continue
            c = clearance(zone, track, layer)
            if track.GetClass() == "PCB_VIA":
                at = track.GetPosition()
                if inside(at):
                    w = track.GetWidth() + 2 * c
                    out.append("C %d %d %d %d 0 1" % (at.x, -at.y, w, w))
            elif inside(track.GetStart()) or inside(track.GetEnd()):
                s, e = track.GetStart(), track.GetEnd()
                out.append("L %d %d %d %d %d" % (s.x, -s.y, e.x, -e.y, track.GetWidth() + 2 * c))
    sys.stdout.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
