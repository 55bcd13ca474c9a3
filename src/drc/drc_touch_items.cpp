// Whether two drawn items touch: a table by the kinds of the two items, each cell a crossing test
// of the centre geometry and then, unless only crossings count, a measure of the drawn shapes.
#include <algorithm>

#include "apertures/ap_plain.h"
#include "apertures/ap_temp.h"
#include "apertures/dcode_plain.h"
#include "drc/drc_distance.h"
#include "drc/drc_touch.h"
#include "model/aperture_base.h"
#include "model/draw_attr.h"
#include "model/geom_circle.h"
#include "model/geom_distance.h"
#include "model/item.h"
#include "model/item_extents.h"
#include "model/vertex.h"
#include "picking/meas_clear.h"

namespace {

// The order is part of the code: the first four values index kTouch directly, and Drc_ItemsTouch
// turns away whatever lies above kPoly. A new kind put before kText needs a new row and column
// there.
enum Cell { kLine, kCirc, kArc, kPoly, kText, kNone };

Cell cellOf(const Item* item)
{
    // A missing item becomes -1 and falls to kNone together with the kinds that have no cell, such
    // as RECT, so callers need no null check of their own.
    switch (item ? item->kind & kItemKindMask : -1) {
    case kItemLine: return kLine;
    case kItemCircle: return kCirc;
    case kItemArc: return kArc;
    case kItemPolygon: return kPoly;
    case kItemText: return kText;
    default: return kNone;
    }
}

void put(GeomPoint* at, GeomPoint p)
{
    // Tests that report no point pass null through to here.
    if (at)
        *at = p;
}

GeomPoint centreOf(const Item* a) { return GeomPoint{a->arc.cx, a->arc.cy}; }
GeomPoint startOf(const Item* a) { return GeomPoint{a->arc.sx, a->arc.sy}; }
GeomPoint endOf(const Item* a) { return GeomPoint{a->arc.ex, a->arc.ey}; }

// The diameter the measures draw a pen with: a round pen's X size, another pen's larger size.
int32_t penDiameter(const Aperture* ap)
{
    return ApBase_GetType(ap) == kApTypeRound ? ap->GetSizeX() : std::max(ap->GetSizeX(), ap->GetSizeY());
}

// A drawn item as the measures see it: lines, arcs and circles (the full arc from (cx - r, cy))
// with the given pen, polygons by their own area and pen.
MeasDesc describe(Workspace* w, const Item* item, const Aperture* pen)
{
    switch (cellOf(item)) {
    case kLine: return Meas_PathDesc(item->line.vertices, penDiameter(pen));
    case kArc: return Meas_ArcDesc(centreOf(item), startOf(item), endOf(item), penDiameter(pen));
    case kCirc: {
        // Subtracted in 64 bits and then narrowed, since a centre far to the left less its radius
        // can pass the int32 range. The same point serves as start and end, which makes the arc a
        // full turn.
        const GeomPoint s{Geom_Narrow(int64_t{item->circle.cx} - item->circle.radius), item->circle.cy};
        return Meas_ArcDesc(GeomPoint{item->circle.cx, item->circle.cy}, s, s, penDiameter(pen));
    }
    default: {
        // The pen argument plays no part here; Meas_DescribeItem takes everything from the item.
        MeasDesc d{};
        Meas_DescribeItem(w, item, &d);
        return d;
    }
    }
}

// The first point of an item's centre geometry: where an overlap is reported, as the measures
// leave their points alone then.
GeomPoint firstPointOf(const Item* item)
{
    const SList* list = cellOf(item) == kLine ? item->line.vertices : cellOf(item) == kPoly ? item->poly.outline : nullptr;
    // A line or polygon with no vertices falls through to the corner of its stored box, so there
    // is a point to give in every case.
    if (const Vertex* v = Vtx_First(list))
        return GeomPoint{v->x, v->y};
    return cellOf(item) == kArc ? startOf(item) : GeomPoint{item->box.xmin, item->box.ymin};
}

int measuredTouch(const MeasDesc& a, const MeasDesc& b, GeomPoint from, GeomPoint* at)
{
    if (a.cls == kMeasNone || b.cls == kMeasNone)
        return 0;
    // Preset with the fallback because Meas_Clearance leaves its points alone on an overlap;
    // without it an overlap would be reported at (0, 0).
    GeomPoint p1 = from, p2{};
    if (Meas_Clearance(&a, &b, &p1, &p2) >= 1)
        return 0;
    // Written only on a touch, so the caller's point keeps its old value when the answer is 0.
    put(at, p1);
    return 1;
}

// The two items of one test with their pens and boxes.
struct Pair {
    Workspace* w;
    // Not const, because the crossing tests may cut the paths of these items when split is set.
    Item* a;
    const Aperture* penA;
    Item* b;
    const Aperture* penB;
    // Supplied by the caller, while A's box is worked out by boxA() in the cells that need it.
    Box boxB;
    int crossingOnly;
    int split;
    GeomPoint* at;

    Box boxA() const
    {
        Box e{};
        // Item_Extents returns a pointer; the box is copied out here, before the local it was
        // given goes away.
        return *Item_Extents(&e, w, a);
    }
    SList* pathA() const { return a->line.vertices; }
    SList* pathB() const { return b->line.vertices; }
    // The X size whatever the pen's shape, for the circle tests. A 20 by 50 rectangular pen counts
    // as 20 here but as 50 in penDiameter, which the measures use.
    int32_t widthA() const { return penA->GetSizeX(); }
    int32_t widthB() const { return penB->GetSizeX(); }
    // The crossing decides; without one, the measure unless only crossings count.
    int then(int crossed) const
    {
        // The crossing test has already run as the argument of this call, so any cut or reported
        // point is its work, and nothing is written to at here.
        if (crossed)
            return 1;
        if (crossingOnly)
            return 0;
        // Example: a line and an arc with 20-unit round pens whose centre lines pass 15 apart do
        // not cross, but their edges overlap by 5, so they touch unless only crossings count.
        return measuredTouch(describe(w, a, penA), describe(w, b, penB), firstPointOf(a), at);
    }
};

int circleAgainstPath(const Pair& p, const Item* circle, int32_t width, Box box, SList* path, int32_t pathWidth)
{
    // The circle cells skip then(): these helpers take the crossing-only flag and settle both the
    // crossing and the drawn widths themselves. The box must be the circle's, not the path's.
    return Drc_CircleTouchesPath(circle->circle.cx, circle->circle.cy, circle->circle.radius, width, box, path,
                                 pathWidth, p.split, p.crossingOnly);
}

int circleAgainstArc(const Pair& p, const Item* circle, int32_t width, const Item* arc, int32_t arcWidth)
{
    return Drc_CircleTouchesArc(circle->circle.cx, circle->circle.cy, circle->circle.radius, width, centreOf(arc),
                                startOf(arc), endOf(arc), arcWidth, p.crossingOnly);
}

int circleAgainstPolygon(const Pair& p, const Item* circle, int32_t width, Box box, const Item* polygon)
{
    return Drc_CircleTouchesPolygon(circle->circle.cx, circle->circle.cy, circle->circle.radius, width, box, polygon,
                                    p.crossingOnly);
}

int arcsCross(const Item* a, const Item* b, GeomPoint* at)
{
    // Two arcs can meet at two points; the first one found is reported.
    GeomPoint o1{}, o2{};
    if (!Geom_IntersectArcs(centreOf(a), startOf(a), endOf(a), centreOf(b), startOf(b), endOf(b), &o1, &o2))
        return 0;
    put(at, o1);
    return 1;
}

int lineLine(const Pair& p)
{
    // Must come before the width test: with split set this call cuts the paths, and a touch by
    // width alone cuts nothing here.
    if (Drc_PathsCross(p.pathA(), p.pathB(), p.split))
        return 1;
    return p.crossingOnly ? 0 : Drc_PathsTouch(p.pathA(), p.penA, p.pathB(), p.penB, nullptr);
}
// Cells on either side of the table's diagonal share a helper with the arguments swapped, so that
// the circle comes first here and in circLine. Width and box have to move along with their item.
int lineCirc(const Pair& p) { return circleAgainstPath(p, p.b, p.widthB(), p.boxB, p.pathA(), p.widthA()); }
// The box handed over is the arc's: boxB here, boxA() in arcLine.
int lineArc(const Pair& p) { return p.then(Drc_PathCrossesArc(p.b, p.pathA(), p.boxB, p.split)); }
int linePoly(const Pair& p) { return p.then(Drc_PathMeetsPolygon(p.w, p.pathA(), p.b)); }
int circLine(const Pair& p) { return circleAgainstPath(p, p.a, p.widthA(), p.boxA(), p.pathB(), p.widthB()); }
int circCirc(const Pair& p)
{
    const Item* a = p.a;
    const Item* b = p.b;
    return Drc_CirclesTouch(GeomPoint{b->circle.cx, b->circle.cy}, b->circle.radius, p.widthB(),
                            GeomPoint{a->circle.cx, a->circle.cy}, a->circle.radius, p.widthA(), p.crossingOnly);
}
int circArc(const Pair& p) { return circleAgainstArc(p, p.a, p.widthA(), p.b, p.widthB()); }
int circPoly(const Pair& p) { return circleAgainstPolygon(p, p.a, p.widthA(), p.boxA(), p.b); }
int arcLine(const Pair& p) { return p.then(Drc_PathCrossesArc(p.a, p.pathB(), p.boxA(), p.split)); }
int arcCirc(const Pair& p) { return circleAgainstArc(p, p.b, p.widthB(), p.a, p.widthA()); }
// The plain table reports no point, hence the null; netArcArc runs the same test with one.
int arcArc(const Pair& p) { return p.then(arcsCross(p.a, p.b, nullptr)); }
int arcPoly(const Pair& p) { return p.then(Drc_ArcMeetsPolygon(p.a, p.boxA(), p.b)); }
int polyLine(const Pair& p) { return p.then(Drc_PathMeetsPolygon(p.w, p.pathB(), p.a)); }
int polyCirc(const Pair& p) { return circleAgainstPolygon(p, p.b, p.widthB(), p.boxB, p.a); }
int polyArc(const Pair& p) { return p.then(Drc_ArcMeetsPolygon(p.b, p.boxB, p.a)); }
int polyPoly(const Pair& p) { return p.then(Drc_PolygonsMeet(p.w, p.a, p.b)); }

using Test = int (*)(const Pair&);

// Rows: A's kind, columns: B's (LINE, CIRC, ARC, POLYGON).
constexpr Test kTouch[4][4] = {
    {lineLine, lineCirc, lineArc, linePoly},
    {circLine, circCirc, circArc, circPoly},
    {arcLine, arcCirc, arcArc, arcPoly},
    {polyLine, polyCirc, polyArc, polyPoly},
};

// The net check's cells: crossing tests that never split and report their point.
int netLineLine(const Pair& p)
{
    // The crossing point goes out from this call; if the paths do not cross, the width test below
    // fills it instead.
    if (Drc_PathsCrossAt(p.pathA(), p.pathB(), p.at))
        return 1;
    return p.crossingOnly ? 0 : Drc_PathsTouch(p.pathA(), p.penA, p.pathB(), p.penB, p.at);
}
// The crossing test receives the report point directly, as then() sets it only when the measure
// decides.
int netLineArc(const Pair& p) { return p.then(Drc_PathCrossesArcIn(p.b, p.pathA(), p.boxB, p.at)); }
int netLinePoly(const Pair& p) { return p.then(Drc_PathMeetsPolygonNet(p.w, p.pathA(), p.b, p.at)); }
int netLineText(const Pair& p)
{
    // The line's centre against the text's box; this part also counts with the crossing-only flag.
    if (Drc_PathCrossesBox(p.pathA(), p.boxB, p.at, nullptr))
        return 1;
    return p.crossingOnly ? 0 : Drc_BoxTouchesPath(p.w, p.boxB, p.pathA(), p.penA, p.at);
}
int netArcLine(const Pair& p) { return p.then(Drc_PathCrossesArcIn(p.a, p.pathB(), p.boxA(), p.at)); }
int netArcArc(const Pair& p) { return p.then(arcsCross(p.a, p.b, p.at)); }
int netArcPoly(const Pair& p) { return p.then(Drc_ArcMeetsPolygonNet(p.a, p.boxA(), p.b, p.at)); }
int netArcText(const Pair& p)
{
    GeomPoint onBox{}, onArc{};
    // Stands in for a crossing test: the arc's centre line within less than 1 of the text's box
    // counts as meeting it, pen width left out. The point reported is the one on the arc.
    if (Geom_BoxArcDistance(p.boxB, centreOf(p.a), startOf(p.a), endOf(p.a), &onBox, &onArc) < 1) {
        put(p.at, onArc);
        return 1;
    }
    return p.crossingOnly ? 0 : Drc_BoxTouchesArc(p.w, p.boxB, p.a, p.penA, p.at);
}
int netPolyLine(const Pair& p) { return p.then(Drc_PathMeetsPolygonNet(p.w, p.pathB(), p.a, p.at)); }
int netPolyArc(const Pair& p) { return p.then(Drc_ArcMeetsPolygonNet(p.b, p.boxB, p.a, p.at)); }
int netPolyPoly(const Pair& p) { return p.then(Drc_PolygonsMeetNet(p.w, p.a, p.b, p.at)); }
int netPolyText(const Pair& p)
{
    // The crossing-only flag is not consulted, so a polygon and a text touch by distance under
    // either setting. On an overlap the point is the polygon's first outline vertex.
    return measuredTouch(describe(p.w, p.a, p.penA), Meas_BoxDesc(p.boxB, kMeasTextBox), firstPointOf(p.a), p.at);
}

// Rows: A's kind (LINE, ARC, POLYGON), columns: B's (LINE, ARC, POLYGON, TEXT).
constexpr Test kTouchNet[3][4] = {
    {netLineLine, netLineArc, netLinePoly, netLineText},
    {netArcLine, netArcArc, netArcPoly, netArcText},
    {netPolyLine, netPolyArc, netPolyPoly, netPolyText},
};

// Numbered apart from Cell because the net table has no circle: an arc is 2 there but 1 here.
// Circles and unknown kinds give -1; 3 is valid as a column only, since the table has three rows.
int netIndex(Cell c) { return c == kLine ? 0 : c == kArc ? 1 : c == kPoly ? 2 : c == kText ? 3 : -1; }

// The pen of an item drawn with the D-code index instead of its own.
const Aperture* penOfIndex(Workspace* w, const Item* item, int32_t aperture)
{
    // Works on a copy of the item's drawing record, so the index is swapped for this lookup
    // without changing the item.
    DrawAttr attr{};
    Item_DrawAttrOf(&attr, item);
    attr.aperture = aperture;
    return Dcode_ApertureOfRecord(w, &attr);
}

// The rectangle flash standing for a box: one unit wider and higher than the box's span.
MeasDesc boxFlash(Workspace* w, Box box)
{
    // Both edge coordinates count as part of the box: xmin 0 and xmax 9 give a width of 10. The
    // sums are done in 64 bits before narrowing.
    const Aperture* rect = Ap_TempRect(TempAp_Of(w), Geom_Narrow(int64_t{box.xmax} - box.xmin + 1),
                                       Geom_Narrow(int64_t{box.ymax} - box.ymin + 1), 0.0);
    // Halves truncate toward zero: 0 and 9 give 4, while -9 and 0 give -4, so an even-sized flash
    // sits half a unit off the true middle.
    const GeomPoint centre{Geom_Narrow((int64_t{box.xmin} + box.xmax) / 2),
                           Geom_Narrow((int64_t{box.ymin} + box.ymax) / 2)};
    return Meas_FlashOfAperture(centre, rect);
}

} // namespace

int Drc_FlashTouchesPath(Workspace*, int32_t x, int32_t y, const Aperture* flash, const SList* path,
                         const Aperture* pen)
{
    const Vertex* first = Vtx_First(path);
    // Looking for a second vertex turns away empty and single-point paths before anything is
    // measured.
    if (!flash || !pen || !first || !Vtx_Next(first))
        return 0;
    return measuredTouch(Meas_FlashOfAperture(GeomPoint{x, y}, flash), Meas_PathDesc(path, penDiameter(pen)),
                         GeomPoint{x, y}, nullptr);
}

int Drc_BoxTouchesPath(Workspace* w, Box box, const SList* path, const Aperture* pen, GeomPoint* at)
{
    const Vertex* first = Vtx_First(path);
    if (!pen || !first || !Vtx_Next(first))
        return 0;
    const MeasDesc flash = boxFlash(w, box);
    // If the box and the path overlap, the point reported is the centre of the box, which need not
    // lie on the path.
    return measuredTouch(flash, Meas_PathDesc(path, penDiameter(pen)), flash.at, at);
}

int Drc_BoxTouchesArc(Workspace* w, Box box, const Item* arc, const Aperture* pen, GeomPoint* at)
{
    // cellOf also answers for a null item, so this one test covers a missing arc and an item of
    // another kind.
    if (!pen || cellOf(arc) != kArc)
        return 0;
    const MeasDesc flash = boxFlash(w, box);
    return measuredTouch(flash, describe(w, arc, pen), flash.at, at);
}

int Drc_ItemsTouch(Workspace* w, Item* a, const Aperture* penA, Item* b, const Aperture* penB, Box boxB,
                   int crossingOnly, int split)
{
    const Cell ca = cellOf(a), cb = cellOf(b);
    // Has to precede the table call: kText and kNone would index past its four rows and columns,
    // and the cells use both pens without checking them.
    if (ca > kPoly || cb > kPoly || !penA || !penB)
        return 0;
    return kTouch[ca][cb](Pair{w, a, penA, b, penB, boxB, crossingOnly, split, nullptr});
}

int Drc_ItemsTouchNet(Workspace* w, const Item* a, int32_t apertureA, const Item* b, int32_t apertureB, Box boxB,
                      int crossingOnly, GeomPoint* at)
{
    const int ia = netIndex(cellOf(a)), ib = netIndex(cellOf(b));
    // A text passes as B (index 3) but not as A, which would fall outside the three rows.
    if (ia < 0 || ia > 2 || ib < 0)
        return 0;
    const Aperture* penA = penOfIndex(w, a, apertureA);
    // Borrowing A's pen keeps the null check below from refusing a text for lack of a pen; the
    // text cells never read penB.
    const Aperture* penB = ib == 3 ? penA : penOfIndex(w, b, apertureB); // a text is taken by its box
    if (!penA || !penB)
        return 0;
    // Never split: the paths are only read.
    return kTouchNet[ia][ib](
        Pair{w, const_cast<Item*>(a), penA, const_cast<Item*>(b), penB, boxB, crossingOnly, 0, at});
}
