#!/usr/bin/python3
"""Plots a board's layers as KiCad's DXF plotter writes them, for the DXF import tests.

    /usr/bin/python3 tools/kicad-dxf.py [--gerber] board.kicad_pcb out-folder

Uses KiCad's own Python module (Debian's kicad package); writes <board>-<layer>.dxf for the
copper, silk screen, mask and outline layers, and with --gerber the same layers as KiCad's Gerber
plots <board>-<layer>.gbr beside them. Exit code 2 without pcbnew.
"""
import os
import sys

try:
    import pcbnew
except ImportError:
    print("kicad-dxf: KiCad's pcbnew module is not installed", file=sys.stderr)
    sys.exit(2)

LAYERS = [("F_Cu", pcbnew.F_Cu), ("B_Cu", pcbnew.B_Cu), ("F_SilkS", pcbnew.F_SilkS),
          ("F_Mask", pcbnew.F_Mask), ("Edge_Cuts", pcbnew.Edge_Cuts)]


def main():
    args = sys.argv[1:]
    gerber = bool(args) and args[0] == "--gerber"
    if gerber:
        args = args[1:]
    if len(args) != 2:
        print(__doc__, file=sys.stderr)
        return 1
    board = pcbnew.LoadBoard(args[0])
    out = os.path.abspath(args[1])
    os.makedirs(out, exist_ok=True)
    plotter = pcbnew.PLOT_CONTROLLER(board)
    options = plotter.GetPlotOptions()
    options.SetOutputDirectory(out)
    options.SetPlotFrameRef(False)
    for name, layer in LAYERS:
        plotter.SetLayer(layer)
        plotter.OpenPlotfile(name, pcbnew.PLOT_FORMAT_DXF, name)
        plotter.PlotLayer()
        if gerber:
            plotter.OpenPlotfile(name, pcbnew.PLOT_FORMAT_GERBER, name)
            plotter.PlotLayer()
    plotter.ClosePlot()
    return 0


if __name__ == "__main__":
    sys.exit(main())
