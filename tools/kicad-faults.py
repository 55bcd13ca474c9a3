#!/usr/bin/python3
"""Makes a faulty copy of a KiCad board and lists what KiCad's own DRC finds on it, for the peer
comparison of our DRC on real boards.

    /usr/bin/python3 tools/kicad-faults.py board.kicad_pcb out-folder [--narrow N] [--thin-ring N]
                                           [--clearance-mil C]

One set of rules for the whole board, so that both checkers measure against the same numbers:
every clearance C mil, 6 by default (net classes, board minimum, zones, pads' and footprints' own overrides),
the minimum track width 0.25 mm and the minimum via annular ring 0.05 mm, each lowered to the
board's own narrowest track and via ring where the board goes below them, so that the board as
drawn keeps to them. The faults planted: --narrow N tracks of at least 2 mm length narrowed to
0.05 mm below the width rule (far from one another); --thin-ring N vias with their drill widened
to a ring of half the ring rule. Nothing else of the board changes; the
zones are filled again. The copy is saved as out/faulty.kicad_pcb, KiCad's DRC report of it as
out/kicad-drc.rpt, and its width and annular-ring violations are listed in out/kicad-faults.txt,
one a line:

    width layer x y value      (the narrowed track's midpoint)
    ring * x y value           (the via's centre)

x and y in nanometres as the board's Gerber files have them (y upwards: KiCad's y negated), the
value (KiCad's measured width or ring) in nanometres. The planted faults themselves are listed the
same way in out/planted.txt, and the board's copper layers, top to bottom, in out/copper.txt (one
name a line, as the Gerber files of tools/kicad-job.py name them). Exit code 2 without pcbnew.
"""
import argparse
import os
import re
import sys

from kicad_common import uniform_clearance

try:
    import pcbnew
except ImportError:
    print("kicad-faults: KiCad's pcbnew module is not installed", file=sys.stderr)
    sys.exit(2)

MIL = 25400  # nanometres
MM = 1000000


def uniform_rules(board, clearance):
    """The rules, and the narrowed track width and thinned ring that break them."""
    uniform_clearance(board, clearance)
    ds = board.GetDesignSettings()
    tracks = [t for t in board.GetTracks() if t.GetClass() == "PCB_TRACK"]
    vias = [v for v in board.GetTracks() if v.GetClass() == "PCB_VIA"]
    width = min([250000] + [t.GetWidth() for t in tracks])
    ring = min([50000] + [(v.GetWidth() - v.GetDrillValue()) // 2 for v in vias])
    ds.m_TrackMinWidth = width
    ds.m_ViasMinAnnularWidth = ring
    return width, width - 50000, ring // 2


def far(p, taken):
    return all(abs(p.x - q.x) + abs(p.y - q.y) > 5 * MM for q in taken)


def narrow(board, count, rule, narrowed):
    out, taken = [], []
    tracks = [t for t in board.GetTracks() if t.GetClass() == "PCB_TRACK" and t.GetLength() >= 2 * MM]
    tracks.sort(key=lambda t: (t.GetLayer(), t.GetStart().x, t.GetStart().y, t.GetEnd().x, t.GetEnd().y))
    for t in tracks:
        if len(out) >= count:
            break
        mid = pcbnew.wxPoint((t.GetStart().x + t.GetEnd().x) // 2, (t.GetStart().y + t.GetEnd().y) // 2)
        if t.GetWidth() <= rule or not far(mid, taken):
            continue
        t.SetWidth(narrowed)
        taken.append(mid)
        out.append("width %s %d %d %d" % (t.GetLayerName(), mid.x, -mid.y, narrowed))
    return out


def thin_rings(board, count, thin):
    out, taken = [], []
    vias = [v for v in board.GetTracks() if v.GetClass() == "PCB_VIA"]
    vias.sort(key=lambda v: (v.GetPosition().x, v.GetPosition().y))
    for v in vias:
        if len(out) >= count:
            break
        p = v.GetPosition()
        if not far(p, taken):
            continue
        v.SetDrill(v.GetWidth() - 2 * thin)
        taken.append(p)
        out.append("ring * %d %d %d" % (p.x, -p.y, thin))
    return out


ITEM = re.compile(r"^\s*@\(([-\d.]+) mm, ([-\d.]+) mm\): (.*?)(?: on (\S+?))?(,|$)")
HEAD = re.compile(r"^\[(\w+)\]: .*?(?:actual ([\d.]+) mm)?\)?$")


def size_violations(report):
    """KiCad's track width and annular ring violations: kind, layer, place and measured value."""
    out = []
    kind, actual = None, None
    for line in open(report, encoding="utf-8", errors="replace"):
        h = HEAD.match(line.rstrip("\n"))
        if h:
            kind, actual = h.group(1), h.group(2)
            continue
        m = ITEM.match(line)
        if m and kind in ("track_width", "annular_width") and actual is not None:
            x, y = round(float(m.group(1)) * MM), round(float(m.group(2)) * MM)
            value = round(float(actual) * MM)
            if kind == "track_width":
                out.append("width %s %d %d %d" % (m.group(4), x, -y, value))
            else:
                out.append("ring * %d %d %d" % (x, -y, value))
            kind = None
    return out


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("board")
    ap.add_argument("out")
    ap.add_argument("--narrow", type=int, default=0)
    ap.add_argument("--thin-ring", type=int, default=0)
    ap.add_argument("--clearance-mil", type=float, default=6.0)
    args = ap.parse_args()
    os.makedirs(args.out, exist_ok=True)
    board = pcbnew.LoadBoard(args.board)
    rule, narrowed, thin = uniform_rules(board, int(round(args.clearance_mil * MIL)))
    planted = narrow(board, args.narrow, rule, narrowed) + thin_rings(board, args.thin_ring, thin)
    pcbnew.ZONE_FILLER(board).Fill(board.Zones())
    board.Save(os.path.join(args.out, "faulty.kicad_pcb"))
    report = os.path.join(args.out, "kicad-drc.rpt")
    pcbnew.WriteDRCReport(board, report, pcbnew.EDA_UNITS_MILLIMETRES, True)
    with open(os.path.join(args.out, "planted.txt"), "w") as f:
        f.write("".join(l + "\n" for l in planted))
    with open(os.path.join(args.out, "copper.txt"), "w") as f:
        f.write("".join(board.GetLayerName(l) + "\n" for l in board.GetEnabledLayers().CuStack()))
    with open(os.path.join(args.out, "kicad-faults.txt"), "w") as f:
        f.write("".join(l + "\n" for l in size_violations(report)))


if __name__ == "__main__":
    main()
