#!/usr/bin/python3
"""Plots a board's outline layer (Edge.Cuts) as KiCad's Gerber plotter writes it, for the NC tests.

    /usr/bin/python3 tools/kicad-edge.py board.kicad_pcb out-folder

Uses KiCad's own Python module (Debian's kicad package); writes <board>-Edge_Cuts.gbr.
Exit code 2 without pcbnew.
"""
import os
import sys

try:
    import pcbnew
except ImportError:
    print("kicad-edge: KiCad's pcbnew module is not installed", file=sys.stderr)
    sys.exit(2)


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
    options.SetUseGerberX2format(False)
    plotter.SetLayer(pcbnew.Edge_Cuts)
    plotter.OpenPlotfile("Edge_Cuts", pcbnew.PLOT_FORMAT_GERBER, "Edge cuts")
    plotter.PlotLayer()
    plotter.ClosePlot()
    return 0


if __name__ == "__main__":
    sys.exit(main())
