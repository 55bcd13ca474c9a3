#!/usr/bin/python3
"""Writes a board's drill files twice, as KiCad's drill writers write them, for the NC tests.

    /usr/bin/python3 tools/kicad-drill.py board.kicad_pcb out-folder

Uses KiCad's own Python module (Debian's kicad package): the plated and non-plated holes as
Excellon (metric, decimal) and again as Gerber X2 (<board>-PTH.drl beside <board>-PTH-drl.gbr).
Exit code 2 without pcbnew.
"""
import os
import sys

try:
    import pcbnew
except ImportError:
    print("kicad-drill: KiCad's pcbnew module is not installed", file=sys.stderr)
    sys.exit(2)


def main():
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        return 1
    board = pcbnew.LoadBoard(sys.argv[1])
    out = sys.argv[2]
    os.makedirs(out, exist_ok=True)
    excellon = pcbnew.EXCELLON_WRITER(board)
    excellon.SetOptions(False, False, pcbnew.wxPoint(0, 0), False)
    excellon.SetFormat(True, pcbnew.EXCELLON_WRITER.DECIMAL_FORMAT, 3, 3)
    excellon.CreateDrillandMapFilesSet(out, True, False)
    gerber = pcbnew.GERBER_WRITER(board)
    gerber.SetOptions(pcbnew.wxPoint(0, 0))
    gerber.SetFormat(6)
    gerber.CreateDrillandMapFilesSet(out, True, False)
    return 0


if __name__ == "__main__":
    sys.exit(main())
