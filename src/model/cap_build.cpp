// Builders of custom aperture definition items: objects on the active layer and standard shapes.
#include "model/cap_build.h"

#include <cmath>

#include "core/app_workspace.h"
#include "model/cap_shape.h"
#include "model/capdef.h"
#include "model/geom_arc.h"
#include "model/item.h"
#include "model/item_ops.h"
#include "model/vertex.h"

namespace {

// Turns sizes and positions into drawable items and appends them to the list the caller hands in.
// The shape functions work out corner points, cut curves into chords through appendArc, and give
// the finished vertex list to a single-object function, which takes it over and calls the item
// factory. Thermals share one path: the corners of a spoke are turned step by step, and the facing
// sides of two neighbouring spokes bound one sector. Where a shape has a clear item, it follows
// the dark one it cuts. The two OfType functions pick a shape by number and fill the list of a
// definition.
constexpr double kChordStep = 10.0; // degrees a chord of a definition's curve spans at most
constexpr double kRadPerDeg = 0.017453292519943295;
constexpr int kDone = 0;
constexpr int kBadArguments = 1;
constexpr int kNoList = 2;
constexpr int32_t kMaxSpokes = 360;

// Read afresh for each item, so an item gets the layer that is current when it is made. A null
// workspace or a missing drawing attribute gives a null layer and is not treated as an error here.
DrawAttr activeAttr(Workspace* w, int fill, int32_t width)
{
    Layer* layer = w && w->drawAttr ? w->drawAttr->layer : nullptr;
    return DrawAttr{layer, 0, fill, width};
}

int areaFill(int clear) { return clear ? kFillFilled | kFillClear : kFillFilled; }

// The degrees an arc turns from `from` to `to` (about the origin) in its direction, in (0, 360]:
// equal ends make the whole circle.
double sweepOf(GeomPoint from, GeomPoint to, bool ccw)
{
    double a0 = std::atan2(double(from.y), double(from.x));
    double a1 = std::atan2(double(to.y), double(to.x));
    double sweep = (ccw ? a1 - a0 : a0 - a1) / kRadPerDeg;
    // Both angles come from atan2, so their difference lies between -360 and 360 and one added
    // turn is enough. Counter-clockwise from (0, 5) to (0, -5) is -90 - 90 = -180, which becomes
    // 180. A difference of 0 becomes 360, the whole circle.
    while (sweep <= 0.0)
        sweep += 360.0;
    return sweep;
}

constexpr double kCrossedSlack = 1.0; // degrees

// The sum is formed in 64 bits because two large 32-bit coordinates of the same sign could
// overflow before the halving.
int32_t midpoint(int32_t a, int32_t b) { return static_cast<int32_t>((int64_t{a} + b) / 2); }

// The arc about the centre from `from` to `to` as 10-degree chords, both ends included; ccw false
// runs clockwise. The radius is that of `from`.
void appendArc(SList* list, GeomPoint centre, GeomPoint from, GeomPoint to, bool ccw)
{
    double a0 = std::atan2(double(from.y), double(from.x));
    double sweep = sweepOf(from, to, ccw);
    // Rounding up keeps every chord within the step and makes them all equal: a sweep of 95
    // degrees gives 10 chords of 9.5 degrees, not nine of 10 and a short one.
    int chords = static_cast<int>(std::ceil(sweep / kChordStep));
    double r = std::hypot(double(from.x), double(from.y));
    // The two ends are appended as given and only the points between them are computed. Arcs and
    // straight edges that share a corner therefore meet exactly, with no rounding difference.
    Vtx_Append(list, centre.x + from.x, centre.y + from.y, 0);
    for (int i = 1; i < chords; ++i) {
        double a = a0 + (ccw ? 1 : -1) * sweep * i / chords * kRadPerDeg;
        Vtx_Append(list, centre.x + Geom_Round(r * std::cos(a)), centre.y + Geom_Round(r * std::sin(a)), 0);
    }
    Vtx_Append(list, centre.x + to.x, centre.y + to.y, 0);
}

Item* roundLine(Workspace* w, SList* list, GeomPoint a, GeomPoint b, int32_t width)
{
    return Obj_AddLineOnActive(w, list, 0, Obj_TwoPointPath(a, b), width, 1);
}

Item* flatLine(Workspace* w, SList* list, GeomPoint a, GeomPoint b, int32_t width)
{
    return Obj_AddLineOnActive(w, list, 0, Obj_TwoPointPath(a, b), width, 0);
}

// count ring sectors between spokes at first + k x step degrees; corners are those of the spoke at
// `first` (inner lower, outer lower, inner upper, outer upper).
int addSectors(Workspace* w, SList* list, const GeomPoint k[4], double first, double step, int count, GeomPoint c)
{
    // Sector i starts on the upper side of spoke i and ends on the lower side of spoke i + 1. That
    // is why corners 2 and 3 are turned by `here` and corners 1 and 0 by `next`, in the order P1
    // to P4 that the outline function expects.
    for (int i = 0; i < count; ++i) {
        double here = first + i * step;
        double next = here + step;
        SList* outline = Obj_RingSectorOutline(Geom_RotateVector(k[2].x, k[2].y, here),
                                               Geom_RotateVector(k[3].x, k[3].y, here),
                                               Geom_RotateVector(k[1].x, k[1].y, next),
                                               Geom_RotateVector(k[0].x, k[0].y, next), c);
        // Sectors appended in earlier rounds stay in the list when this one fails, so a caller
        // that needs all or nothing has to remove them itself.
        if (!outline)
            return kNoList;
        Obj_AddPolygonOnActive(w, list, 0, outline);
    }
    return kDone;
}

int thermalOf(Workspace* w, SList* list, int32_t outer, int32_t inner, int32_t gap, GeomPoint c, double first,
              int count, bool diagonal)
{
    // Checked before anything is made, so a refusal leaves the list as it was. An inner size of 0
    // and a gap of 0 are both accepted.
    if (outer <= inner || inner < 0 || gap < 0)
        return kBadArguments;
    GeomPoint k[4];
    if (diagonal)
        Geom_SpokeCorners45(inner, outer, gap, &k[0], &k[1], &k[2], &k[3]);
    else
        Geom_SpokeCorners(inner, outer, gap, &k[0], &k[1], &k[2], &k[3]);
    // The sectors share the full turn evenly: 4 spokes give steps of 90 degrees, 2 give 180. The
    // count must not be 0; the callers pass 2 or 4.
    return addSectors(w, list, k, first, 360.0 / count, count, c);
}

} // namespace

// The path stays open, as a line needs it. The caller owns the new list until it passes it to a
// function that takes it over.
SList* Obj_TwoPointPath(GeomPoint a, GeomPoint b)
{
    SList* list = Node_NewList();
    Vtx_Append(list, a.x, a.y, 0);
    Vtx_Append(list, b.x, b.y, 0);
    return list;
}

SList* Obj_ThreePointPath(GeomPoint a, GeomPoint b, GeomPoint c)
{
    SList* list = Obj_TwoPointPath(a, b);
    Vtx_Append(list, c.x, c.y, 0);
    return list;
}

Item* Obj_AddPolygonOnActive(Workspace* w, SList* list, int clear, SList* outline)
{
    DrawAttr attr = activeAttr(w, areaFill(clear), 0);
    return Item_CreatePolygon(w, list, outline, &attr, 1, kPolyPlain, nullptr, 0);
}

// The radius stands before the centre here but after it in Item_CreateArc, so keep the order in
// mind when changing either call. The filled bit is left out, since an arc is a stroke of the
// given width and not an area.
Item* Obj_AddArcOnActive(Workspace* w, SList* list, int clear, int round, int32_t width, int32_t r, int32_t cx,
                         int32_t cy, int32_t sx, int32_t sy, int32_t ex, int32_t ey)
{
    DrawAttr attr = activeAttr(w, (clear ? kFillClear : 0) | (round ? kFillRoundEnds : 0), width);
    return Item_CreateArc(w, list, cx, cy, r, sx, sy, ex, ey, &attr, nullptr, 0);
}

Item* Obj_AddCircleOnActive(Workspace* w, SList* list, int clear, int32_t r, int32_t cx, int32_t cy)
{
    DrawAttr attr = activeAttr(w, areaFill(clear), 0);
    return Item_CreateCircle(w, list, cx, cy, r, &attr, nullptr, 0);
}

Item* Obj_AddRectLineOnActive(Workspace* w, SList* list, int clear, int32_t wd, int32_t ht, int32_t cx, int32_t cy)
{
    DrawAttr attr = activeAttr(w, areaFill(clear), 0);
    return Item_CreateLineFromBox(w, list, cx - wd / 2, cy - ht / 2, cx + wd / 2, cy + ht / 2, &attr, nullptr, 0);
}

Item* Obj_AddLineOnActive(Workspace* w, SList* list, int clear, SList* vertices, int32_t width, int round)
{
    // Lines carry the filled bit as areas do, and the round-ends bit on top of it;
    // Obj_ItemListTraits later tells flat lines from round ones by that bit.
    DrawAttr attr = activeAttr(w, areaFill(clear) | (round ? kFillRoundEnds : 0), width);
    return Item_CreateLine(w, list, vertices, &attr, nullptr, 0);
}

SList* Obj_OblongVertices(int32_t w, int32_t h, int32_t cx, int32_t cy)
{
    if (w <= 0 || h <= 0)
        return nullptr;
    SList* list = Node_NewList();
    if (h >= w) {
        int32_t r = w / 2;
        // The distance from the middle to each arc centre. For w = 4 and h = 10, r is 2 and s is
        // 3, so the arcs reach 3 + 2 = 5 above and below. Equal sides give s = 0, and the two half
        // circles make a full one.
        int32_t s = h / 2 - r;
        appendArc(list, GeomPoint{cx, cy + s}, GeomPoint{r, 0}, GeomPoint{-r, 0}, true);
        // Starts on the side where the first arc ended, so the step from one list entry to the
        // next forms a straight edge. The other straight edge comes from closing the list.
        appendArc(list, GeomPoint{cx, cy - s}, GeomPoint{-r, 0}, GeomPoint{r, 0}, true);
    } else {
        int32_t r = h / 2;
        int32_t s = w / 2 - r;
        appendArc(list, GeomPoint{cx + s, cy}, GeomPoint{0, -r}, GeomPoint{0, r}, true);
        appendArc(list, GeomPoint{cx - s, cy}, GeomPoint{0, r}, GeomPoint{0, -r}, true);
    }
    Item_CloseVertexList(list);
    return list;
}

int Obj_AddEllipse(Workspace* w, SList* list, int32_t wd, int32_t ht)
{
    if (wd == 0 || ht == 0)
        return kBadArguments;
    SList* outline = Node_NewList();
    // The end angle is left out because it would repeat the first point; the loop gives 36 points,
    // and closing the list joins the last to the first. Halving as a double keeps the half unit of
    // an odd size until the final rounding.
    for (double a = 0.0; a < 360.0; a += kChordStep)
        Vtx_Append(outline, Geom_Round(wd / 2.0 * std::cos(a * kRadPerDeg)),
                   Geom_Round(ht / 2.0 * std::sin(a * kRadPerDeg)), 0);
    Item_CloseVertexList(outline);
    Obj_AddPolygonOnActive(w, list, 0, outline);
    return kDone;
}

int Obj_AddRoundedRect(Workspace* w, SList* list, int32_t wd, int32_t ht, int32_t r)
{
    int32_t hw = wd / 2;
    int32_t hh = ht / 2;
    // The radius must be smaller than both half sides, which leaves a straight piece on each side
    // of the rectangle. Otherwise no item is made.
    if (!(hw > r && hh > r) || r < 0)
        return kDone;
    SList* outline = Node_NewList();
    const GeomPoint centres[4] = {{hw - r, -hh + r}, {hw - r, hh - r}, {-hw + r, hh - r}, {-hw + r, -hh + r}};
    // Corner i turns a quarter from starts[i] to the next entry, so both tables must keep the same
    // counter-clockwise order, lower right first. With 20 x 10 and r = 2, the first arc has its
    // centre at (8, -3) and runs from (8, -5) to (10, -3).
    const GeomPoint starts[4] = {{0, -r}, {r, 0}, {0, r}, {-r, 0}};
    for (int i = 0; i < 4; ++i)
        appendArc(outline, centres[i], starts[i], starts[(i + 1) % 4], true);
    Item_CloseVertexList(outline);
    Obj_AddPolygonOnActive(w, list, 0, outline);
    return kDone;
}

int Obj_AddOblongAsLine(Workspace* w, SList* list, int32_t wd, int32_t ht, int32_t cx, int32_t cy)
{
    // The round ends add half the line width at each end, so the path is shortened by that much.
    // For 10 x 4 it runs from cx - 3 to cx + 3 with width 4, which covers 10. Equal sides give two
    // equal points, a dot.
    if (ht < wd)
        roundLine(w, list, {cx + ht / 2 - wd / 2, cy}, {cx + wd / 2 - ht / 2, cy}, ht);
    else
        roundLine(w, list, {cx, cy + wd / 2 - ht / 2}, {cx, cy + ht / 2 - wd / 2}, wd);
    return kDone;
}

int Obj_AddRectAsLine(Workspace* w, SList* list, int32_t wd, int32_t ht, int32_t cx, int32_t cy)
{
    // Flat ends add no length, so the path has the full length. The far end uses wd - wd / 2 to
    // keep an odd size whole: 5 runs from cx - 2 to cx + 3.
    if (ht < wd)
        flatLine(w, list, {cx - wd / 2, cy}, {cx + wd - wd / 2, cy}, ht);
    else
        flatLine(w, list, {cx, cy - ht / 2}, {cx, cy + ht - ht / 2}, wd);
    return kDone;
}

int Obj_AddCircleCross(Workspace* w, SList* list, int32_t r, int32_t cx, int32_t cy, int32_t width)
{
    Obj_AddArcOnActive(w, list, 0, 1, width, r, cx, cy, cx - r, cy, cx + r, cy);
    // The same two points with start and end swapped: turning the same way, the two arcs cover
    // opposite halves of the circle.
    Obj_AddArcOnActive(w, list, 0, 1, width, r, cx, cy, cx + r, cy, cx - r, cy);
    roundLine(w, list, {cx - r, cy}, {cx + r, cy}, width);
    roundLine(w, list, {cx, cy - r}, {cx, cy + r}, width);
    return kDone;
}

int Obj_AddTriangle(Workspace* w, SList* list, int32_t length, int32_t base)
{
    if (length <= 0 || base <= 0)
        return kBadArguments;
    // The tip lies at the origin and the base at x = length, so the shape is not centred on the
    // origin. Both halves of the base are cut toward zero and stay symmetric: 5 gives 2 and -2.
    SList* outline = Obj_ThreePointPath({0, 0}, {length, base / 2}, {length, -base / 2});
    Item_CloseVertexList(outline);
    Obj_AddPolygonOnActive(w, list, 0, outline);
    return kDone;
}

int Obj_AddOctagon(Workspace* w, SList* list, int32_t wd, int32_t cx, int32_t cy)
{
    if (wd <= 0)
        return kBadArguments;
    SList* outline = Node_NewList();
    // Obj_OctagonOutline closes the list itself, so it must not be closed again here.
    Obj_OctagonOutline(wd, cx, cy, outline);
    Obj_AddPolygonOnActive(w, list, 0, outline);
    return kDone;
}

int Obj_AddTargetSymbol(Workspace* w, SList* list, int32_t d, int32_t cx, int32_t cy)
{
    Obj_AddCircleOnActive(w, list, 0, d / 4, cx, cy);
    Obj_AddCircleOnActive(w, list, 1, d / 6, cx, cy);
    // The round ends reach d / 24 past the path, half of the line width d / 12. For d = 240 the
    // path ends at 110 and the ink at 120, which is d / 2. The lines come after the clear circle
    // so that the cross runs through the hole.
    int32_t h = d / 2 - d / 24;
    roundLine(w, list, {cx, cy + h}, {cx, cy - h}, d / 12);
    roundLine(w, list, {cx + h, cy}, {cx - h, cy}, d / 12);
    return kDone;
}

SList* Obj_RingSectorOutline(GeomPoint p1, GeomPoint p2, GeomPoint p3, GeomPoint p4, GeomPoint centre)
{
    SList* list = Node_NewList();
    // The step from P3 to P4 in the list is the straight edge along the next spoke.
    appendArc(list, centre, p2, p3, true);
    // Spokes as wide as the inner circle lets them be meet on it: their inner corners, rounded to
    // whole units, may then have crossed, and the clockwise arc from P4 to P1 would run the whole
    // circle round. An inner arc never turns further than the outer one (but for a rounding's
    // hair, which the degree of slack allows); when it would, the sector ends in the one point
    // where the spokes meet.
    if (sweepOf(p4, p1, false) > sweepOf(p2, p3, true) + kCrossedSlack)
        Vtx_Append(list, centre.x + midpoint(p4.x, p1.x), centre.y + midpoint(p4.y, p1.y), 0);
    else
        appendArc(list, centre, p4, p1, false);
    // Repeating the first point closes the outline and adds the edge from P1, or from the single
    // meeting point, back to P2. No further closing is needed.
    Vtx_Append(list, centre.x + p2.x, centre.y + p2.y, 0);
    return list;
}

int Obj_AddThermal4(Workspace* w, SList* list, int32_t outer, int32_t inner, int32_t gap, int32_t cx, int32_t cy)
{
    return thermalOf(w, list, outer, inner, gap, {cx, cy}, 0.0, 4, false);
}

int Obj_AddThermal45(Workspace* w, SList* list, int32_t outer, int32_t inner, int32_t gap, int32_t cx, int32_t cy)
{
    return thermalOf(w, list, outer, inner, gap, {cx, cy}, 0.0, 4, true);
}

int Obj_AddThermal2X(Workspace* w, SList* list, int32_t outer, int32_t inner, int32_t gap, int32_t cx, int32_t cy)
{
    return thermalOf(w, list, outer, inner, gap, {cx, cy}, 0.0, 2, false);
}

// Turns the same corners by a quarter first, so the sectors begin at 90 and 270 degrees instead of
// 0 and 180.
int Obj_AddThermal2Y(Workspace* w, SList* list, int32_t outer, int32_t inner, int32_t gap, int32_t cx, int32_t cy)
{
    return thermalOf(w, list, outer, inner, gap, {cx, cy}, 90.0, 2, false);
}

int Obj_AddThermal45Ring(Workspace* w, SList* list, int32_t outer, int32_t inner, int32_t cx, int32_t cy)
{
    // The gap equals the width of the ring: 100 and 60 give 20.
    return Obj_AddThermal45(w, list, outer, inner, (outer - inner) / 2, cx, cy);
}

int Obj_AddSquareThermalLines(Workspace* w, SList* list, int32_t a, int32_t b, int32_t width)
{
    // Each corner is made of two flat lines that both run half a width past the point where they
    // cross, which fills the corner square. With a = 50, b = 10 and width 20, d is 60, and the gap
    // between neighbouring corners is 2 x b = 20.
    int32_t d = a + width / 2;
    const GeomPoint ends[8][2] = {{{a, b}, {a, d}},     {{d, a}, {b, a}},     {{-a, b}, {-a, d}},
                                  {{-d, a}, {-b, a}},   {{-a, -b}, {-a, -d}}, {{-d, -a}, {-b, -a}},
                                  {{a, -b}, {a, -d}},   {{d, -a}, {b, -a}}};
    for (const auto& e : ends)
        flatLine(w, list, e[0], e[1], width);
    return kDone;
}

int Obj_AddSquareThermalCorners(Workspace* w, SList* list, int32_t a, int32_t b, int32_t width)
{
    const int sx[4] = {1, -1, -1, 1};
    const int sy[4] = {1, 1, -1, -1};
    for (int i = 0; i < 4; ++i) {
        // One bent path per corner, with the signs choosing the quadrant. Its round ends reach
        // width / 2 past b toward the axis, so b has to include that much.
        SList* path = Obj_ThreePointPath({sx[i] * a, sy[i] * b}, {sx[i] * a, sy[i] * a}, {sx[i] * b, sy[i] * a});
        Obj_AddLineOnActive(w, list, 0, path, width, 1);
    }
    return kDone;
}

int Obj_AddSquareRing(Workspace* w, SList* list, int32_t a, int32_t width)
{
    int32_t h = a / 2;
    // The centre lines lie half a width inside the edge so that the outer side stays at a: for a =
    // 100 and width 20 they are at -40 and 40. Each runs the whole side, and neighbours overlap in
    // the corners.
    int32_t c = width / 2 - h;
    int32_t d = h - width / 2;
    flatLine(w, list, {c, -h}, {c, h}, width);
    flatLine(w, list, {-h, d}, {h, d}, width);
    flatLine(w, list, {d, h}, {d, -h}, width);
    flatLine(w, list, {-h, c}, {h, c}, width);
    return kDone;
}

int Obj_AddSquareWithHole(Workspace* w, SList* list, int32_t a, int32_t r)
{
    Obj_AddRectLineOnActive(w, list, 0, a, a, 0, 0);
    // The clear circle has to follow the dark square, or it would have nothing to cut.
    Obj_AddCircleOnActive(w, list, 1, r, 0, 0);
    return kDone;
}

int Obj_AddSquareDonutOfType(Workspace* w, int type, int32_t a, int32_t b, CapDef* def)
{
    if (!def || b >= a)
        return kBadArguments;
    // The sizes a and b are full widths, so the ring is half their difference (100 and 60 give
    // 20), and the hole below gets b / 2 as its radius. Other types add nothing and answer kDone.
    if (type == 2)
        return Obj_AddSquareRing(w, def->items, a, (a - b) / 2);
    if (type == 3)
        return Obj_AddSquareWithHole(w, def->items, a, b / 2);
    return kDone;
}

int Obj_AddThermalOfType(Workspace* w, int type, int32_t a, int32_t b, int32_t n, int32_t g, double rotation,
                         CapDef* def)
{
    // Beyond 360 spokes the whole-degree step is 0 and every spoke would lie on the first.
    if (n <= 0 || n > kMaxSpokes || !def)
        return kBadArguments;
    // Whole degrees only: 7 spokes give a step of 51, and 7 x 51 = 357 leaves 3 degrees over after
    // the last one.
    int32_t step = 360 / n;
    // The distance from the centre to the middle of the ring: a = 120 and b = 80 give f = 50, and
    // ring, its width, is 20.
    int32_t f = static_cast<int32_t>((int64_t{a} + b) / 4);
    int32_t ring = static_cast<int32_t>((int64_t{a} - b) / 2);
    SList* items = def->items;
    if (type == 2)
        return Obj_AddSquareThermalLines(w, items, f, g / 2, ring);
    // The round ends take ring / 2 out of the gap on each side, so it is added here. With g = 10
    // and ring = 20 the path stops at 15 and the ink at 5, which leaves the gap of 10. Types 2 and
    // 3 return before the spokes and the rotation are used.
    if (type == 3)
        return Obj_AddSquareThermalCorners(w, items, f, (g + ring) / 2, ring);
    if (type != 0 && type != 1)
        return kDone;
    GeomPoint k[4];
    // For arcs the gap is widened by a full ring width, because each round end extends half of it
    // back into the gap.
    Geom_SpokeCorners(b, a, type == 0 ? g : g + ring, &k[0], &k[1], &k[2], &k[3]);
    for (int i = 0; i < n; ++i) {
        double here = double(i) * step;
        double next = here + step;
        if (type == 0) {
            addSectors(w, items, k, here, step, 1, {0, 0});
            continue;
        }
        GeomPoint s = Geom_RotateVector((k[2].x + k[3].x) / 2, k[3].y, here);
        GeomPoint e = Geom_RotateVector((k[0].x + k[1].x) / 2, k[1].y, next);
        Obj_AddArcOnActive(w, items, 0, 1, ring, f, 0, 0, s.x, s.y, e.x, e.y);
    }
    // The rotation is applied to the definition and not just to the items made above, so items
    // that were in it before the call turn as well.
    if (rotation != 0.0)
        Obj_TransformOwnerItems(def, rotation, 0, 1.0);
    return kDone;
}

void Obj_ItemListTraits(const SList* items, int* hasClear, int* hasPolygon, int* hasFlatLine)
{
    int clear = 0, polygon = 0, flat = 0;
    // Stops as soon as all three traits are found. An empty list leaves all of them 0.
    for (const Item* item = Item_First(items); item && !(clear && polygon && flat); item = item->next) {
        int kind = Item_GetKind(item);
        clear |= (item->fill & kFillClear) != 0;
        polygon |= kind == kItemPolygon;
        flat |= kind == kItemLine && (item->fill & kFillRoundEnds) == 0;
    }
    // Each result pointer may be null when the caller does not need that answer.
    if (hasClear)
        *hasClear = clear;
    if (hasPolygon)
        *hasPolygon = polygon;
    if (hasFlatLine)
        *hasFlatLine = flat;
}
