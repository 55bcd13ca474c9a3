#!/usr/bin/python3
"""Prints the copper of every net of a KiCad board by layer, for the adjacency tests:

    /usr/bin/python3 tools/kicad-netcopper.py board.kicad_pcb

Every pad, track, via and zone fill as KiCad's own Python module shapes it, measured from the
board's auxiliary origin (as kicad-job.py --plot-aux-origin plots the job), y up, in nanometres.
Lines: "N <net>" starts a net; "L <layer> x1 y1 x2 y2 ..." is one outline of it on a copper layer
(a pad's shape, a zone fill's outline), "H <layer> x1 y1 ..." a hole of the outline before it;
"S <layer> x1 y1 x2 y2 width" a track (its round-ended
centre line; an arc as its chord through the middle, a via as a track of no length); "D x y" is a
pad's centre. Nets without a name are left out. Exit code 2 without the module.
"""
import sys

try:
    import pcbnew
except ImportError:
    print("kicad-netcopper: KiCad's pcbnew module is not installed", file=sys.stderr)
    sys.exit(2)

def chain(tag, layer, line, origin):
    points = []
    for k in range(line.PointCount()):
        p = line.CPoint(k)
        points.append("%d %d" % (p.x - origin.x, origin.y - p.y))
    return "%s %d %s" % (tag, layer, " ".join(points))


def outlines(shapes, layer, origin):
    lines = []
    for i in range(shapes.OutlineCount()):
        lines.append(chain("L", layer, shapes.Outline(i), origin))
        for h in range(shapes.HoleCount(i)):
            lines.append(chain("H", layer, shapes.Hole(i, h), origin))
    return lines


def main():
    board = pcbnew.LoadBoard(sys.argv[1])
    origin = board.GetDesignSettings().GetAuxOrigin()
    copper = [l for l in board.GetEnabledLayers().CuStack()]
    nets = {}

    def add(name, text):
        if name:
            nets.setdefault(name, []).append(text)

    def pt(p):
        return "%d %d" % (p.x - origin.x, origin.y - p.y)

    for track in board.GetTracks():
        cls = track.GetClass()
        for layer in copper:
            if not track.IsOnLayer(layer):
                continue
            if cls == "PCB_VIA":
                at = pt(track.GetPosition())
                add(track.GetNetname(), "S %d %s %s %d" % (layer, at, at, track.GetWidth()))
            elif cls == "PCB_ARC":
                mid = pt(track.GetMid())
                add(track.GetNetname(), "S %d %s %s %d" % (layer, pt(track.GetStart()), mid, track.GetWidth()))
                add(track.GetNetname(), "S %d %s %s %d" % (layer, mid, pt(track.GetEnd()), track.GetWidth()))
            else:
                add(track.GetNetname(), "S %d %s %s %d" % (layer, pt(track.GetStart()), pt(track.GetEnd()),
                                                          track.GetWidth()))
    for pad in board.GetPads():
        for layer in copper:
            if pad.IsOnLayer(layer):
                for line in outlines(pad.GetEffectivePolygon(), layer, origin):
                    add(pad.GetNetname(), line)
        add(pad.GetNetname(), "D " + pt(pad.GetPosition()))
    for zone in board.Zones():
        for layer in copper:
            if zone.IsOnLayer(layer) and zone.HasFilledPolysForLayer(layer):
                for line in outlines(zone.GetFilledPolysList(layer), layer, origin):
                    add(zone.GetNetname(), line)
    out = []
    for name in sorted(nets):
        out.append("N " + name)
        out.extend(nets[name])
    sys.stdout.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
