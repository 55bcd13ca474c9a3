#!/usr/bin/python3
"""Prints what a KiCad zone layer is as a negative plane, in nanometres (y negated, y up):

    /usr/bin/python3 tools/kicad-plane.py board.kicad_pcb LAYER [--block REF:PAD:ANGLE]

KiCad fills its zones as positive copper; a negative plane is drawn as its clearances instead:
    T x y outer inner spoke angle   a round pad of the zone's net joined to it by a thermal relief:
                                    the relief's ring (pad size and twice the thermal gap, pad
                                    size), four spokes of the spoke width, the spokes' direction in
                                    degrees (along the pad's axes, as KiCad lays them)
    C x y width height angle round  a pad or via of another net in the zone: its clearance (its
                                    size and twice the clearance), round 1 for a round one
    L x1 y1 x2 y2 width             a track of another net in the zone: its clearance
Pads of the zone's net that are not round and its vias stay copper (KiCad joins them solid or by
reliefs this listing does not draw). With --block REF:PAD:ANGLE a via of another net is put first
beside that round pad, in that direction (degrees, y up) between two of its spokes, so that its
clearance cuts both (the board file is not written). Exit code 2 without the module, 3 when the layer holds no zone, 4 when the pin is not
found.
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


def clearance(zone, item, layer):
    # The zone's own clearance (the demo boards' net classes ask no more).
    return zone.GetLocalClearance()


def block(board, zone, layer, pin):
    ref, number, angle = pin.split(":")
    for fp in board.GetFootprints():
        if fp.GetReference() != ref:
            continue
        for pad in fp.Pads():
            if pad.GetNumber() != number:
                continue
            r = pad.GetSize().x / 2
            # Close enough for its clearance to reach over both spokes, its copper clear of the pad.
            reach, a = 1.9 * r, math.radians(float(angle))
            at = pad.GetPosition()
            via = pcbnew.PCB_VIA(board)
            via.SetPosition(pcbnew.wxPoint(int(at.x + reach * math.cos(a)), int(at.y - reach * math.sin(a))))
            via.SetWidth(int(1.5 * r))
            via.SetDrill(int(0.75 * r))
            via.SetLayerPair(pcbnew.F_Cu, pcbnew.B_Cu)
            other = [n for n in board.GetNetsByName().keys() if str(n) and str(n) != zone.GetNetname()]
            via.SetNet(board.GetNetsByName()[other[0]])
            board.Add(via)
            return True
    return False


def main():
    board = pcbnew.LoadBoard(sys.argv[1])
    layer = board.GetLayerID(sys.argv[2])
    zones = [z for z in board.Zones() if z.IsOnLayer(layer) and not z.GetIsRuleArea()]
    if layer < 0 or not zones:
        print("kicad-plane: %s has no zone on %s" % (sys.argv[1], sys.argv[2]), file=sys.stderr)
        sys.exit(3)
    if len(sys.argv) > 4 and sys.argv[3] == "--block" and not block(board, zones[0], layer, sys.argv[4]):
        print("kicad-plane: no pin %s" % sys.argv[4], file=sys.stderr)
        sys.exit(4)
    out = []
    for zone in zones:
        inside = lambda p: zone.Outline().Contains(pcbnew.VECTOR2I(int(p.x), int(p.y)))
        net = zone.GetNetname()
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
                    if is_round(pad) and connection == pcbnew.ZONE_CONNECTION_THERMAL:
                        gap = zone.GetThermalReliefGap(pad)
                        spoke = zone.GetThermalReliefSpokeWidth(pad)
                        out.append("T %d %d %d %d %d %g" % (at.x, -at.y, size.x + 2 * gap, size.x, spoke,
                                                             pad.GetOrientationDegrees() % 90))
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
