#!/usr/bin/python3
"""Writes a board's components as GenCAD and KiCad's own position file of them, for the centroid
report tests.

    /usr/bin/python3 tools/kicad-place.py board.kicad_pcb out.cad out.pos

KiCad 6 has no GenCAD writer in its Python module, so out.cad is written here the way KiCad's
GenCAD export writes a component: its anchor in inches from the auxiliary origin with y upwards,
LAYER TOP or BOTTOM, a bottom component's shape "MIRRORX FLIP" (its pads' y offsets negated) with
its rotation as KiCad holds it (the position file's), and its value as the device. Each component has a shape of its own holding its pads
(their holes ignored). Only the components the position file lists are written. out.pos is
pcbnew's PLACE_FILE_EXPORTER output (millimetres, auxiliary origin, both sides). Exit code 2
without pcbnew.
"""
import sys

try:
    import pcbnew
except ImportError:
    print("kicad-place: KiCad's pcbnew module is not installed", file=sys.stderr)
    sys.exit(2)

NM_PER_INCH = 25400000.0


def quoted(text):
    return '"' + text.replace('"', "'") + '"'


def normalized(degrees):
    degrees %= 360.0
    return 0.0 if abs(degrees - 360.0) < 1e-9 else degrees


def main():
    if len(sys.argv) != 4:
        print(__doc__, file=sys.stderr)
        return 1
    board = pcbnew.LoadBoard(sys.argv[1])
    origin = board.GetDesignSettings().GetAuxOrigin()
    exporter = pcbnew.PLACE_FILE_EXPORTER(board, True, False, False, True, True, False, True)
    with open(sys.argv[3], "w", encoding="utf-8") as out:
        out.write(exporter.GenPositionData())

    footprints = [f for f in board.GetFootprints() if not f.GetAttributes() & pcbnew.FP_EXCLUDE_FROM_POS_FILES]
    lines = ["$HEADER", "GENCAD 1.4", 'USER "kicad-place"', "DRAWING " + quoted(board.GetFileName()),
             'REVISION "1"', "UNITS INCH", "ORIGIN 0 0", "INTERTRACK 0", "$ENDHEADER",
             "$PADS", "PAD P_PIN ROUND 0", "CIRCLE 0 0 0.01", "$ENDPADS",
             "$PADSTACKS", "PADSTACK PS_PIN 0", "PAD P_PIN TOP 0 0", "$ENDPADSTACKS", "$SHAPES"]
    for n, f in enumerate(footprints):
        lines.append("SHAPE S%d" % n)
        # Pins are named after their pads, a repeated name made unique with its pad's index.
        names = set()
        for k, pad in enumerate(f.Pads()):
            p = pad.GetPos0()
            y = p.y if f.IsFlipped() else -p.y
            name = pad.GetName() or "P%d" % k
            if name in names:
                name = "%s_%d" % (name, k)
            names.add(name)
            lines.append("PIN %s PS_PIN %.6f %.6f TOP 0 0" % (quoted(name), p.x / NM_PER_INCH, y / NM_PER_INCH))
    lines.append("$ENDSHAPES")
    lines.append("$COMPONENTS")
    devices = []
    for n, f in enumerate(footprints):
        p = f.GetPosition()
        bottom = f.IsFlipped()
        rotation = normalized(f.GetOrientationDegrees())
        lines += ["COMPONENT " + quoted(f.GetReference()),
                  "PLACE %.6f %.6f" % ((p.x - origin.x) / NM_PER_INCH, (origin.y - p.y) / NM_PER_INCH),
                  "LAYER " + ("BOTTOM" if bottom else "TOP"),
                  "ROTATION %.4f" % rotation,
                  "SHAPE S%d %s" % (n, "MIRRORX FLIP" if bottom else "0 0")]
        if f.GetValue():
            lines.append("DEVICE " + quoted(f.GetValue()))
            if f.GetValue() not in devices:
                devices.append(f.GetValue())
    lines.append("$ENDCOMPONENTS")
    lines.append("$DEVICES")
    for d in devices:
        lines += ["DEVICE " + quoted(d), "PART " + quoted(d)]
    lines.append("$ENDDEVICES")
    with open(sys.argv[2], "w", encoding="utf-8") as out:
        out.write("\n".join(lines) + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
