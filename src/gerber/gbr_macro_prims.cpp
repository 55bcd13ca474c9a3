// The primitives of aperture macros as design items. Parameters are file units; a point is
// converted, turned about the macro's origin by the primitive's rotation and then passed through
// the caller's transform. A size or coordinate outside the coordinate range, a negative size or a
// count beyond its cap leaves the whole primitive out (warned with 443/5).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <utility>
#include <vector>

#include "apertures/ap_fab.h"
#include "gerber/internal/gbr_macro_run.h"
#include "model/draw_attr.h"
#include "model/geom_arc.h"
#include "model/item.h"
#include "model/units.h"
#include "model/vertex.h"

namespace {

// Exposure 1 is dark; 0 and every other value clear.
bool darkOf(double exposure) { return exposure >= 0.5 && exposure < 1.5; }

// A file length in internal units, rounded half away from zero; false outside the coordinate
// range (NaN and infinities included).
bool toInternal(const GbrMacroRun& run, double value, int32_t* out)
{
    const double units = value * Units_PerUserUnit(run.options.metric ? kUnitsMm : kUnitsInch);
    if (!(std::fabs(units) <= kUnitsLimit))
        return false;
    *out = Geom_Round(units);
    return true;
}

bool toSize(const GbrMacroRun& run, double value, int32_t* out) { return value >= 0.0 && toInternal(run, value, out); }

// A count in [low, high]; false for anything else (NaN included).
bool toCount(double value, int low, int high, int* out)
{
    if (!(value >= low && value < high + 1.0))
        return false;
    *out = static_cast<int>(value);
    return true;
}

void outOfRange(GbrMacroRun& run) { Gbr_MacroWarn(run, 5, 0); }

// Places points of one primitive: converted, turned and transformed. ok turns false for the
// first point outside the range; the primitive is then left out.
class Placer {
public:
    Placer(GbrMacroRun& owner, double rotation) : run(owner)
    {
        ok = std::isfinite(rotation);
        degrees = ok ? std::fmod(rotation, 360.0) : 0.0;
    }
    GeomPoint At(double x, double y)
    {
        int32_t ix = 0, iy = 0;
        if (!toInternal(run, x, &ix) || !toInternal(run, y, &iy))
            ok = false;
        return AtInternal(ix, iy);
    }
    GeomPoint AtInternal(int64_t x, int64_t y)
    {
        if (x < -kUnitsLimit || x > kUnitsLimit || y < -kUnitsLimit || y > kUnitsLimit) {
            ok = false;
            return GeomPoint{0, 0};
        }
        GeomPoint p{static_cast<int32_t>(x), static_cast<int32_t>(y)};
        if (degrees != 0.0)
            p = Geom_RotateVector(p.x, p.y, degrees);
        if (run.options.transform)
            run.options.transform(run.options.transformContext, &p);
        return p;
    }
    bool ok = true;

private:
    GbrMacroRun& run;
    double degrees = 0.0;
};

// Room for one more item; past the cap the instantiation makes nothing more (warned once).
bool room(GbrMacroRun& run)
{
    if (!run.full && run.itemCount >= kGbrMacroMaxItems) {
        run.full = true;
        Gbr_MacroWarn(run, 7, 0);
    }
    return !run.full;
}

DrawAttr attrOf(bool dark, int32_t width)
{
    return DrawAttr{nullptr, -1, dark ? kFillFilled : kFillFilled | kFillClear, width};
}

void addCircle(GbrMacroRun& run, bool dark, GeomPoint c, int32_t r)
{
    DrawAttr a = attrOf(dark, 0);
    if (r > 0 && room(run) && Item_AddCircle(run.items, c.x, c.y, r, &a))
        ++run.itemCount;
}

// A flat-ended line; when its ends meet, a circle of the given radius instead.
void addLine(GbrMacroRun& run, bool dark, GeomPoint a, GeomPoint b, int32_t width, int32_t meetRadius)
{
    if (a.x == b.x && a.y == b.y) {
        addCircle(run, dark, a, meetRadius);
        return;
    }
    if (width <= 0 || !room(run))
        return;
    SList* v = Node_NewList();
    Vtx_Append(v, a.x, a.y, 0);
    Vtx_Append(v, b.x, b.y, 0);
    DrawAttr attr = attrOf(dark, width);
    if (Item_AddLine(run.items, v, &attr))
        ++run.itemCount;
}

// The outline (taken over) closed and made a polygon.
void addPolygon(GbrMacroRun& run, bool dark, SList* outline)
{
    Vertex* first = Vtx_First(outline);
    Vertex* last = static_cast<Vertex*>(outline->tail);
    if (first && (first->x != last->x || first->y != last->y))
        Vtx_Append(outline, first->x, first->y, 0);
    if (!room(run)) {
        Vtx_FreeList(outline, 1);
        return;
    }
    DrawAttr attr = attrOf(dark, 0);
    if (Item_AddPolygon(run.items, outline, &attr, 1, kPolyPlain))
        ++run.itemCount;
}

} // namespace

// 1: exposure, diameter, centre x, centre y [, rotation].
void Gbr_PrimCircle(GbrMacroRun& run, GbrMacroParams& p)
{
    const bool dark = darkOf(p.Value(0, 0.0));
    const double diameter = p.Value(1, 0.0);
    const double cx = p.Value(2, 0.0), cy = p.Value(3, 0.0);
    Placer place(run, p.Value(4, 0.0));
    GeomPoint c = place.At(cx, cy);
    int32_t r = 0;
    if (!place.ok || !toSize(run, diameter / 2.0, &r))
        return outOfRange(run);
    addCircle(run, dark, c, r);
}

// 4: exposure, n, then n + 1 points, then rotation. Only the points the statement gives are
// taken, so the work is bounded by the text.
void Gbr_PrimOutline(GbrMacroRun& run, GbrMacroParams& p)
{
    const bool dark = darkOf(p.Value(0, 0.0));
    int n = 0;
    if (!toCount(p.Value(1, 0.0), 1, kGbrMacroMaxOutlinePoints, &n))
        return outOfRange(run);
    const int given = (p.Count() - 2) / 2;
    const int points = given < n + 1 ? given : n + 1;
    Placer place(run, p.Value(2 + 2 * (n + 1), 0.0));
    SList* outline = Node_NewList();
    for (int i = 0; i < points; ++i) {
        const double x = p.Value(2 + 2 * i, 0.0);
        GeomPoint q = place.At(x, p.Value(3 + 2 * i, 0.0));
        Vtx_Append(outline, q.x, q.y, 0);
    }
    if (!place.ok || points < 3) {
        Vtx_FreeList(outline, 1);
        if (!place.ok)
            outOfRange(run);
        return;
    }
    addPolygon(run, dark, outline);
}

// 5: exposure, vertices, centre x, centre y, diameter (10), rotation (0).
void Gbr_PrimPolygon(GbrMacroRun& run, GbrMacroParams& p)
{
    const bool dark = darkOf(p.Value(0, 0.0));
    int n = 0;
    if (!toCount(p.Value(1, 0.0), 3, kGbrMacroMaxPolygonVertices, &n))
        return outOfRange(run);
    const double cx = p.Value(2, 0.0), cy = p.Value(3, 0.0);
    const double r = p.Value(4, 10.0) / 2.0;
    Placer place(run, p.Value(5, 0.0));
    int32_t check = 0;
    if (!toSize(run, r, &check))
        return outOfRange(run);
    SList* outline = Node_NewList();
    for (int k = 0; k < n; ++k) {
        const double a = 360.0 * k / n * kGeomDegToRad;
        GeomPoint q = place.At(cx + r * std::cos(a), cy + r * std::sin(a));
        Vtx_Append(outline, q.x, q.y, 0);
    }
    if (!place.ok) {
        Vtx_FreeList(outline, 1);
        return outOfRange(run);
    }
    addPolygon(run, dark, outline);
}

namespace {

// Chords of the rings of one moire: every ring takes the same number, so that the chord points
// of all rings lie on the same rays from the centre and each ring's outline lies wholly inside
// the void of the ring around it. Their sagitta stays within the aperture deviation and, where
// the count allows, below half the gap, so that the polygon engine can tell the rings apart by
// their discs. At least 8 and at most kRingChordsMax a circle (the most keeps a thousand rings of
// the largest radius to a few million vertices whatever deviation the settings give).
constexpr int kRingChordsMin = 8;
constexpr int kRingChordsMax = 1024;
constexpr int64_t kRingGapMargin = 8; // units beyond twice the sagitta that keep rings apart

int ringChords(int64_t outer, int64_t gap)
{
    double sagitta = std::max<int32_t>(1, ApFab_ArcDeviation());
    if (gap > 0)
        sagitta = std::clamp((gap - kRingGapMargin) / 2.0, 1.0, sagitta);
    if (outer <= sagitta)
        return kRingChordsMin;
    const double n = std::ceil(kGeomPi / std::acos(1.0 - sagitta / static_cast<double>(outer)));
    return n >= kRingChordsMax ? kRingChordsMax : n <= kRingChordsMin ? kRingChordsMin : static_cast<int>(n);
}

// How far the chords of a circle of that radius lie inside it at most.
double ringSagitta(int64_t radius, int n) { return static_cast<double>(radius) * (1.0 - std::cos(kGeomPi / n)); }

// A closed vertex ring of n chords about c, the first point on the ray of angle 0.
SList* chordRing(GeomPoint c, int64_t radius, int n)
{
    SList* ring = Node_NewList();
    for (int k = 0; k < n; ++k) {
        const double a = 2.0 * kGeomPi * k / n;
        Vtx_Append(ring, static_cast<int32_t>(c.x + std::llround(radius * std::cos(a))),
                   static_cast<int32_t>(c.y + std::llround(radius * std::sin(a))), 0);
    }
    Vtx_Append(ring, Vtx_First(ring)->x, Vtx_First(ring)->y, 0);
    return ring;
}

// The dark area between the radii about c: one polygon with one void (a shape with a hole), or
// a disc when nothing is left inside. The caller keeps c + outer within the 32-bit range.
void addAnnulus(GbrMacroRun& run, GeomPoint c, int64_t outer, int64_t inner, int n)
{
    if (inner <= 0) {
        addCircle(run, true, c, static_cast<int32_t>(outer));
        return;
    }
    if (!room(run))
        return;
    DrawAttr attr = attrOf(true, 0);
    Item* ring = Item_AddPolygon(run.items, chordRing(c, outer, n), &attr, 1, kPolyType2);
    if (!ring)
        return;
    ++run.itemCount;
    Item_AddPolygon(ring->poly.voids, chordRing(c, inner, n), &attr, 1, kPolyPlain);
}

// Rings of thickness t every t + g from the outer radius o inwards that lie wholly outside the
// centre; none when they have no thickness.
int64_t ringsThatFit(int64_t o, int64_t t, int64_t g)
{
    return t > 0 && o >= t ? (o - t) / (t + g) + 1 : 0;
}

} // namespace

// 6: centre x, centre y, outer diameter, ring thickness, gap, maximum rings (1), cross-hair
// thickness, cross-hair length, rotation (0). Every part is dark: rings from the outside in, each
// one dark annulus (rings without a gap between them, or with one too narrow for the chords, one
// annulus together), and a cross-hair of two dark lines; nothing of the macro's earlier primitives is cleared. Rings that would reach
// past the centre are not made, so the work is bounded by the rings that fit; more than
// kGbrMacroMaxMoireRings of them are cut to that many (warned with 443/8).
void Gbr_PrimMoire(GbrMacroRun& run, GbrMacroParams& p)
{
    const double cx = p.Value(0, 0.0), cy = p.Value(1, 0.0);
    const double outer = p.Value(2, 0.0), thick = p.Value(3, 0.0), gap = p.Value(4, 0.0);
    const double wanted = p.Value(5, 1.0);
    const double hairWidth = p.Value(6, 0.0), hairLength = p.Value(7, 0.0);
    Placer place(run, p.Value(8, 0.0));
    GeomPoint c = place.At(cx, cy);
    int32_t o = 0, t = 0, g = 0, hw = 0, hl = 0;
    if (!place.ok || !(wanted >= 0.0) || !toSize(run, outer / 2.0, &o) || !toSize(run, thick, &t) ||
        !toSize(run, gap, &g) || !toSize(run, hairWidth, &hw) || !toSize(run, hairLength, &hl))
        return outOfRange(run);
    const int64_t fit = ringsThatFit(o, t, g);
    int64_t rings = wanted >= static_cast<double>(fit) ? fit : static_cast<int64_t>(wanted);
    if (rings > kGbrMacroMaxMoireRings) {
        Gbr_MacroWarn(run, 8, kGbrMacroMaxMoireRings);
        rings = kGbrMacroMaxMoireRings;
    }
    const int64_t reach = std::max(std::llabs(c.x), std::llabs(c.y)) + o;
    if (rings > 0 && reach > INT32_MAX)
        return outOfRange(run);
    const int n = ringChords(o, g);
    // Gaps narrower than the chords can keep open are taken as closed, as the polygon engine
    // takes curves closer than its deviation: the rings then make one annulus.
    const bool joined = g < 2.0 * ringSagitta(o, n) + kRingGapMargin;
    if (joined && rings > 0)
        addAnnulus(run, c, o, o - rings * t - (rings - 1) * g, n);
    for (int64_t i = 0, r = o; !joined && i < rings; ++i, r -= int64_t{g} + t)
        addAnnulus(run, c, r, r - t, n);
    if (hw <= 0 || hl <= 0)
        return;
    int32_t ix = 0, iy = 0;
    toInternal(run, cx, &ix);
    toInternal(run, cy, &iy);
    const int64_t half = hl / 2;
    GeomPoint a = place.AtInternal(ix - half, iy), b = place.AtInternal(ix + half, iy);
    GeomPoint d = place.AtInternal(ix, iy - half), e = place.AtInternal(ix, iy + half);
    if (!place.ok)
        return outOfRange(run);
    addLine(run, true, a, b, hw, 0);
    addLine(run, true, d, e, hw, 0);
}

namespace {

// Chords for an arc of the radius spanning the angle (radians): as many a radian as a whole
// circle of that radius takes, at least one.
int arcChords(int64_t radius, double span)
{
    const double n = std::ceil(ringChords(radius, 0) * span / (2.0 * kGeomPi) - 1e-9);
    return n < 1.0 ? 1 : static_cast<int>(n);
}

// Appends the chord points of the arc of radius r about the origin strictly between the angles
// from and to (radians, either way round); the caller gives the end points themselves.
void arcInterior(std::vector<std::pair<double, double>>& pts, double r, double from, double to)
{
    const int n = arcChords(std::llround(r), std::fabs(to - from));
    for (int k = 1; k < n; ++k) {
        const double a = from + (to - from) * k / n;
        pts.emplace_back(r * std::cos(a), r * std::sin(a));
    }
}

// The outline about the origin of the ring segment between the gaps along +x and +y of half
// width h: the gap edges are parallel to the gaps' centre lines, the arcs chords. Empty when the
// gaps leave nothing of the ring; without an inner arc when the gaps' corner lies outside the
// inner circle.
std::vector<std::pair<double, double>> thermalSegment(double ro, double ri, double h)
{
    std::vector<std::pair<double, double>> pts;
    if (h * std::sqrt(2.0) >= ro)
        return pts;
    const double xo = std::sqrt(ro * ro - h * h), ao = std::atan2(h, xo);
    if (ri <= h * std::sqrt(2.0)) {
        pts.emplace_back(h, h);
        pts.emplace_back(xo, h);
        arcInterior(pts, ro, ao, kGeomPi / 2 - ao);
        pts.emplace_back(h, xo);
        return pts;
    }
    const double xi = std::sqrt(ri * ri - h * h), ai = std::atan2(h, xi);
    pts.emplace_back(xi, h);
    pts.emplace_back(xo, h);
    arcInterior(pts, ro, ao, kGeomPi / 2 - ao);
    pts.emplace_back(h, xo);
    pts.emplace_back(h, xi);
    arcInterior(pts, ri, kGeomPi / 2 - ai, ai);
    return pts;
}

} // namespace

// 7: centre x, centre y, outer diameter (10), inner diameter (5), gap (2), rotation (0). The ring
// between the diameters less two crossing gaps of the gap's width through the centre: four dark
// ring segments, or one dark annulus without gaps; nothing of the macro's earlier primitives is
// cleared. An inner diameter not below the outer, or gaps that leave nothing of the ring, leave
// the primitive out (warned with 443/5).
void Gbr_PrimThermal(GbrMacroRun& run, GbrMacroParams& p)
{
    const double cx = p.Value(0, 0.0), cy = p.Value(1, 0.0);
    const double outer = p.Value(2, 10.0), inner = p.Value(3, 5.0), gap = p.Value(4, 2.0);
    Placer place(run, p.Value(5, 0.0));
    int32_t ix = 0, iy = 0, ro = 0, ri = 0, g = 0;
    if (!toInternal(run, cx, &ix) || !toInternal(run, cy, &iy) || !toSize(run, outer / 2.0, &ro) ||
        !toSize(run, inner / 2.0, &ri) || !toSize(run, gap, &g) || ri >= ro)
        return outOfRange(run);
    GeomPoint c = place.AtInternal(ix, iy);
    if (g == 0) {
        const int64_t reach = std::max(std::llabs(c.x), std::llabs(c.y)) + ro;
        if (!place.ok || reach > INT32_MAX)
            return outOfRange(run);
        return addAnnulus(run, c, ro, ri, ringChords(ro, 0));
    }
    const std::vector<std::pair<double, double>> segment = thermalSegment(ro, ri, g / 2.0);
    if (segment.empty())
        return outOfRange(run);
    SList* outlines[4] = {};
    for (int quarter = 0; quarter < 4; ++quarter) {
        outlines[quarter] = Node_NewList();
        for (const auto& [x, y] : segment) {
            int64_t u = std::llround(x), v = std::llround(y);
            for (int turn = 0; turn < quarter; ++turn)
                u = -std::exchange(v, u);
            GeomPoint q = place.AtInternal(ix + u, iy + v);
            Vtx_Append(outlines[quarter], q.x, q.y, 0);
        }
    }
    for (SList* outline : outlines) {
        if (place.ok)
            addPolygon(run, true, outline);
        else
            Vtx_FreeList(outline, 1);
    }
    if (!place.ok)
        outOfRange(run);
}

// 20 (and the old 2): exposure, width, start x, start y, end x, end y [, rotation].
void Gbr_PrimVectorLine(GbrMacroRun& run, GbrMacroParams& p)
{
    const bool dark = darkOf(p.Value(0, 0.0));
    const double width = p.Value(1, 0.0);
    const double sx = p.Value(2, 0.0), sy = p.Value(3, 0.0), ex = p.Value(4, 0.0), ey = p.Value(5, 0.0);
    Placer place(run, p.Value(6, 0.0));
    GeomPoint a = place.At(sx, sy), b = place.At(ex, ey);
    int32_t w = 0;
    if (!place.ok || !toSize(run, width, &w))
        return outOfRange(run);
    addLine(run, dark, a, b, w, w / 2);
}

namespace {

// The rectangle of 21 and 22 as a flat-ended line along its width at mid height.
void rectLine(GbrMacroRun& run, GbrMacroParams& p, bool centred)
{
    const bool dark = darkOf(p.Value(0, 0.0));
    const double width = p.Value(1, 0.0), height = p.Value(2, 0.0);
    const double x = p.Value(3, 0.0), y = p.Value(4, 0.0);
    Placer place(run, p.Value(5, 0.0));
    const double x0 = centred ? x - width / 2.0 : x;
    const double ym = centred ? y : y + height / 2.0;
    GeomPoint a = place.At(x0, ym), b = place.At(x0 + width, ym);
    int32_t w = 0, h = 0;
    if (!place.ok || !toSize(run, width, &w) || !toSize(run, height, &h))
        return outOfRange(run);
    addLine(run, dark, a, b, h, w / 2);
}

} // namespace

// 21: exposure, width, height, centre x, centre y [, rotation].
void Gbr_PrimCenterLine(GbrMacroRun& run, GbrMacroParams& p) { rectLine(run, p, true); }

// 22: exposure, width, height, lower-left x, lower-left y [, rotation].
void Gbr_PrimLowerLeftLine(GbrMacroRun& run, GbrMacroParams& p) { rectLine(run, p, false); }
