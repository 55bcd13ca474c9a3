#!/usr/bin/python3
"""Reports a board's smallest track width and copper gap as KiCad sees them, for the peer
comparison of our database quality figures.

    /usr/bin/python3 tools/kicad-dbq.py board.kicad_pcb out-folder [--layer NAME] [--clearance-mil 40]
                                        [--strip-text]

Writes out/kicad-dbq.txt, one figure a line, in nanometres:

    copper NAME              each copper layer, in stack order (its Gerber file is BOARD-NAME.gbr
                             with dots as underscores, as tools/kicad-job.py writes it)
    track_width W LAYER      the least GetWidth of the board's track segments (vias not counted)
    gap G LAYER              the least actual clearance KiCad's DRC reports between copper items
                             of two nets, with every clearance set to the given one so that each
                             gap below it is reported

With --layer only that copper layer's tracks and gaps count. With --strip-text the texts drawn on
copper (the board's own) are moved to a comment layer first and the board so changed is saved as
out/stripped.kicad_pcb: a text's strokes are copper of no net, which the figures here leave out but
a copy of the copper as Gerber keeps. Exit code 2 without pcbnew.
"""
import argparse
import os
import re
import sys

try:
    import pcbnew
except ImportError:
    print("kicad-dbq: KiCad's pcbnew module is not installed", file=sys.stderr)
    sys.exit(2)

MIL = 25400  # nanometres
HEAD = re.compile(r"^\[(\w+)\]: .*actual ([-\d.]+) mm")
ITEM = re.compile(r"^\s*@\(([-\d.]+) mm, ([-\d.]+) mm\): .* on (\S+?)(,|$)")


def uniform_clearance(board, clearance):
    classes = board.GetNetClasses()
    classes.GetDefaultPtr().SetClearance(clearance)
    for _, nc in classes.NetClasses().items():
        nc.SetClearance(clearance)
    board.GetDesignSettings().m_MinClearance = clearance
    for fp in board.GetFootprints():
        fp.SetLocalClearance(0)
        for pad in fp.Pads():
            pad.SetLocalClearance(0)
    board.SynchronizeNetsAndNetClasses()


def least_gap(report, layers):
    """The least actual clearance of the report's clearance violations on the layers."""
    best = None
    actual, kind = None, None
    for line in open(report, encoding="utf-8", errors="replace"):
        if line.startswith("["):
            h = HEAD.match(line)
            kind, actual = (h.group(1), round(float(h.group(2)) * 1e6)) if h else (None, None)
            continue
        m = ITEM.match(line)
        if m and kind == "clearance" and actual is not None and m.group(3) in layers:
            if best is None or actual < best[0]:
                best = (actual, m.group(3))
            actual = None
    return best


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("board")
    ap.add_argument("out")
    ap.add_argument("--layer")
    ap.add_argument("--clearance-mil", type=float, default=40.0)
    ap.add_argument("--strip-text", action="store_true")
    args = ap.parse_args()
    os.makedirs(args.out, exist_ok=True)
    board = pcbnew.LoadBoard(args.board)
    if args.strip_text:
        for d in board.GetDrawings():
            if d.GetClass() == "PTEXT" and d.IsOnCopperLayer():
                d.SetLayer(pcbnew.Cmts_User)  # off the copper (removing them upsets the module)
        board.Save(os.path.join(args.out, "stripped.kicad_pcb"))
    copper = {board.GetLayerName(l) for l in board.GetEnabledLayers().CuStack()}
    layers = {args.layer} if args.layer else copper
    lines = ["copper %s" % board.GetLayerName(l) for l in board.GetEnabledLayers().CuStack()]
    widths = [(t.GetWidth(), t.GetLayerName()) for t in board.GetTracks()
              if t.GetClass() == "PCB_TRACK" and t.GetLayerName() in layers]
    if widths:
        lines.append("track_width %d %s" % min(widths))
    uniform_clearance(board, int(round(args.clearance_mil * MIL)))
    report = os.path.join(args.out, "kicad-drc.rpt")
    pcbnew.WriteDRCReport(board, report, pcbnew.EDA_UNITS_MILLIMETRES, True)
    gap = least_gap(report, layers)
    if gap:
        lines.append("gap %d %s" % gap)
    with open(os.path.join(args.out, "kicad-dbq.txt"), "w") as f:
        f.write("".join(l + "\n" for l in lines))
    print("".join(l + "\n" for l in lines), end="")


if __name__ == "__main__":
    main()
