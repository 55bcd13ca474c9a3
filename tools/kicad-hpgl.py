#!/usr/bin/python3
"""Plots one layer of a KiCad board twice, as KiCad 6 plots it, for the HP-GL reader's tests:

    /usr/bin/python3 tools/kicad-hpgl.py board.kicad_pcb out-folder LAYER [--pen MILS]

Uses KiCad's own Python module (Debian's kicad package): the layer as an HP-GL plot (pen 1, the
pen diameter KiCad's plot dialog offers, 15 mils, unless --pen gives another) and as a Gerber file,
both without the frame. Prints the two files' paths, HP-GL first, then the height of the board's
sheet in millimetres: KiCad plots HP-GL on the sheet with y up from its lower edge, so a point of
the Gerber file at (x, y) lies at (x, y + height) in the plot. Exit code 2 without pcbnew, 3 when
the layer is not one of the board's, 4 when the sheet is not one this tool knows.
"""
import argparse
import re
import sys

try:
    import pcbnew
except ImportError:
    print("kicad-hpgl: KiCad's pcbnew module is not installed", file=sys.stderr)
    sys.exit(2)


# KiCad's sheets, width and height in millimetres, landscape.
SHEETS = {
    "A5": (210, 148), "A4": (297, 210), "A3": (420, 297), "A2": (594, 420), "A1": (841, 594),
    "A0": (1189, 841), "A": (279.4, 215.9), "B": (431.8, 279.4), "C": (558.8, 431.8),
    "D": (863.6, 558.8), "E": (1117.6, 863.6), "USLetter": (279.4, 215.9),
    "USLegal": (355.6, 215.9), "USLedger": (431.8, 279.4),
}


def sheet_height(path):
    """The height of the board's sheet, from its paper line; None when unknown."""
    with open(path, encoding="utf-8", errors="replace") as f:
        # "(paper "A4")" since KiCad 6, "(page A4)" before.
        m = re.search(r'\((?:paper|page)\s+"?([^")\s]+)"?([^)]*)\)', f.read())
    if not m:
        return None
    rest = m.group(2).split()
    if m.group(1) == "User":
        return float(rest[1]) if len(rest) > 1 else None
    size = SHEETS.get(m.group(1))
    if size is None:
        return None
    return size[0] if "portrait" in rest else size[1]


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("board")
    ap.add_argument("out")
    ap.add_argument("layer")
    ap.add_argument("--pen", type=float, default=15.0)
    args = ap.parse_args()
    board = pcbnew.LoadBoard(args.board)
    layer = board.GetLayerID(args.layer)
    if layer < 0 or not board.IsLayerEnabled(layer):
        print("kicad-hpgl: %s has no layer %s" % (args.board, args.layer), file=sys.stderr)
        sys.exit(3)
    pc = pcbnew.PLOT_CONTROLLER(board)
    po = pc.GetPlotOptions()
    po.SetOutputDirectory(args.out)
    po.SetPlotFrameRef(False)
    po.SetUseAuxOrigin(False)
    po.SetHPGLPenDiameter(args.pen)
    stem = args.layer.replace(".", "_")
    for kind in (pcbnew.PLOT_FORMAT_HPGL, pcbnew.PLOT_FORMAT_GERBER):
        pc.SetLayer(layer)
        pc.OpenPlotfile(stem, kind, args.layer)
        if not pc.PlotLayer():
            print("kicad-hpgl: layer %s was not plotted" % args.layer, file=sys.stderr)
            sys.exit(3)
        print(pc.GetPlotFileName())
    pc.ClosePlot()
    height = sheet_height(args.board)
    if height is None:
        print("kicad-hpgl: %s has a sheet this tool does not know" % args.board, file=sys.stderr)
        sys.exit(4)
    print("%g" % height)


if __name__ == "__main__":
    main()
