#!/usr/bin/python3
"""Writes a board's IPC-D-356 netlist as KiCad writes it, and the test points pcbnew reports, for
the IPC-D-356 tests.

    /usr/bin/python3 tools/kicad-ipc356.py board.kicad_pcb out.d356 out.points

out.points holds one line per via and per pad with a net: pcbnew's net name, a tab, x, a tab and y
of the via or pad anchor in tenths of a mil from the auxiliary origin with y upwards, rounded as
KiCad rounds them. Exit code 2 without pcbnew.
"""
import sys

try:
    import pcbnew
except ImportError:
    print("kicad-ipc356: KiCad's pcbnew module is not installed", file=sys.stderr)
    sys.exit(2)


def tenths(nm):
    # KiCad converts nanometres to tenths of a mil with rounding half away from zero.
    value = nm / 2540.0
    return int(value + 0.5) if value >= 0 else -int(-value + 0.5)


def main():
    if len(sys.argv) != 4:
        print(__doc__, file=sys.stderr)
        return 1
    board = pcbnew.LoadBoard(sys.argv[1])
    pcbnew.IPC356D_WRITER(board).Write(sys.argv[2])
    origin = board.GetDesignSettings().GetAuxOrigin()
    rows = []
    for via in board.GetTracks():
        if via.GetClass() == "PCB_VIA" and via.GetNetCode() > 0:
            p = via.GetPosition()
            rows.append((via.GetNetname(), tenths(p.x - origin.x), tenths(origin.y - p.y)))
    for pad in board.GetPads():
        if pad.GetNetCode() > 0:
            p = pad.GetPosition()
            rows.append((pad.GetNetname(), tenths(p.x - origin.x), tenths(origin.y - p.y)))
    with open(sys.argv[3], "w") as out:
        for name, x, y in rows:
            out.write("%s\t%d\t%d\n" % (name, x, y))
    return 0


if __name__ == "__main__":
    sys.exit(main())
