#!/usr/bin/python3
"""Makes a board with blind and buried vias out of a four-layer KiCad board, for the IPC-D-356
tests: of the board's through vias with a net, in board order, every third from the first becomes
a buried via (In1.Cu to In2.Cu), every third from the second a blind via from the top
(F.Cu to In1.Cu), every third from the third a blind via from the bottom (In2.Cu to B.Cu), up to
`count` of each kind.

    /usr/bin/python3 tools/kicad-buried-vias.py board.kicad_pcb count out.kicad_pcb out.spans

out.spans lists the changed vias, one a line: x and y in nanometres (y upwards, from the page
origin, as the board's GenCAD file places them) and the copper layers of the span counted from
the top (1 to 4), blanks between. Exit code 2 without pcbnew; 1 for a board without four copper
layers.
"""
import sys

try:
    import pcbnew
except ImportError:
    print("kicad-buried-vias: KiCad's pcbnew module is not installed", file=sys.stderr)
    sys.exit(2)


def main():
    if len(sys.argv) != 5:
        print(__doc__, file=sys.stderr)
        return 1
    board = pcbnew.LoadBoard(sys.argv[1])
    if board.GetCopperLayerCount() != 4:
        print("kicad-buried-vias: the board has not four copper layers", file=sys.stderr)
        return 1
    count = int(sys.argv[2])
    spans = [(pcbnew.In1_Cu, pcbnew.In2_Cu, 2, 3), (pcbnew.F_Cu, pcbnew.In1_Cu, 1, 2),
             (pcbnew.In2_Cu, pcbnew.B_Cu, 3, 4)]
    vias = [t for t in board.GetTracks()
            if t.GetClass() == "PCB_VIA" and t.GetNetCode() > 0 and t.GetViaType() == pcbnew.VIATYPE_THROUGH]
    rows = []
    for i, via in enumerate(vias[:3 * count]):
        top, bottom, first, last = spans[i % 3]
        via.SetViaType(pcbnew.VIATYPE_BLIND_BURIED)
        via.SetLayerPair(top, bottom)
        p = via.GetPosition()
        rows.append("%d %d %d %d\n" % (p.x, -p.y, first, last))
    board.Save(sys.argv[3])
    with open(sys.argv[4], "w") as out:
        out.writelines(rows)
    return 0


if __name__ == "__main__":
    sys.exit(main())
