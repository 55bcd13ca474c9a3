#!/usr/bin/python3
"""Writes a KiCad board as a Voltrace V4.0 ASCII file in millimetres, and what pcbnew reports of
it, for the Voltrace import's tests.

    /usr/bin/python3 tools/kicad-voltrace.py board.kicad_pcb out.asc out.txt [--teardrops] [--cam]

No program at hand writes this format, so the file is made here from pcbnew's data, record by
record as the import reads them:

  *PCB*      MAXIMUMLAYER (the copper count), the view (SCALE, ORIGIN, WINDOWCENTER at the board's
             centre), a 65-token TRKCOL, REFNAMESIZE
  *TEXT*     every board text on copper or silk screen: position, angle, layer, height, stroke
             width, mirror word and justification, then the text (its line breaks made blanks)
  *LINES*    the board outline, one open piece per Edge.Cuts segment
  *VIA*      one via definition per via size (diameter and drill), round on every layer class
  *POUR*     every zone: its outline (POUROUT, ten tokens: a hatch grid below the hatch width
             makes the copper solid), each filled polygon (HATOUT, a hairline of 2 um so that the
             import's growing by half of it keeps the area) and each of its holes (VOIDOUT)
  *PARTDECAL* one decal per footprint and side: its silk screen segments as open pieces on the
             top silk screen, the pads as terminals in the decal's own frame
             (worked back from the first footprint's pads through the import's placement: x
             negated for the bottom, turned, moved) and one pad stack per pad (round, square,
             finger or oblong finger, with its drill)
  *PARTTYPE* one part type per decal, its pins named after KiCad's pads (a name that cannot be a
             pin name, too long or with a full stop, becomes P and the pad's number)
  *PART*     every footprint: reference, part type, position, rotation (negated with the mirror
             word M for the bottom, so that the import turns it back to KiCad's), and its reference
             designator as a label on the top silk screen of the decal
  *ROUTE*    every net's tracks, arcs and vias under a *SIGNAL* line, each a connection between
             the net's pads nearest its ends: a track's ends, an arc's start, centre (CW or CCW)
             and end, on its layer with its width; a via named at a point on no layer
  *TESTPOINT* a test point on every via of a net and on every pad with KiCad's test point property
  *MISC*     the LAYER DATA block: the copper layers by KiCad's names, each outer one with its
             associated silk screen, paste and solder mask, and those layers themselves; with
             --cam the CAM section of the plot jobs KiCad's layers stand for: one routing document
             per copper layer (plotting that layer), the silk screen (its layer, reference
             designators and the part outlines), solder mask and paste documents of both sides
             (the pads of the outer layer) and an NC drill document

Coordinates are millimetres with six decimals, so that they are exact in the import's unit (2 nm);
y is KiCad's negated (Voltrace's y grows upwards). The import reads the PCB, TEXT, VIA and MISC
layer data, LINES, POUR, PARTDECAL, PARTTYPE, PART, ROUTE and TESTPOINT. A net without pads has
no pin for its connections to name: its tracks are left out (and out of out.txt).

out.txt lists what pcbnew reports, one record a line, lengths in nanometres with y upwards:

    layer number name                  the Voltrace layer number of a KiCad layer and its name
    via name count diameter drill      a via definition and how many vias use it
    text layer x y height text         a board text (layer as in the file)
    track layer x1 y1 x2 y2 width net  a track: its ends, its width and its net (as in the file)
    arc layer sx sy ex ey cx cy width net  an arc track: start, end, centre
    netvia name x y net                a via of a net
    testpoint kind x y side net        a test point as the file gives it
    part ref x y rotation side pins    a footprint: position, orientation, 1 flipped, pad count
    pin ref name x y                   a pad of a footprint as a pin of the file (its name there)
    zone layer net area outlines       a zone's filled copper: area in square nanometres
    camdoc name type pads              with --cam: a CAM document, the type of its layer, and the
                                       pads pcbnew has on its side: every pad with copper on the
                                       outer layer for a mask, the surface pads for a paste, -1 for
                                       the other documents
    tdrop style layer arc vx vy vw fx fy tw cx cy net
                                       with --teardrops: a teardrop asked for where a track or
                                       arc long enough for it ends on a via of its net (line draws
                                       at its start, curve draws at its end): the via, its
                                       diameter, the track's other end, width and arc centre

Exit code 2 without pcbnew.
"""
import math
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
        out += ["BOARD%d BOARD 0 0 1" % k, "OPEN 2 %s 0 -1" % mm(d.GetWidth()),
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


def own_pin_names(fp):
    """The file's pin name of each pad of the footprint that gives its decal, in pad order."""
    names = []
    for i, pad in enumerate(fp.Pads()):
        name = pad.GetName()
        ok = 0 < len(name) <= 8 and "." not in name and " " not in name
        names.append(name if ok else "P%d" % (i + 1))
    return names


DECAL_PINS = {}  # decal key -> [(pin name, x, y in the decal's frame)] of the footprint giving it


def pin_names(fp):
    """The pin name of each pad: that of the decal's pad at the same place (footprints of one decal
    need not list their pads in the same order, and pads without a name are told apart so)."""
    key = decal_key(fp)
    if key not in DECAL_PINS:
        DECAL_PINS[key] = [(n,) + to_decal(fp, p.GetPosition()) for n, p in zip(own_pin_names(fp), fp.Pads())]
    pins = DECAL_PINS[key]
    names = []
    for pad in fp.Pads():
        x, y = to_decal(fp, pad.GetPosition())
        names.append(min(pins, key=lambda e: (e[1] - x) ** 2 + (e[2] - y) ** 2)[0] if pins else "P1")
    return names


def rotation(fp):
    return fp.GetOrientationDegrees() % 360.0


def to_decal(fp, p):
    """A world point (KiCad's) in the decal's frame: moved, turned back, x negated for the bottom."""
    a = math.radians(rotation(fp))
    dx, dy = p.x - fp.GetPosition().x, -(p.y - fp.GetPosition().y)
    u, v = dx * math.cos(a) + dy * math.sin(a), -dx * math.sin(a) + dy * math.cos(a)
    return (-u if fp.IsFlipped() else u, v)


def pad_lines(fp, pad):
    """Three pad lines (top, inner, bottom) of the pad in the decal's frame."""
    sx, sy = pad.GetSize().x, pad.GetSize().y
    drill = min(pad.GetDrillSize().x, pad.GetDrillSize().y) if pad.GetAttribute() != pcbnew.PAD_ATTRIB_SMD else 0
    rel = pad.GetOrientationDegrees() - rotation(fp)
    if fp.IsFlipped():
        rel = -rel
    rel %= 180.0
    shape = pad.GetShape()
    copper = pad.GetAttribute() != pcbnew.PAD_ATTRIB_NPTH or sx > drill
    if not copper:
        body = "0 R"
    elif shape == pcbnew.PAD_SHAPE_CIRCLE or (shape == pcbnew.PAD_SHAPE_OVAL and sx == sy):
        body = "%s R" % mm(sx)
    elif sx == sy and rel % 90.0 == 0:
        body = "%s S" % mm(sx)
    else:
        kind = "OF" if shape == pcbnew.PAD_SHAPE_OVAL else "RF"
        if sx < sy:
            sx, sy, rel = sy, sx, (rel + 90.0) % 180.0
        body = "%s %s %.3f %s 0" % (mm(sy), kind, rel, mm(sx))
    through = drill > 0
    # A surface pad on the other side of its footprint (an edge connector's back fingers) is the
    # decal's bottom pad.
    back = not through and not pad.IsOnLayer(fp.GetLayer())
    top = "-2 %s%s" % ("0 R" if back else body, (" " + mm(drill)) if drill and body.endswith(("R", "S")) else
                       (" " + mm(drill)) if drill else "")
    inner = "-1 %s" % (body if through and copper else "0 R")
    bottom = "0 %s" % (body if (through and copper) or back else "0 R")
    return [top, inner, bottom]


def silk_lines(fp):
    """The footprint's silk screen segments as open pieces on the top silk screen of the decal."""
    out = []
    for g in fp.GraphicalItems():
        if g.GetClass() != "MGRAPHIC" or g.GetShape() != pcbnew.SHAPE_T_SEGMENT:
            continue
        if g.GetLayer() not in (pcbnew.F_SilkS, pcbnew.B_SilkS):
            continue
        a, b = to_decal(fp, g.GetStart()), to_decal(fp, g.GetEnd())
        out += ["OPEN 2 %s %d -1" % (mm(g.GetWidth()), SILK_TOP), "%s %s" % (mm(a[0]), mm(a[1])),
                "%s %s" % (mm(b[0]), mm(b[1]))]
    return out


def refdes_label(fp):
    """The reference designator as the part's label, in the decal's frame."""
    ref = fp.Reference()
    x, y = to_decal(fp, ref.GetPosition())
    angle = ref.GetTextAngleDegrees() - rotation(fp)
    if fp.IsFlipped():
        angle = -angle
    return ["VALUE %s %s %.3f %d %s %s N CENTER CENTER" % (mm(x), mm(y), angle % 360.0, SILK_TOP,
                                                          mm(ref.GetTextHeight()), mm(ref.GetTextThickness())),
            "Ref.Des."]


def decal_key(fp):
    return (str(fp.GetFPID().GetLibItemName()), fp.IsFlipped())


def decals(board, out):
    """One decal and part type per footprint and side; the first footprint gives the geometry."""
    first = {}
    for fp in board.GetFootprints():
        first.setdefault(decal_key(fp), fp)
    for fp in first.values():
        pin_names(fp)  # the footprint that gives the decal gives its pins' names
    names = {}
    out += ["*PARTDECAL*  ITEMS", ""]
    for k, (key, fp) in enumerate(sorted(first.items())):
        name = "%s%s" % (key[0].replace(" ", "_"), "_B" if key[1] else "")
        names[key] = name
        pads = list(fp.Pads())
        lines = silk_lines(fp)
        out.append("%s M 0 0 %d %d %d 0 0" % (name, len(lines) // 3, len(pads), len(pads)))
        out += lines
        for pad in pads:
            x, y = to_decal(fp, pad.GetPosition())
            out.append("T%s %s" % (mm(x), mm(y)))
        for i, pad in enumerate(pads):
            out += ["PAD %d 3" % (i + 1)] + pad_lines(fp, pad)
    out += ["", "*PARTTYPE*   ITEMS", ""]
    for key, fp in sorted(first.items()):
        pins = [e[0] for e in DECAL_PINS.get(key, [])] or pin_names(fp)
        out.append("%s %s I UND 0 0 %d" % (names[key], names[key], len(pins)))
        for i in range(0, len(pins), 16):
            out.append(" ".join(pins[i:i + 16]))
    out.append("")
    return names


def parts(board, names, out, facts):
    out += ["*PART*       ITEMS", ""]
    for fp in board.GetFootprints():
        r = rotation(fp)
        flipped = fp.IsFlipped()
        out.append("%s %s %s %.3f U %s 0 -1 0 -1 1" % (fp.GetReference(), names[decal_key(fp)],
                                                      point(fp.GetPosition()), (-r) % 360.0 if flipped else r,
                                                      "M" if flipped else "N"))
        out += refdes_label(fp)
        facts.append("part %s %s %.3f %d %d" % (fp.GetReference(), up(fp.GetPosition()), r, 1 if flipped else 0,
                                               len(list(fp.Pads()))))
        for name, pad in zip(pin_names(fp), fp.Pads()):
            facts.append("pin %s %s %s" % (fp.GetReference(), name, up(pad.GetPosition())))
    out.append("")


def chain_points(chain):
    return [chain.CPoint(i) for i in range(chain.PointCount())]


def poly(points, layer, width):
    return ["POLY %d 0 %s %d" % (len(points), width, layer)] + [point(p) for p in points]


def pours(board, numbers, out, facts):
    """Every zone's outline and filled copper, its holes as voids."""
    out += ["*POUR*       POUR ITEMS", ""]
    for k, zone in enumerate(board.Zones()):
        for lid in zone.GetLayerSet().Seq():
            if lid not in numbers or not zone.IsOnCopperLayer():
                continue
            n = numbers[lid][0]
            net = (zone.GetNetname() or "NONET").replace(" ", "_")
            name = "PZ%d_%d" % (k, n)
            outline = chain_points(zone.Outline().Outline(0))
            out += ["%s POUROUT 0 0 1 0 %s %s 0.001 0.5" % (name, name, net)] + poly(outline, n, "0.254")
            filled = zone.GetFilledPolysList(lid)
            filled.Unfracture(pcbnew.SHAPE_POLY_SET.PM_FAST)
            for i in range(filled.OutlineCount()):
                hatch = "H%s_%d" % (name, i)
                out += ["%s HATOUT 0 0 1 0 %s" % (hatch, name)] + poly(chain_points(filled.Outline(i)), n, "0.002")
                for h in range(filled.HoleCount(i)):
                    out += ["V%s_%d VOIDOUT 0 0 1 0 %s" % (hatch, h, hatch)] + \
                        poly(chain_points(filled.Hole(i, h)), n, "0.002")
            facts.append("zone %d %s %d %d" % (n, net, int(filled.Area()), filled.OutlineCount()))
    out.append("")


def pads_by_net(board):
    """net name -> [(position, "REF.PIN")]"""
    pads = {}
    for fp in board.GetFootprints():
        for name, pad in zip(pin_names(fp), fp.Pads()):
            if pad.GetNetname() and pad.GetName():
                pads.setdefault(pad.GetNetname(), []).append((pad.GetPosition(), "%s.%s" % (fp.GetReference(), name)))
    return pads


def nearest_pin(pads, p):
    if not pads:
        return "NOPIN.1"
    return min(pads, key=lambda e: (e[0].x - p.x) ** 2 + (e[0].y - p.y) ** 2)[1]


def arc_direction(t):
    """CW or CCW with y upwards (KiCad's y is negated in the file)."""
    s, m, e = t.GetStart(), t.GetMid(), t.GetEnd()
    cross = (m.x - s.x) * (-(e.y) + m.y) - (-(m.y) + s.y) * (e.x - m.x)
    return "CCW" if cross > 0 else "CW"


def arc_centre(t):
    """The centre of the circle through the arc's start, middle and end, to the nanometre: pcbnew's
    own centre can lie some tens of nanometres off it, and the import fits the ends to its circle."""
    (ax, ay), (bx, by), (cx, cy) = [(p.x, p.y) for p in (t.GetStart(), t.GetMid(), t.GetEnd())]
    d = 2.0 * (ax * (by - cy) + bx * (cy - ay) + cx * (ay - by))
    ux = ((ax * ax + ay * ay) * (by - cy) + (bx * bx + by * by) * (cy - ay) + (cx * cx + cy * cy) * (ay - by)) / d
    uy = ((ax * ax + ay * ay) * (cx - bx) + (bx * bx + by * by) * (ax - cx) + (cx * cx + cy * cy) * (bx - ax)) / d
    return pcbnew.wxPoint(int(round(ux)), int(round(uy)))


def net_name(t):
    return (t.GetNetname() or "NONET").replace(" ", "_")


def up(p):
    return "%d %d" % (p.x, -p.y)


def via_names(board):
    """(x, y, net) -> (via name, diameter)"""
    return {(t.GetPosition().x, t.GetPosition().y, t.GetNetname()):
            ("V%d_%d" % (t.GetWidth() // 1000, t.GetDrillValue() // 1000), t.GetWidth())
            for t in board.GetTracks() if t.GetClass() == "PCB_VIA"}


def teardrop(vias, t, layer, at_start, facts, centre):
    """The words that ask for a teardrop where the track ends on a via, when its pad is wide
    enough for the trace and the track long enough for the teardrop (2.5 times the via's radius
    less half the trace, with room to spare); also the fact of it."""
    here, there = (t.GetStart(), t.GetEnd()) if at_start else (t.GetEnd(), t.GetStart())
    via = vias.get((here.x, here.y, t.GetNetname()))
    if not via:
        return ""
    name, width = via
    reach = 2.5 * (width / 2 - t.GetWidth() / 2)
    if t.GetWidth() >= 0.6 * width or ((there.x - here.x) ** 2 + (there.y - here.y) ** 2) ** 0.5 < 1.5 * reach:
        return ""
    style = "L" if at_start else "C"
    c = centre or here
    facts.append("tdrop %s %d %d %s %d %s %d %s %s" % (style, layer, 1 if centre else 0, up(here), width,
                                                        up(there), t.GetWidth(), up(c), net_name(t)))
    return " %s TEARDROP %s 100 100 %s" % (name, "N" if at_start else "P", style)


def routes(board, numbers, out, facts, teardrops=False):
    """One connection per track or arc: its ends (and an arc's centre), the last point on the
    end-layer marker 65; one connection per via, of two points on no layer, the first naming it."""
    out += ["*ROUTE*", ""]
    by_net = {}
    for t in board.GetTracks():
        if t.GetClass() in ("PCB_TRACK", "PCB_ARC") and t.GetLayer() in numbers or t.GetClass() == "PCB_VIA":
            by_net.setdefault(net_name(t), []).append(t)
    pads = pads_by_net(board)
    vias = via_names(board) if teardrops else {}
    for name in sorted(by_net):
        own = pads.get(by_net[name][0].GetNetname(), [])
        if not own:
            continue  # no pin for its connections to name
        out.append("*SIGNAL* %s 0 0" % name)
        for t in by_net[name]:
            out.append("%s %s" % (nearest_pin(own, t.GetStart()), nearest_pin(own, t.GetEnd())))
            w = mm(t.GetWidth())
            if t.GetClass() == "PCB_VIA":
                vname = "V%d_%d" % (t.GetWidth() // 1000, t.GetDrillValue() // 1000)
                out += ["%s 0 0 0 %s" % (point(t.GetPosition()), vname), "%s 65 0 0" % point(t.GetPosition())]
                facts.append("netvia %s %s %s" % (vname, up(t.GetPosition()), name))
                continue
            n = numbers[t.GetLayer()][0]
            c = arc_centre(t) if t.GetClass() == "PCB_ARC" else None
            out.append("%s %d %s 0%s" % (point(t.GetStart()), n, w, teardrop(vias, t, n, True, facts, c)))
            if c:
                out.append("%s %d %s 0 %s" % (point(c), n, w, arc_direction(t)))
                facts.append("arc %d %s %s %s %d %s" % (n, up(t.GetStart()), up(t.GetEnd()), up(c), t.GetWidth(), name))
            else:
                facts.append("track %d %s %s %d %s" % (n, up(t.GetStart()), up(t.GetEnd()), t.GetWidth(), name))
            out.append("%s 65 %s 0%s" % (point(t.GetEnd()), w, teardrop(vias, t, n, False, facts, c)))
    out.append("")


def testpoints(board, out, facts):
    """A test point on every via and on every pad marked as one (KiCad's test point property)."""
    out += ["*TESTPOINT*", ""]
    for t in board.GetTracks():
        if t.GetClass() == "PCB_VIA" and t.GetNetname():
            out.append("VIA %s 1 %s V" % (point(t.GetPosition()), net_name(t)))
            facts.append("testpoint VIA %s 1 %s" % (up(t.GetPosition()), net_name(t)))
    for fp in board.GetFootprints():
        for pad in fp.Pads():
            if pad.GetNetname() and pad.GetProperty() == pcbnew.PAD_PROP_TESTPOINT:
                side = 0 if fp.IsFlipped() else 1
                out.append("PIN %s %d %s %s.%s" % (point(pad.GetPosition()), side, pad.GetNetname().replace(" ", "_"),
                                                   fp.GetReference(), pad.GetName()))
                facts.append("testpoint PIN %s %d %s" % (up(pad.GetPosition()), side,
                                                          pad.GetNetname().replace(" ", "_")))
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


def outer_pads(board, side, surface_only):
    """How many pads have copper on the outer layer of the side (B_Cu or F_Cu): through-hole pads
    on both sides, surface pads on their footprint's side; surface ones only when asked."""
    n = 0
    for fp in board.GetFootprints():
        for pad in fp.Pads():
            smd = pad.GetAttribute() in (pcbnew.PAD_ATTRIB_SMD, pcbnew.PAD_ATTRIB_CONN)
            copper = pad.GetAttribute() != pcbnew.PAD_ATTRIB_NPTH or pad.GetSize().x > pad.GetDrillSize().x
            if copper and pad.IsOnLayer(side) and (smd or not surface_only):
                n += 1
    return n


def cam_section(board, numbers, out, facts):
    """One document per copper layer, the silk screens, masks and pastes of both sides, a drill."""
    count = board.GetCopperLayerCount()
    out += ["CAM_SECTION PARENT", "{", "CAM_VERSION V3.51", "CAM_DOCUMENTS PARENT", "{"]

    def doc(name, plot, layers, keys, kind, pads=-1):
        out.extend(["CAM_DOC_NAME %s" % name, "{", "DOC_PLOT_TYPE %s" % plot,
                    "DOC_LAYER_NUMBERS %s" % " ".join(str(n) for n in layers),
                    "DOC_FABRICATION_LAYER_NUMBER %d" % layers[-1]] + keys + ["}"])
        facts.append("camdoc %s %d %d" % (name.replace(" ", "_"), kind, pads))

    for lid in board.GetEnabledLayers().CuStack():
        n, name = numbers[lid]
        kind = 0 if n == 1 else 3 if n == count else 1
        doc("Art %s" % name, "Routing", [n], ["DOC_%s Y" % k for k in ("PADS", "VIAS", "ROUTES", "COPPER")], kind)
    for side, copper, silk, mask, paste, cu in (("Top", 1, SILK_TOP, MASK_TOP, PASTE_TOP, pcbnew.F_Cu),
                                                ("Bottom", count, SILK_BOTTOM, MASK_BOTTOM, PASTE_BOTTOM,
                                                 pcbnew.B_Cu)):
        top = side == "Top"
        doc("Silk %s" % side, "Silkscreen", [copper, silk],
            ["DOC_REFDES None Y", "DOC_LINES None Y", "DOC_TEXT None Y", "DOC_OUTLINE_LAYERS N Y",
             "DOC_OUTLINES %s" % ("Y None" if top else "None Y")], 7 if top else 8)
        doc("Mask %s" % side, "Solder_Mask", [copper, mask], ["DOC_PADS Y None"], 11 if top else 12,
            outer_pads(board, cu, False))
        doc("Paste %s" % side, "Paste_Mask", [copper, paste], ["DOC_PADS Y None"], 19 if top else 20,
            outer_pads(board, cu, True))
    out += ["CAM_DOC_NAME Drill", "{", "DOC_PLOT_TYPE NC_Drill", "DOC_LAYER_NUMBERS 1 %d" % count, "}"]
    out += ["}", "}", ""]


def main():
    options = sys.argv[4:]
    teardrops, cam = "--teardrops" in options, "--cam" in options
    if len(sys.argv) < 4 or any(o not in ("--teardrops", "--cam") for o in options):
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
    names = decals(board, out)
    parts(board, names, out, facts)
    routes(board, numbers, out, facts, teardrops)
    pours(board, numbers, out, facts)
    testpoints(board, out, facts)
    layer_data(board, numbers, out, facts)
    if cam:
        cam_section(board, numbers, out, facts)
    out.append("*END*     OF ASCII OUTPUT FILE")
    with open(sys.argv[2], "w", newline="\n") as f:
        f.write("\n".join(out) + "\n")
    with open(sys.argv[3], "w", newline="\n") as f:
        f.write("\n".join(facts) + "\n")


if __name__ == "__main__":
    main()
