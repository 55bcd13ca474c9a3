#!/usr/bin/python3
"""Plots a board's layers as KiCad's DXF plotter writes them, for the DXF import tests.

    /usr/bin/python3 tools/kicad-dxf.py board.kicad_pcb out-folder

Uses KiCad's own Python module (Debian's kicad package); writes <board>-<layer>.dxf for the
copper, silk screen, mask and outline layers. Exit code 2 without pcbnew.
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
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        return 1
    board = pcbnew.LoadBoard(sys.argv[1])
    out = sys.argv[2]
    os.makedirs(out, exist_ok=True)
    plotter = pcbnew.PLOT_CONTROLLER(board)
    options = plotter.GetPlotOptions()
    options.SetOutputDirectory(out)
    options.SetPlotFrameRef(False)
    for name, layer in LAYERS:
        plotter.SetLayer(layer)
        plotter.OpenPlotfile(name, pcbnew.PLOT_FORMAT_DXF, name)
        plotter.PlotLayer()
    plotter.ClosePlot()
    return 0


if __name__ == "__main__":
    sys.exit(main())
