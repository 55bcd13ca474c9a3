#!/usr/bin/python3
"""Runs KiCad's own DRC on a board with one uniform clearance, for the peer comparison of our DRC.

    /usr/bin/python3 tools/kicad-drc.py board.kicad_pcb out-folder [--clearance-mil 6] [--plant N] [--save]

Every clearance KiCad knows (the net classes, the board minimum, the zones, the pads' and
footprints' own overrides) becomes the one given; the zones are filled again with it. With
--plant, N track segments are each moved towards a parallel track of another net until the gap
is 3 mil, dragging the same-net tracks that end at their ends along (so nothing is disconnected);
the board so changed is saved as out/planted.kicad_pcb (with --save and no planting, the board with
its clearances and zones so set is saved as out/checked.kicad_pcb). Then KiCad's DRC report is written
(out/kicad-drc.rpt) and its clearance and short violations between copper items are listed in
out/kicad-clearance.txt, one a line:

    kind layer x1 y1 x2 y2 actual item1 item2

kind "clearance" or "short", the layer's name, the two items' positions (a track's start, a pad's
or via's centre) in nanometres as the board's Gerber files have them (y upwards: KiCad's y
negated), the gap KiCad measured in nanometres (0 for a short) and what the two items are
("track", "arc", "via", "pad", "zone" or "other"). Every track, via, pad and zone with its net goes to out/kicad-items.txt ("track layer
net x1 y1 x2 y2", "via * net x y", "pad * net x y", "zone layer net"; "-" for no net). The planted moves are listed in out/planted.txt ("layer net x1 y1 x2 y2 dx dy", the
segment before the move, in the same coordinates). Exit code 2 without pcbnew.
"""
import argparse
import os
import re
import sys
import time

from kicad_common import uniform_clearance

try:
    import pcbnew
except ImportError:
    print("kicad-drc: KiCad's pcbnew module is not installed", file=sys.stderr)
    sys.exit(2)

MIL = 25400  # nanometres


def refill(board):
    filler = pcbnew.ZONE_FILLER(board)
    filler.Fill(board.Zones())


def straight(t):
    s, e = t.GetStart(), t.GetEnd()
    if s.x == e.x and s.y != e.y:
        return "v"
    if s.y == e.y and s.x != e.x:
        return "h"
    return None


def span(t, axis):
    s, e = t.GetStart(), t.GetEnd()
    a, b = (s.y, e.y) if axis == "v" else (s.x, e.x)
    return min(a, b), max(a, b)


def across(t, axis):
    return t.GetStart().x if axis == "v" else t.GetStart().y


def anchored(board, point, layer):
    """A via or pad at the point: such an end cannot be dragged."""
    for v in board.GetTracks():
        if v.GetClass() == "PCB_VIA" and (v.GetPosition().x, v.GetPosition().y) == (point.x, point.y):
            return True
    for fp in board.GetFootprints():
        for pad in fp.Pads():
            if pad.IsOnLayer(layer) and pad.HitTest(point):
                return True
    return False


def plant(board, count, out):
    tracks = [t for t in board.GetTracks() if t.GetClass() == "PCB_TRACK" and straight(t)]
    tracks.sort(key=lambda t: (t.GetLayer(), t.GetStart().x, t.GetStart().y, t.GetEnd().x, t.GetEnd().y))
    done = []
    lines = []
    for t in tracks:
        if len(done) >= count:
            break
        axis = straight(t)
        lo, hi = span(t, axis)
        if hi - lo < 40 * MIL or any(abs(across(t, axis) - across(d, axis)) < 400 * MIL for d in done):
            continue
        best = None
        for u in tracks:
            if u.GetLayer() != t.GetLayer() or u.GetNetCode() == t.GetNetCode() or straight(u) != axis:
                continue
            ulo, uhi = span(u, axis)
            if min(hi, uhi) - max(lo, ulo) < 20 * MIL:
                continue
            d = across(u, axis) - across(t, axis)
            gap = abs(d) - (t.GetWidth() + u.GetWidth()) // 2
            if 10 * MIL < gap < 40 * MIL and (best is None or gap < best[0]):
                best = (gap, d)
        if best is None:
            continue
        s, e = t.GetStart(), t.GetEnd()
        ends = {(s.x, s.y), (e.x, e.y)}
        if anchored(board, s, t.GetLayer()) or anchored(board, e, t.GetLayer()):
            continue
        shift = (best[0] - 3 * MIL) * (1 if best[1] > 0 else -1)
        dx, dy = (shift, 0) if axis == "v" else (0, shift)
        for o in board.GetTracks():
            if o.m_Uuid.AsString() == t.m_Uuid.AsString() or o.GetClass() != "PCB_TRACK" or o.GetLayer() != t.GetLayer() or o.GetNetCode() != t.GetNetCode():
                continue
            for get, put in ((o.GetStart, o.SetStart), (o.GetEnd, o.SetEnd)):
                p = get()
                if (p.x, p.y) in ends:
                    put(pcbnew.wxPoint(p.x + dx, p.y + dy))
        lines.append("%s %s %d %d %d %d %d %d" % (t.GetLayerName(), t.GetNetname(), s.x, -s.y, e.x, -e.y, dx, -dy))
        t.SetStart(pcbnew.wxPoint(s.x + dx, s.y + dy))
        t.SetEnd(pcbnew.wxPoint(e.x + dx, e.y + dy))
        done.append(t)
    with open(os.path.join(out, "planted.txt"), "w") as f:
        f.write("".join(l + "\n" for l in lines))
    return len(done)


# A via's layers are a span ("on F.Cu - B.Cu"): its violation lies on the other item's layer.
ITEM = re.compile(r"^\s*@\(([-\d.]+) mm, ([-\d.]+) mm\): (.*) on (\S+?)( - \S+)?(,|$)")
HEAD = re.compile(r"^\[(\w+)\]:")
ACTUAL = re.compile(r"actual ([-\d.]+) mm")


def item_kind(description):
    """What a report line's item is, by the words KiCad starts its description with."""
    for start, kind in (("Track (arc)", "arc"), ("Track", "track"), ("Via", "via"), ("Pad", "pad"),
                        ("Zone", "zone")):
        if description.startswith(start):
            return kind
    return "other"


def copper_violations(report, copper):
    """The clearance and short violations between two items of one copper layer."""
    out = []
    kind, items, actual = None, [], 0

    def flush():
        layers = [i[2] for i in items if i[3] != "via"] or [i[2] for i in items]
        if kind in ("clearance", "shorting_items") and len(items) == 2 and layers[0] in copper:
            layer = layers[0]
            (x1, y1, _, what1), (x2, y2, _, what2) = items
            out.append("%s %s %d %d %d %d %d %s %s" % ("short" if kind == "shorting_items" else "clearance", layer,
                                                       x1, -y1, x2, -y2, actual, what1, what2))

    for line in open(report, encoding="utf-8", errors="replace"):
        h = HEAD.match(line)
        if h:
            flush()
            kind, items = h.group(1), []
            a = ACTUAL.search(line)
            actual = round(float(a.group(1)) * 1e6) if a else 0
            continue
        m = ITEM.match(line)
        if m and kind:
            items.append((round(float(m.group(1)) * 1e6), round(float(m.group(2)) * 1e6), m.group(4),
                          item_kind(m.group(3))))
    flush()
    return out


def copper_items(board, copper):
    """Every track, via and pad of the copper layers with its net, in Gerber coordinates."""
    out = []
    for t in board.GetTracks():
        net = t.GetNetname() or "-"
        if t.GetClass() == "PCB_VIA":
            p = t.GetPosition()
            out.append("via * %s %d %d" % (net, p.x, -p.y))
        elif t.GetLayerName() in copper:
            s, e = t.GetStart(), t.GetEnd()
            out.append("track %s %s %d %d %d %d" % (t.GetLayerName(), net, s.x, -s.y, e.x, -e.y))
    for fp in board.GetFootprints():
        for pad in fp.Pads():
            p = pad.GetPosition()
            out.append("pad * %s %d %d" % (pad.GetNetname() or "-", p.x, -p.y))
    for zone in board.Zones():
        out.append("zone %s %s" % (board.GetLayerName(zone.GetLayer()), zone.GetNetname() or "-"))
    return out


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("board")
    ap.add_argument("out")
    ap.add_argument("--clearance-mil", type=float, default=6.0)
    ap.add_argument("--plant", type=int, default=0)
    ap.add_argument("--timing", action="store_true",
                    help="print the seconds of the DRC itself (the report's writing) as drc-seconds S")
    ap.add_argument("--save", action="store_true")
    args = ap.parse_args()
    os.makedirs(args.out, exist_ok=True)
    board = pcbnew.LoadBoard(args.board)
    uniform_clearance(board, int(round(args.clearance_mil * MIL)))
    if args.plant:
        plant(board, args.plant, args.out)
    refill(board)
    if args.plant:
        board.Save(os.path.join(args.out, "planted.kicad_pcb"))
    elif args.save:
        board.Save(os.path.join(args.out, "checked.kicad_pcb"))
    report = os.path.join(args.out, "kicad-drc.rpt")
    started = time.monotonic()
    pcbnew.WriteDRCReport(board, report, pcbnew.EDA_UNITS_MILLIMETRES, True)
    if args.timing:
        print("drc-seconds %.3f" % (time.monotonic() - started))
    copper = {board.GetLayerName(l) for l in board.GetEnabledLayers().CuStack()}
    with open(os.path.join(args.out, "kicad-clearance.txt"), "w") as f:
        f.write("".join(l + "\n" for l in sorted(copper_violations(report, copper))))
    with open(os.path.join(args.out, "kicad-items.txt"), "w") as f:
        f.write("".join(l + "\n" for l in copper_items(board, copper)))
    print(report)


if __name__ == "__main__":
    main()
