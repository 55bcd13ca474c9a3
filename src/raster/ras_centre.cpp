// Painting by pixel centres: polygons by their crossings, convex shapes grown by a radius by their
// sections through each row of centres, and strokes, flashes, texts and layers built of them.
#include "raster/ras_centre.h"

#include <algorithm>
#include <cmath>

#include "library/text_layout.h"
#include "model/aperture_base.h"
#include "model/draw_attr.h"
#include "model/item.h"
#include "model/item_ops.h"
#include "model/model_services.h"
#include "model/net_node.h"
#include "model/vertex.h"
#include "raster/ras_draw.h"
#include "walk/walk_obj.h"

namespace {

using Pt = RasCentrePoint;

// The farthest a chord may lie from the arc it follows, as a share of a pixel.
constexpr double kChordShare = 1.0 / 64;

// Rows whose centre y lies in [lo, hi), clipped to the bitmap; false when there are none.
bool rowsOf(const RasterBitmap* b, double lo, double hi, int64_t* r0, int64_t* r1)
{
    // Row r has its centre at ymin + r x pixelSize. With ymin 0 and pixel size 100, [100, 300)
    // gives rows 1 and 2, and a neighbour starting at 300 begins with row 3, so shapes that share
    // an edge never share a row. The limits are clamped as doubles, before the integer conversion
    // could overflow.
    const double p = b->pixelSize;
    const double first = std::max(0.0, std::ceil((lo - b->ymin) / p));
    const double last = std::min(double(b->height) - 1, std::ceil((hi - b->ymin) / p) - 1);
    if (!(first <= last))
        return false;
    *r0 = int64_t(first);
    *r1 = int64_t(last);
    // When lo equals hi the last row falls below the first, so a shape without height gets no
    // rows.
    return true;
}

// The pixels of the row whose centre x lies in [lo, hi).
void fillCentres(RasterBitmap* b, int64_t row, double lo, double hi, int value)
{
    // Same half-open rule as rowsOf, in x: with xmin 0 and pixel size 100, [50, 250) takes columns
    // 1 and 2. Clamping before the casts keeps far-off coordinates within 32 bits.
    const double p = b->pixelSize;
    const double c0 = std::max(0.0, std::ceil((lo - b->xmin) / p));
    const double c1 = std::min(double(b->width) - 1, std::ceil((hi - b->xmin) / p) - 1);
    if (c0 <= c1)
        Ras_FillSpanClamped(b, int32_t(row), int32_t(c0), int32_t(c1), value);
}

// True when the box (world units) meets the bitmap's centres grown by a pixel.
bool meets(const RasterBitmap* b, double xmin, double ymin, double xmax, double ymax)
{
    // Only a quick rejection: a box that passes may still paint nothing, because the fills clip to
    // the bitmap themselves.
    const double p = b->pixelSize;
    return xmin <= b->xmax + p && xmax >= b->xmin - p && ymin <= b->ymax + p && ymax >= b->ymin - p;
}

bool meetsBox(const RasterBitmap* b, const Box& box)
{
    // A box with xmin above xmax counts as empty and meets nothing.
    return box.xmin <= box.xmax && meets(b, box.xmin, box.ymin, box.xmax, box.ymax);
}

// Positive when c lies to the left of the line from o to a, negative to the right, zero when the
// three are collinear: (0,0), (1,0), (0,1) gives 1.
double cross(const Pt& o, const Pt& a, const Pt& c) { return (a.x - o.x) * (c.y - o.y) - (a.y - o.y) * (c.x - o.x); }

// The convex hull, counter-clockwise, collinear points dropped: one point or two for a degenerate
// set.
std::vector<Pt> hullOf(std::vector<Pt> pts)
{
    // The sort serves two purposes: it puts equal points side by side for the removal, and it
    // gives the left-to-right order that the two chains below need.
    std::sort(pts.begin(), pts.end(), [](const Pt& a, const Pt& c) { return a.x < c.x || (a.x == c.x && a.y < c.y); });
    pts.erase(std::unique(pts.begin(), pts.end(), [](const Pt& a, const Pt& c) { return a.x == c.x && a.y == c.y; }),
              pts.end());
    if (pts.size() < 3)
        return pts;
    std::vector<Pt> h(2 * pts.size());
    size_t k = 0;
    // The lower chain, left to right. A point that makes no left turn is dropped, and the zero
    // case removes collinear points.
    for (const Pt& q : pts) {
        while (k >= 2 && cross(h[k - 2], h[k - 1], q) <= 0)
            --k;
        h[k++] = q;
    }
    // The upper chain runs back from the last point but one. The limit k + 1 protects the end of
    // the lower chain from being popped.
    for (size_t i = pts.size() - 1, lower = k + 1; i-- > 0;) {
        while (k >= lower && cross(h[k - 2], h[k - 1], pts[i]) <= 0)
            --k;
        h[k++] = pts[i];
    }
    // The upper chain ends on the starting point again, so the last entry is dropped. Three
    // collinear points (0,0), (1,0), (2,0) leave just (0,0) and (2,0).
    h.resize(k - 1);
    return h;
}

// Callers start from lo = +infinity and hi = -infinity, so lo stays above hi until a first x is
// found.
void widen(double* lo, double* hi, double x)
{
    *lo = std::min(*lo, x);
    *hi = std::max(*hi, x);
}

// The section of a convex polygon (points in order) through the line y, boundary included.
void polygonSection(const Pt* pts, size_t n, double y, double* lo, double* hi)
{
    // Results are added to lo and hi, never reset, so several shapes can be merged into one
    // section. The lowest and highest crossing describe the section only because the polygon is
    // convex.
    for (size_t i = 0; i < n; ++i) {
        const Pt& a = pts[i];
        const Pt& c = pts[(i + 1) % n];
        if (y < std::min(a.y, c.y) || y > std::max(a.y, c.y))
            continue;
        // A horizontal edge contributes both ends and must be kept away from the division below.
        if (a.y == c.y) {
            widen(lo, hi, a.x);
            widen(lo, hi, c.x);
        } else {
            // The edge from (0,0) to (100,200) crosses y = 50 at x = 25.
            widen(lo, hi, a.x + (y - a.y) * (c.x - a.x) / (c.y - a.y));
        }
    }
}

// The hull grown by r: its own section, the discs about its corners and the bands along its edges.
void fillHull(RasterBitmap* b, const std::vector<Pt>& h, double r, int value)
{
    if (h.empty())
        return;
    // The extents are those of the points alone; the radius is added on all sides in the test
    // below.
    double xmin = h[0].x, xmax = h[0].x, ymin = h[0].y, ymax = h[0].y;
    for (const Pt& q : h) {
        xmin = std::min(xmin, q.x);
        xmax = std::max(xmax, q.x);
        ymin = std::min(ymin, q.y);
        ymax = std::max(ymax, q.y);
    }
    int64_t r0 = 0, r1 = 0;
    if (!meets(b, xmin - r, ymin - r, xmax + r, ymax + r) || !rowsOf(b, ymin - r, ymax + r, &r0, &r1))
        return;
    // The bands: each edge moved out by r either way.
    std::vector<Pt> bands;
    // Bands matter for slanted edges: a row between two corners may miss both discs, and the hull
    // of a two-point stroke then gives a single x with no width. A radius of 0 needs neither bands
    // nor discs.
    if (r > 0 && h.size() > 1)
        for (size_t i = 0; i < h.size(); ++i) {
            const Pt& a = h[i];
            const Pt& c = h[(i + 1) % h.size()];
            const double len = std::hypot(c.x - a.x, c.y - a.y);
            // A single repeated point has no direction, and its normal would divide by zero.
            if (len == 0)
                continue;
            // The edge's normal scaled to r: from (0,0) to (30,40) with r = 10 it is (-8, 6). A
            // two-point hull produces the same band twice, which does not change the section.
            const double nx = (a.y - c.y) / len * r, ny = (c.x - a.x) / len * r;
            bands.insert(bands.end(), {Pt{a.x + nx, a.y + ny}, Pt{c.x + nx, c.y + ny}, Pt{c.x - nx, c.y - ny},
                                       Pt{a.x - nx, a.y - ny}});
        }
    for (int64_t row = r0; row <= r1; ++row) {
        // Computed afresh from the row number, so no rounding error builds up over a tall shape.
        const double y = double(b->ymin) + double(row) * b->pixelSize;
        double lo = HUGE_VAL, hi = -HUGE_VAL;
        polygonSection(h.data(), h.size(), y, &lo, &hi);
        if (r > 0) {
            for (const Pt& q : h) {
                const double dy = y - q.y;
                if (std::fabs(dy) <= r) {
                    // Half the disc's chord at this height: r = 50 and dy = 30 give 40. The test
                    // on dy keeps the root's argument from going negative.
                    const double dx = std::sqrt(r * r - dy * dy);
                    widen(&lo, &hi, q.x - dx);
                    widen(&lo, &hi, q.x + dx);
                }
            }
            for (size_t i = 0; i + 3 < bands.size(); i += 4)
                polygonSection(&bands[i], 4, y, &lo, &hi);
        }
        // The grown shape is convex, so one span per row covers it without gaps. Rows that found
        // nothing, or only touch a single point, are left out.
        if (lo < hi)
            fillCentres(b, row, lo, hi, value);
    }
}

// A pen that the centres can draw: a convex core (about the stroke's point) grown by a radius.
struct Pen {
    // Offsets from the stroke's point, not world coordinates; sweep adds the position. The points
    // must form a convex shape.
    std::vector<Pt> core;
    double radius = 0;
    bool exact = false; // false: the pen draws with its mask
    // Leaves exact false as well, so code that falls back on the mask must test this flag first.
    bool none = false;  // width 0: nothing is drawn
};

bool convex(const std::vector<Pt>& ring)
{
    // Remembers the first nonzero turn and fails on a turn the other way. Either direction round
    // the ring is accepted, and collinear points are ignored.
    int sense = 0;
    for (size_t i = 0; i < ring.size(); ++i) {
        const double c = cross(ring[i], ring[(i + 1) % ring.size()], ring[(i + 2) % ring.size()]);
        const int s = c > 0 ? 1 : c < 0 ? -1 : 0;
        if (s != 0 && sense != 0 && s != sense)
            return false;
        if (s != 0)
            sense = s;
    }
    return true;
}

std::vector<Pt> cornersOf(const Box& r)
{
    return {Pt{double(r.xmin), double(r.ymin)}, Pt{double(r.xmax), double(r.ymin)}, Pt{double(r.xmax), double(r.ymax)},
            Pt{double(r.xmin), double(r.ymax)}};
}

std::vector<Pt> pointsOf(const SList* vertices)
{
    std::vector<Pt> pts;
    // Keeps the list's order and any repeated points; callers that need a clean outline pass the
    // result through hullOf or ringOf.
    for (const Vertex* v = Vtx_First(vertices); v; v = Vtx_Next(v))
        pts.push_back(Pt{double(v->x), double(v->y)});
    return pts;
}

// The aperture's shape as a pen: a lone filled item of its draw list that is a disc, a round-ended
// line of one segment, a rectangle or a convex polygon without voids.
Pen apertureShape(const Aperture* ap)
{
    // Every early return or unmatched case leaves the pen inexact, which sends the caller to the
    // mask drawing.
    Pen pen;
    const SList* items = ap ? ap->GetDrawList() : nullptr;
    const Item* it = items ? Item_First(items) : nullptr;
    // A second item in the list, or a clear one, already rules out a single convex shape.
    if (!it || it->next || (it->fill & kFillClear))
        return pen;
    switch (it->kind & kItemKindMask) {
    case kItemCircle:
        pen.core = {Pt{double(it->circle.cx), double(it->circle.cy)}};
        pen.radius = it->circle.radius;
        pen.exact = it->circle.radius > 0;
        break;
    case kItemLine: {
        std::vector<Pt> pts = pointsOf(it->line.vertices);
        // One vertex is accepted too and acts as a disc of the line's width; with two the core is
        // the segment itself.
        if ((it->fill & kFillRoundEnds) && it->width > 0 && !pts.empty() && pts.size() <= 2) {
            pen.core = pts;
            pen.radius = it->width / 2.0;
            pen.exact = true;
        }
        break;
    }
    case kItemRect:
        pen.core = cornersOf(it->rect.rect);
        pen.exact = true;
        break;
    case kItemPolygon: {
        std::vector<Pt> ring = pointsOf(it->poly.outline);
        if (it->poly.polyType != kPolyType2 && !Item_First(it->poly.voids) && ring.size() >= 3 && convex(ring)) {
            // The hull drops collinear points and fixes the order, so the pen carries as few
            // points as possible into each sweep.
            pen.core = hullOf(ring);
            pen.exact = true;
        }
        break;
    }
    default:
        break;
    }
    return pen;
}

// The pen of an object: a round of its width, its D-code aperture for a negative width, none for
// width 0.
Pen penOf(Workspace* w, int32_t width, int32_t aperture)
{
    Pen pen;
    // A width of 200 becomes a disc of radius 100. Halving as a double keeps the half unit of an
    // odd width.
    if (width > 0) {
        pen.core = {Pt{0, 0}};
        pen.radius = width / 2.0;
        pen.exact = true;
        return pen;
    }
    if (width == 0) {
        pen.none = true;
        return pen;
    }
    const Aperture* ap = Model_Services().getAperture(w, aperture);
    // An unknown aperture draws nothing, unlike a known one of a complex shape, which draws with
    // its mask.
    if (!ap) {
        pen.none = true;
        return pen;
    }
    return apertureShape(ap);
}

// The pen swept from a to c.
void sweep(RasterBitmap* b, const Pen& pen, Pt a, Pt c, int value)
{
    // Placing the core at both ends and taking the hull gives exactly the area a convex core
    // covers while it moves in a straight line. With a equal to c this is a single flash. The
    // radius is applied afterwards by fillHull.
    std::vector<Pt> pts;
    pts.reserve(2 * pen.core.size());
    for (const Pt& q : pen.core) {
        pts.push_back(Pt{q.x + a.x, q.y + a.y});
        pts.push_back(Pt{q.x + c.x, q.y + c.y});
    }
    fillHull(b, hullOf(std::move(pts)), pen.radius, value);
}

void strokePath(RasterBitmap* b, const Pen& pen, const std::vector<Pt>& pts, int value)
{
    // A lone point still leaves a mark of the pen, while an empty path draws nothing.
    if (pts.size() == 1)
        sweep(b, pen, pts[0], pts[0], value);
    // Each segment is painted with the full pen at both ends, which fills the joints; repainting
    // the overlap with the same value changes nothing.
    for (size_t i = 0; i + 1 < pts.size(); ++i)
        sweep(b, pen, pts[i], pts[i + 1], value);
}

// The arc counter-clockwise from s to e about c (s equal to e: the full circle) as chords within
// the share of a pixel; the radius goes from the start's to the end's.
std::vector<Pt> arcPoints(const RasterBitmap* b, Pt s, Pt e, Pt c)
{
    // Start and end may lie at slightly different distances from the centre; the chords move
    // evenly from one radius to the other.
    const double rs = std::hypot(s.x - c.x, s.y - c.y), re = std::hypot(e.x - c.x, e.y - c.y);
    const double a0 = std::atan2(s.y - c.y, s.x - c.x);
    const bool full = s.x == e.x && s.y == e.y;
    double turn = full ? 2 * kGeomPi : std::atan2(e.y - c.y, e.x - c.x) - a0;
    // Brings the angle into the counter-clockwise range: from 90 to 0 degrees the difference is
    // -90, which becomes 270.
    while (turn <= 0)
        turn += 2 * kGeomPi;
    const double r = std::max(rs, re);
    const double tolerance = b->pixelSize * kChordShare;
    // A chord over the angle s lies r x (1 - cos(s / 2)) from its arc, solved here for s. Pixel
    // size 6,400 allows 100 units; at radius 10,000 the step is about 0.283, so a full circle
    // takes 23 chords. Radii within the tolerance use quarter turns, because the arc cosine could
    // leave its domain.
    const double step = r > tolerance ? 2 * std::acos(1 - tolerance / r) : kGeomPi / 2;
    // At least one chord, and an upper limit that bounds the memory for huge arcs at tiny pixels.
    const int64_t n = std::clamp<int64_t>(int64_t(std::ceil(turn / step)), 1, 1 << 20);
    std::vector<Pt> pts;
    pts.reserve(size_t(n) + 1);
    pts.push_back(s);
    for (int64_t i = 1; i < n; ++i) {
        const double t = double(i) / double(n), a = a0 + turn * t, radius = rs + (re - rs) * t;
        pts.push_back(Pt{c.x + radius * std::cos(a), c.y + radius * std::sin(a)});
    }
    // The given end point is used instead of a computed one, so the arc meets its neighbours
    // without rounding gaps and a full circle closes exactly.
    pts.push_back(full ? s : e);
    return pts;
}

bool arcMeets(const RasterBitmap* b, Pt s, Pt c, double grow)
{
    // Tests the box of a whole circle, not of the arc alone, so an arc that misses the bitmap may
    // still pass and is clipped later.
    const double r = std::hypot(s.x - c.x, s.y - c.y) + grow;
    return meets(b, c.x - r, c.y - r, c.x + r, c.y + r);
}

// The greatest distance from the stroke's point at which the pen paints: a core point at (30,40)
// with radius 10 gives 60.
double reach(const Pen& pen)
{
    double far = 0;
    for (const Pt& q : pen.core)
        far = std::max(far, std::hypot(q.x, q.y));
    return far + pen.radius;
}

// A butt-ended segment of the width: the rectangle along it.
void buttSegment(RasterBitmap* b, Pt a, Pt c, double width, int value)
{
    const double len = std::hypot(c.x - a.x, c.y - a.y);
    // Without length there is no direction to lay the rectangle along, so nothing is drawn,
    // whereas a round-ended stroke would leave a disc.
    if (len == 0 || width <= 0)
        return;
    const double nx = (a.y - c.y) / len * width / 2, ny = (c.x - a.x) / len * width / 2;
    fillHull(b, hullOf({Pt{a.x + nx, a.y + ny}, Pt{c.x + nx, c.y + ny}, Pt{c.x - nx, c.y - ny}, Pt{a.x - nx, a.y - ny}}),
             0, value);
}

void ringOf(RasCentrePolygon* p, const SList* vertices, int32_t ox, int32_t oy, bool isVoid)
{
    std::vector<GeomPoint> ring;
    // Repeated neighbours are skipped, compared after the shift since the stored points are
    // already moved.
    for (const Vertex* v = Vtx_First(vertices); v; v = Vtx_Next(v))
        if (ring.empty() || ring.back().x != v->x + ox || ring.back().y != v->y + oy)
            ring.push_back(GeomPoint{v->x + ox, v->y + oy});
    // Ras_CentreAddRing closes the ring itself, so an explicit closing point is removed here.
    if (ring.size() > 1 && ring.front().x == ring.back().x && ring.front().y == ring.back().y)
        ring.pop_back();
    Ras_CentreAddRing(p, ring, isVoid);
}

// A butt-ended arc: each chord's piece of the band between the radii half the width in and out.
void buttArc(RasterBitmap* b, const std::vector<Pt>& pts, Pt c, double width, int value)
{
    // Moves a point half the width along its radius, outward and inward. A point on the centre has
    // no radius direction and stays where it is.
    const auto offsets = [&](const Pt& q, Pt* out, Pt* in) {
        const double len = std::hypot(q.x - c.x, q.y - c.y);
        const double ux = len > 0 ? (q.x - c.x) / len * width / 2 : 0, uy = len > 0 ? (q.y - c.y) / len * width / 2 : 0;
        *out = Pt{q.x + ux, q.y + uy};
        *in = Pt{q.x - ux, q.y - uy};
    };
    // Neighbouring pieces share the radial edge at their common point, so the half-open fill
    // leaves no seam between them.
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
        Pt o0, i0, o1, i1;
        offsets(pts[i], &o0, &i0);
        offsets(pts[i + 1], &o1, &i1);
        fillHull(b, hullOf({o0, o1, i1, i0}), 0, value);
    }
}

// A line item's path (or a round-ended arc's chords) with its width: round ended, or butt ended
// without the round-ends bit.
void strokeItem(RasterBitmap* b, const Item* it, const std::vector<Pt>& pts, int value)
{
    if (it->fill & kFillRoundEnds) {
        // The exact flag stays false here, which does no harm because strokePath never reads it.
        Pen round;
        round.core = {Pt{0, 0}};
        round.radius = it->width / 2.0;
        strokePath(b, round, pts, value);
        return;
    }
    for (size_t i = 0; i + 1 < pts.size(); ++i)
        buttSegment(b, pts[i], pts[i + 1], it->width, value);
}

// One filled item of an aperture's draw list moved by (ox, oy).
void drawListItem(RasterBitmap* b, const Item* it, int32_t ox, int32_t oy, int value)
{
    // The clear bit of an item is not looked at: everything is painted with the given value. Lists
    // with clear items must be sorted out before, as Ras_CentreFlash does.
    const Pt at{double(ox), double(oy)};
    const auto moved = [&](std::vector<Pt> pts) {
        for (Pt& q : pts)
            q = Pt{q.x + at.x, q.y + at.y};
        return pts;
    };
    switch (it->kind & kItemKindMask) {
    case kItemCircle:
        fillHull(b, {Pt{it->circle.cx + at.x, it->circle.cy + at.y}}, it->circle.radius, value);
        break;
    case kItemLine: {
        const std::vector<Pt> pts = moved(pointsOf(it->line.vertices));
        if (it->width <= 0)
            break;
        strokeItem(b, it, pts, value);
        break;
    }
    case kItemRect:
        fillHull(b, hullOf(moved(cornersOf(it->rect.rect))), 0, value);
        break;
    case kItemArc: {
        const ItemArcTail& a = it->arc;
        if (it->width <= 0)
            break;
        const Pt c{a.cx + at.x, a.cy + at.y};
        const std::vector<Pt> pts = arcPoints(b, Pt{a.sx + at.x, a.sy + at.y}, Pt{a.ex + at.x, a.ey + at.y}, c);
        // Both styles use the same chords; only the butt-ended one needs the centre, to cut its
        // pieces along the radii.
        if (it->fill & kFillRoundEnds)
            strokeItem(b, it, pts, value);
        else
            buttArc(b, pts, c, it->width, value);
        break;
    }
    case kItemPolygon: {
        if (it->poly.polyType == kPolyType2)
            break;
        // Outline and voids go into one polygon, because their windings must be summed together
        // for the voids to stay open.
        std::vector<RasCentrePolygon> polys(1);
        ringOf(&polys[0], it->poly.outline, ox, oy, false);
        for (const Item* v = Item_First(it->poly.voids); v; v = v->next)
            ringOf(&polys[0], v->poly.outline, ox, oy, true);
        Ras_CentreFillPolygons(b, polys, value);
        break;
    }
    default:
        break;
    }
}

std::vector<Pt> walkPoints(ObjWalk* walk, bool sub)
{
    std::vector<Pt> pts;
    WalkVertex v{};
    int r = sub ? Walk_SubObjVertexFirst(walk, &v) : Walk_ObjVertexFirst(walk, &v);
    // Any result other than found ends the path, so the points gathered so far are returned.
    for (; r == kWalkFound; r = sub ? Walk_SubObjVertexNext(walk, &v) : Walk_ObjVertexNext(walk, &v))
        pts.push_back(Pt{double(v.x), double(v.y)});
    return pts;
}

// A path of the walk (the object's own, or its current sub-object's) with the hit's pen.
int pathHit(Workspace* w, RasterBitmap* b, ApertureMask** list, const ObjHit* hit, ObjWalk* walk, bool sub,
            int value)
{
    const Pen pen = penOf(w, hit->width, hit->aperture);
    // Must come before the exact test, as a pen of no width would otherwise reach the mask
    // drawing.
    if (pen.none)
        return kRasOk;
    if (!pen.exact)
        return Ras_DrawPathHit(w, b, list, hit, walk, sub, value);
    strokePath(b, pen, walkPoints(walk, sub), value);
    return kRasOk;
}

int polygonHit(Workspace* w, RasterBitmap* b, ApertureMask** list, const ObjHit* hit, ObjWalk* walk, int value)
{
    if (hit->polyType != kPolyFilled)
        return kRasOk;
    // The object's own outline is stroked first, then the drawn sub-objects inside it, each with
    // the pen of its own hit.
    int r = pathHit(w, b, list, hit, walk, false, value);
    ObjHit fill{};
    // The loop condition also checks r, so the first failure stops the walk and is returned.
    for (int s = Walk_ObjDrawFirst(w, walk, &fill); r == kRasOk && s == kWalkFound; s = Walk_ObjDrawNext(w, walk, &fill)) {
        Box grown;
        Walk_HitExtentsWithAperture(&grown, w, &fill);
        if (meetsBox(b, grown))
            r = pathHit(w, b, list, &fill, walk, true, value);
    }
    return r;
}

int textHit(Workspace* w, RasterBitmap* b, ApertureMask** list, const ObjHit* hit, ObjWalk* walk, int value)
{
    const Pen pen = penOf(w, hit->width, hit->aperture);
    // A pen that needs its mask hands over the whole text. A pen that draws nothing still goes on,
    // because the layout may contain polygons, which need no pen.
    if (!pen.exact && !pen.none)
        return Ras_DrawObjHit(w, b, list, hit, walk, value);
    DrawAttr attr{nullptr, hit->aperture, hit->fill, hit->width};
    SList* strokes = TextLayout_ToStrokes(w, &attr, hit->text, &hit->style, hit->tsx, hit->tsy, hit->tex, hit->tey, nullptr,
                                    nullptr, kTextAdvance);
    if (!strokes)
        return kRasNoMemory;
    for (const Item* it = Item_First(strokes); it; it = it->next) {
        const int kind = it->kind & kItemKindMask;
        if (kind == kItemPolygon) {
            drawListItem(b, it, 0, 0, value);
            continue;
        }
        // Each stroke carries its own width and aperture, so the pen is worked out again; here
        // both none and mask pens skip the stroke.
        const Pen p = penOf(w, it->width, it->aperture);
        if (!p.exact)
            continue;
        if (kind == kItemArc) {
            const ItemArcTail& a = it->arc;
            strokePath(b, p, arcPoints(b, Pt{double(a.sx), double(a.sy)}, Pt{double(a.ex), double(a.ey)},
                                       Pt{double(a.cx), double(a.cy)}),
                       value);
        } else if (kind == kItemLine) {
            strokePath(b, p, pointsOf(it->line.vertices), value);
        }
    }
    // The strokes belong to this function once created, so any new exit from the loop must free
    // them too.
    TextLayout_FreeStrokes(w, strokes);
    return kRasOk;
}

// A design item's path stroked with its D-code pen, or with the pen's mask when the centres cannot
// draw it.
int itemPath(Workspace* w, RasterBitmap* b, ApertureMask** list, const Item* it, const std::vector<Pt>& pts,
             int value)
{
    // The pen depends on the item's aperture alone; its width is not consulted.
    const Aperture* ap = Model_Services().getAperture(w, it->aperture);
    if (!ap)
        return kRasOk;
    const Pen pen = apertureShape(ap);
    // Ras_DrawItem answers nonzero for success, the reverse of the result codes here, hence the
    // translation.
    if (!pen.exact)
        return Ras_DrawItem(w, it, b, 0, 0, list, value) ? kRasOk : kRasNoMemory;
    strokePath(b, pen, pts, value);
    return kRasOk;
}

} // namespace

void Ras_CentreHole(RasterBitmap* b, int32_t x, int32_t y, int32_t diameter, int value)
{
    // A hole is a single point grown by half the diameter; halving as a double gives 12.5 for a
    // diameter of 25.
    if (diameter > 0 && Ras_IsValid(b))
        fillHull(b, {Pt{double(x), double(y)}}, diameter / 2.0, value);
}

int Ras_CentreItem(Workspace* w, const Item* it, RasterBitmap* b, ApertureMask** list, int value)
{
    if (!Ras_IsValid(b) || !it)
        return kRasOk;
    switch (it->kind & kItemKindMask) {
    case kItemLine:
        return itemPath(w, b, list, it, pointsOf(it->line.vertices), value);
    case kItemRect:
        // A rectangle is filled solid and takes no pen, unlike the line, circle and arc cases.
        fillHull(b, hullOf(cornersOf(it->rect.rect)), 0, value);
        return kRasOk;
    case kItemCircle: {
        const ItemCircleTail& c = it->circle;
        // Passing the same point as start and end makes arcPoints return the full circle.
        const Pt centre{double(c.cx), double(c.cy)}, s{centre.x + c.radius, centre.y};
        return itemPath(w, b, list, it, arcPoints(b, s, s, centre), value);
    }
    case kItemArc: {
        const ItemArcTail& a = it->arc;
        return itemPath(w, b, list, it,
                        arcPoints(b, Pt{double(a.sx), double(a.sy)}, Pt{double(a.ex), double(a.ey)},
                                  Pt{double(a.cx), double(a.cy)}),
                        value);
    }
    case kItemPolygon:
        if (it->poly.polyType == kPolyFilled) {
            // Fills are items themselves and come back through this function, so they may be of
            // any kind handled here. The first failure ends the whole polygon, leaving what was
            // already painted.
            for (const Item* f = Item_First(it->poly.fills); f; f = f->next)
                if (Ras_CentreItem(w, f, b, list, value) != kRasOk)
                    return kRasNoMemory;
            for (const NetNode* n = Node_First(it->poly.nodes); n; n = Node_Next(n))
                if (Ras_CentreFlash(w, b, list, Model_Services().getAperture(w, n->aperture), n->x, n->y, value) !=
                    kRasOk)
                    return kRasNoMemory;
        } else {
            drawListItem(b, it, 0, 0, value); // solid with its voids; type 2 draws nothing
        }
        return kRasOk;
    default:
        return kRasOk;
    }
}

void Ras_CentreAddRing(RasCentrePolygon* p, const std::vector<GeomPoint>& given, bool isVoid)
{
    std::vector<GeomPoint> ring = given;
    double twice = 0;
    for (size_t i = 0; i < ring.size(); ++i) {
        const GeomPoint& a = ring[i];
        const GeomPoint& c = ring[(i + 1) % ring.size()];
        // Sums twice the signed area, positive for a counter-clockwise ring: a square of side 10
        // starting at (0,0) and going right first gives 200.
        twice += double(a.x) * c.y - double(c.x) * a.y;
    }
    // Outlines are turned counter-clockwise and voids clockwise whatever order they came in, so
    // that their windings cancel in Ras_CentreFillPolygons.
    if ((twice < 0) != isVoid)
        std::reverse(ring.begin(), ring.end());
    for (size_t i = 0; i < ring.size(); ++i) {
        const GeomPoint& a = ring[i];
        const GeomPoint& c = ring[(i + 1) % ring.size()];
        // Horizontal edges are left out: a half-open row range never contains them, and the
        // crossing formula would divide by zero. Their points still count for the box.
        if (a.y != c.y)
            p->edges.push_back(RasCentrePolygon::Edge{double(a.x), double(a.y), double(c.x), double(c.y)});
        p->box.xmin = std::min(p->box.xmin, a.x);
        p->box.xmax = std::max(p->box.xmax, a.x);
        p->box.ymin = std::min(p->box.ymin, a.y);
        p->box.ymax = std::max(p->box.ymax, a.y);
    }
}

void Ras_CentreFillPolygons(RasterBitmap* b, const std::vector<RasCentrePolygon>& polys, int value)
{
    if (!Ras_IsValid(b))
        return;
    // Per row the crossings: x and the edge's sense (+1 upward).
    std::vector<std::vector<std::pair<double, int>>> rows(static_cast<size_t>(b->height));
    // The rows that received crossings, so a small polygon on a tall bitmap does not sort and
    // clear every row.
    std::vector<int64_t> touched;
    for (const RasCentrePolygon& poly : polys) {
        if (!meetsBox(b, poly.box))
            continue;
        for (const RasCentrePolygon::Edge& e : poly.edges) {
            int64_t r0 = 0, r1 = 0;
            // Each edge takes its lower end but not its upper, so a vertex between two rising
            // edges is counted once and a peak not at all.
            if (!rowsOf(b, std::min(e.y0, e.y1), std::max(e.y0, e.y1), &r0, &r1))
                continue;
            for (int64_t r = r0; r <= r1; ++r) {
                const double y = double(b->ymin) + double(r) * b->pixelSize;
                auto& row = rows[static_cast<size_t>(r)];
                // A row is noted only at its first crossing; later edges of the same polygon find
                // it filled already.
                if (row.empty())
                    touched.push_back(r);
                row.push_back({e.x0 + (y - e.y0) * (e.x1 - e.x0) / (e.y1 - e.y0), e.y1 > e.y0 ? 1 : -1});
            }
        }
        for (int64_t r : touched) {
            auto& row = rows[static_cast<size_t>(r)];
            std::sort(row.begin(), row.end());
            int winding = 0;
            // Paints where the winding is not zero. An outline crossed at 0 and 100 with a void
            // from 40 to 60 gives the sums -1, 0, -1, 0, so [0, 40) and [60, 100) are filled.
            for (size_t i = 0; i + 1 < row.size(); ++i) {
                winding += row[i].second;
                if (winding != 0)
                    fillCentres(b, r, row[i].first, row[i + 1].first, value);
            }
            // Rows must be empty before the next polygon: each is filled on its own, so
            // overlapping polygons add up instead of cancelling.
            row.clear();
        }
        touched.clear();
    }
}

void Ras_CentreFillConvex(RasterBitmap* b, const RasCentreConvex& shape, int value)
{
    if (Ras_IsValid(b))
        fillHull(b, hullOf(shape.points), shape.radius, value);
}

int Ras_CentreFlash(Workspace* w, RasterBitmap* b, ApertureMask** list, const Aperture* aperture, int32_t x,
                    int32_t y, int value)
{
    if (!Ras_IsValid(b) || !aperture)
        return kRasOk;
    const Box e = aperture->GetExtents();
    // The offset is added in doubles, so an aperture near the coordinate limit cannot overflow.
    if (e.xmin > e.xmax || !meets(b, double(e.xmin) + x, double(e.ymin) + y, double(e.xmax) + x, double(e.ymax) + y))
        return kRasOk;
    const SList* items = aperture->GetDrawList();
    // Items painted straight into the bitmap cannot leave gaps in each other, so a list with clear
    // parts takes the other route.
    if (Item_ListHasClear(items))
        return Ras_FlashIfVisible(w, b, list, aperture, x, y, value);
    for (const Item* it = Item_First(items); it; it = it->next)
        drawListItem(b, it, x, y, value);
    return kRasOk;
}

int Ras_CentreObjHit(Workspace* w, RasterBitmap* b, ApertureMask** list, const ObjHit* hit, ObjWalk* walk,
                     int value)
{
    if (!Ras_IsValid(b) || !hit)
        return kRasOk;
    Box grown;
    // The extents include the pen, so an object whose path lies outside but whose edge reaches in
    // is kept.
    Walk_HitExtentsWithAperture(&grown, w, hit);
    if (!meetsBox(b, grown))
        return kRasOk;
    switch (hit->kind) {
    case kItemLine:
        return pathHit(w, b, list, hit, walk, false, value);
    case kItemCircle:
    case kItemArc: {
        const Pen pen = penOf(w, hit->width, hit->aperture);
        if (pen.none)
            return kRasOk;
        if (!pen.exact)
            return Ras_DrawObjHit(w, b, list, hit, walk, value);
        const Pt c{double(hit->cx), double(hit->cy)};
        const Pt s = hit->kind == kItemCircle ? Pt{c.x + hit->radius, c.y} : Pt{double(hit->sx), double(hit->sy)};
        const Pt e = hit->kind == kItemCircle ? s : Pt{double(hit->ex), double(hit->ey)};
        // A second rejection by the circle and the pen's reach, made before the chords are
        // computed.
        if (arcMeets(b, s, c, reach(pen)))
            strokePath(b, pen, arcPoints(b, s, e, c), value);
        return kRasOk;
    }
    case kItemText:
        return textHit(w, b, list, hit, walk, value);
    case kItemPolygon:
        return polygonHit(w, b, list, hit, walk, value);
    default:
        return kRasOk;
    }
}

int Ras_CentreLayerObjects(Workspace* w, RasterBitmap* b, Layer* layer, ApertureMask** list, int value)
{
    PadObjWalk* pads = nullptr;
    PadHit pad{};
    int r = Walk_PadObjFirst(w, layer, &pads, &pad);
    // The pads are painted completely before the object walk starts.
    for (; r == kWalkFound; r = Walk_PadObjNext(w, pads, &pad))
        if (Ras_CentreFlash(w, b, list, Model_Services().getAperture(w, pad.aperture), pad.x, pad.y, value) != kRasOk) {
            // The walk is freed here because it is abandoned midway; an early exit added to this
            // loop has to do the same.
            Walk_PadObjFree(pads);
            return kRasNoMemory;
        }
    // The loop ends both at the last pad and when memory runs out; only this test tells them
    // apart.
    if (r == kWalkNoMemory)
        return kRasNoMemory;
    ObjWalk* objects = nullptr;
    ObjHit hit{};
    for (r = Walk_ObjFirst(w, layer, &objects, &hit); r == kWalkFound; r = Walk_ObjNext(w, objects, &hit))
        if (Ras_CentreObjHit(w, b, list, &hit, objects, value) != kRasOk) {
            Walk_ObjFree(objects);
            return kRasNoMemory;
        }
    // As with the pads, the last result of the walk decides between a normal end and a lack of
    // memory.
    return r == kWalkNoMemory ? kRasNoMemory : kRasOk;
}
