#!/usr/bin/python3
"""Writes a KiCad board as a Voltrace V4.0 ASCII file in millimetres, and what pcbnew reports of
it, for the Voltrace import's tests.

    /usr/bin/python3 tools/kicad-voltrace.py board.kicad_pcb out.asc out.txt

No program at hand writes this format, so the file is made here from pcbnew's data, record by
record as the import reads them:

  *PCB*      MAXIMUMLAYER (the copper count), the view (SCALE, ORIGIN, WINDOWCENTER at the board's
             centre), a 65-token TRKCOL, REFNAMESIZE
  *TEXT*     every board text on copper or silk screen: position, angle, layer, height, stroke
             width, mirror word and justification, then the text (its line breaks made blanks)
  *LINES*    the board outline, one open piece per Edge.Cuts segment
  *VIA*      one via definition per via size (diameter and drill), round on every layer class
  *PART*     every footprint: reference, footprint name, position, rotation, side
  *ROUTE*    every net's tracks under a *SIGNAL* line: ends, layer, width
  *MISC*     the LAYER DATA block: the copper layers by KiCad's names, each outer one with its
             associated silk screen, paste and solder mask, and those layers themselves

Coordinates are millimetres with six decimals, so that they are exact in the import's unit (2 nm);
y is KiCad's negated (Voltrace's y grows upwards). The import reads the PCB, TEXT, VIA and MISC
layer data; LINES, PART and ROUTE are there so that the file is a whole board.

out.txt lists what pcbnew reports, one record a line, lengths in nanometres with y upwards:

    layer number name                  the Voltrace layer number of a KiCad layer and its name
    via name count diameter drill      a via definition and how many vias use it
    text layer x y height text         a board text (layer as in the file)

Exit code 2 without pcbnew.
"""
import sys

try:
    import pcbnew
except ImportError:
    print("kicad-voltrace: KiCad's pcbnew module is not installed", file=sys.stderr)
    sys.exit(2)

SILK_TOP, PASTE_TOP, MASK_TOP = 26, 23, 21
SILK_BOTTOM, PASTE_BOTTOM, MASK_BOTTOM = 29, 22, 28
HJUST = {-1: "LEFT", 0: "CENTER", 1: "RIGHT"}
VJUST = {-1: "UP", 0: "CENTER", 1: "DOWN"}


def mm(nm):
    return "%.6f" % (nm / 1e6)


def point(p):
    return "%s %s" % (mm(p.x), mm(-p.y))


def layer_numbers(board):
    """KiCad layer id -> (Voltrace number, name)."""
    count = board.GetCopperLayerCount()
    numbers = {}
    for i, lid in enumerate(board.GetEnabledLayers().CuStack()):
        numbers[lid] = (i + 1 if lid != pcbnew.B_Cu else count, board.GetLayerName(lid))
    for lid, n in ((pcbnew.F_SilkS, SILK_TOP), (pcbnew.F_Paste, PASTE_TOP), (pcbnew.F_Mask, MASK_TOP),
                   (pcbnew.B_SilkS, SILK_BOTTOM), (pcbnew.B_Paste, PASTE_BOTTOM), (pcbnew.B_Mask, MASK_BOTTOM)):
        numbers[lid] = (n, board.GetLayerName(lid))
    return numbers


def general(board, out):
    centre = board.GetBoardEdgesBoundingBox().Centre()
    out += ["*PCB*        GENERAL PARAMETERS OF THE PCB DESIGN", "",
            "UNITS        1",
            "MAXIMUMLAYER %d" % board.GetCopperLayerCount(),
            "HATCHANG     0", "HATCHGRID    0.635", "THERLINEWID  0.254", "TEARDROP     0",
            "SCALE        1.0", "ORIGIN       0 0",
            "WINDOWCENTER %s" % point(centre),
            "TRKCOL       " + " ".join(["7", "6"] + ["0"] * 62),
            "REFNAMESIZE  1.27 0.15", ""]


def texts(board, numbers, out, facts):
    out += ["*TEXT*       FREE TEXT", ""]
    for d in board.GetDrawings():
        if d.GetClass() != "PTEXT" or d.GetLayer() not in numbers:
            continue
        n = numbers[d.GetLayer()][0]
        text = " ".join(d.GetText().split())
        if not text:
            continue
        p = d.GetPosition()
        out.append("%s %.1f %d %s %s %s %s %s" % (point(p), d.GetTextAngleDegrees(), n, mm(d.GetTextHeight()),
                                                  mm(d.GetTextThickness()), "M" if d.IsMirrored() else "N",
                                                  HJUST[d.GetHorizJustify()], VJUST[d.GetVertJustify()]))
        out.append(text)
        facts.append("text %d %d %d %d %s" % (n, p.x, -p.y, d.GetTextHeight(), text))
    out.append("")


def outline(board, out):
    out += ["*LINES*      LINES ITEMS", ""]
    k = 0
    for d in board.GetDrawings():
        if d.GetLayer() != pcbnew.Edge_Cuts or d.GetClass() != "PCB_SHAPE":
            continue
        k += 1
        out += ["BOARD%d BOARD 0 0 0 1 0" % k, "OPEN 2 %s 0 -1" % mm(d.GetWidth()),
                point(d.GetStart()), point(d.GetEnd())]
    out.append("")


def vias(board, out, facts):
    sizes = {}
    for t in board.GetTracks():
        if t.GetClass() == "PCB_VIA":
            key = (t.GetWidth(), t.GetDrillValue())
            sizes[key] = sizes.get(key, 0) + 1
    out += ["*VIA*        THROUGH VIAS", ""]
    for (width, drill), count in sorted(sizes.items()):
        name = "V%d_%d" % (width // 1000, drill // 1000)
        out += ["%s %s 3" % (name, mm(drill))] + ["%d %s R" % (c, mm(width)) for c in (-2, -1, 0)]
        facts.append("via %s %d %d %d" % (name, count, width, drill))
    out.append("")


def parts(board, out):
    out += ["*PART*       ITEMS", ""]
    for fp in board.GetFootprints():
        out.append("%s %s %s %.1f U %s" % (fp.GetReference(), fp.GetFPID().GetLibItemName(), point(fp.GetPosition()),
                                           fp.GetOrientationDegrees(), "M" if fp.IsFlipped() else "N"))
    out.append("")


def routes(board, numbers, out):
    out += ["*ROUTE*", ""]
    by_net = {}
    for t in board.GetTracks():
        if t.GetClass() == "PCB_TRACK" and t.GetLayer() in numbers:
            by_net.setdefault(t.GetNetname() or "NONET", []).append(t)
    for name in sorted(by_net):
        out.append("*SIGNAL* %s 0 0" % name.replace(" ", "_"))
        for t in by_net[name]:
            n = numbers[t.GetLayer()][0]
            out += ["%s %d %s 0" % (point(t.GetStart()), n, mm(t.GetWidth())),
                    "%s %d %s 0" % (point(t.GetEnd()), n, mm(t.GetWidth()))]
    out.append("")


def layer_data(board, numbers, out, facts):
    count = board.GetCopperLayerCount()
    assoc = {1: (numbers[pcbnew.F_SilkS][1], numbers[pcbnew.F_Paste][1], numbers[pcbnew.F_Mask][1]),
             count: (numbers[pcbnew.B_SilkS][1], numbers[pcbnew.B_Paste][1], numbers[pcbnew.B_Mask][1])}
    kinds = {SILK_TOP: "SILK_SCREEN", SILK_BOTTOM: "SILK_SCREEN", PASTE_TOP: "PASTE_MASK",
             PASTE_BOTTOM: "PASTE_MASK", MASK_TOP: "SOLDER_MASK", MASK_BOTTOM: "SOLDER_MASK"}
    out += ["*MISC*      MISCELLANEOUS PARAMETERS", "", "LAYER DATA", "{"]
    for n, name in sorted(numbers.values()):
        out += ["LAYER %d" % n, "{", "LAYER_NAME %s" % name, "LAYER_TYPE %s" % kinds.get(n, "ROUTING"),
                "PLANE NONE"]
        if n in assoc:
            silk, paste, mask = assoc[n]
            out += ["ASSOCIATED_SILK_SCREEN %s" % silk, "ASSOCIATED_PASTE_MASK %s" % paste,
                    "ASSOCIATED_SOLDER_MASK %s" % mask]
        out.append("}")
        facts.append("layer %d %s" % (n, name))
    out += ["}", ""]


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__.split("\n\n")[1])
    board = pcbnew.LoadBoard(sys.argv[1])
    numbers = layer_numbers(board)
    name = board.GetFileName().split("/")[-1]
    out = ["!BREVIK-VOLTRACE-V4.0-METRIC! DESIGN DATABASE ASCII FILE 2.0",
           "*REMARK* %s, written by tools/kicad-voltrace.py from pcbnew's data" % name, ""]
    facts = []
    general(board, out)
    texts(board, numbers, out, facts)
    outline(board, out)
    vias(board, out, facts)
    parts(board, out)
    routes(board, numbers, out)
    layer_data(board, numbers, out, facts)
    out.append("*END*     OF ASCII OUTPUT FILE")
    with open(sys.argv[2], "w", newline="\n") as f:
        f.write("\n".join(out) + "\n")
    with open(sys.argv[3], "w", newline="\n") as f:
        f.write("\n".join(facts) + "\n")


if __name__ == "__main__":
    main()
