#!/usr/bin/python3
"""Lists a board's components as pcbnew holds them, for the ODB++ import tests.

    /usr/bin/python3 tools/kicad-components.py board.kicad_pcb [--pads]

One line per footprint: reference, x and y in millimetres (y upwards, from the page origin),
rotation in degrees counter-clockwise, and the side (top or bottom). With --pads, one line per pad
instead: reference, pad number and net name ("-" for a pad without net or number). Exit code 2
without pcbnew.
"""
import sys

try:
    import pcbnew
except ImportError:
    print("kicad-components: KiCad's pcbnew module is not installed", file=sys.stderr)
    sys.exit(2)


def main():
    board = pcbnew.LoadBoard(sys.argv[1])
    if "--pads" in sys.argv[2:]:
        for fp in board.GetFootprints():
            for pad in fp.Pads():
                print("%s %s %s" % (fp.GetReference(), pad.GetNumber() or "-", pad.GetNetname() or "-"))
        return
    for fp in board.GetFootprints():
        pos = fp.GetPosition()
        side = "bottom" if fp.IsFlipped() else "top"
        print("%s %.6f %.6f %.6f %s" % (fp.GetReference(), pos.x / 1e6, -pos.y / 1e6,
                                        fp.GetOrientationDegrees(), side))


if __name__ == "__main__":
    main()
