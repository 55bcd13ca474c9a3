// Shapes of drawn items added to lists: rectangles and circles drawn with a pen, stroked arcs,
// and lines drawn with a round, square or rectangular pen.
#include <algorithm>
#include <cmath>
#include <new>

#include "platform/kyvexpe/internal/kyvexpe_clip.h"
#include "platform/kyvexpe/internal/kyvexpe_geo.h"

namespace {

using kpe::Seg;

// Compared only with LineToPoly's end style; any other value gives square ends.
constexpr int32_t kRoundEnds = 4;

// Rounds halves away from zero (2.5 gives 3, -2.5 gives -3) and then saturates, so a shape pushed
// past the 32-bit range stops at its edge instead of wrapping.
int32_t clampCoord(double v)
{
    return int32_t(std::clamp(std::llround(v), (long long)INT32_MIN, (long long)INT32_MAX));
}

cs_POINTREC pt(double x, double y)
{
    return {clampCoord(x), clampCoord(y)};
}

Seg straight(cs_POINTREC a, cs_POINTREC b)
{
    return Seg{a, b, {0, 0}, 0, false, false};
}

// Drops a side of no length. roundedBox needs this when the corners use up a side: a box 10 wide
// with rc 5 has no straight top or bottom.
void addStraight(std::vector<Seg>& segs, cs_POINTREC a, cs_POINTREC b)
{
    if (!kpe::samePt(a, b))
        segs.push_back(straight(a, b));
}

// Keeps the corners in the order given; the callers pass them clockwise. A failed allocation gives
// null, which addTo reports as failure.
PERectRec* newRect(cs_POINTREC a, cs_POINTREC b, cs_POINTREC c, cs_POINTREC d)
{
    auto* r = new (std::nothrow) PERectRec();
    if (r) {
        r->p[0] = a;
        r->p[1] = b;
        r->p[2] = c;
        r->p[3] = d;
    }
    return r;
}

// Accepts the result of a builder unchecked, since a null piece simply fails. The list itself is
// not tested, so each caller must have checked asList(l) first.
bool addTo(PEGeom l, PEGeomRec* g)
{
    if (!g)
        return false;
    kpe::appendMember(kpe::asList(l), g);
    return true;
}

// Clockwise outline of the box with corners rounded by rc (sharp when rc is 0).
void roundedBox(int64_t x0, int64_t y0, int64_t x1, int64_t y1, int64_t rc, std::vector<Seg>& segs)
{
    // Narrows without clamping: the caller must have checked that the box fits 32 bits.
    auto p = [](int64_t x, int64_t y) { return cs_POINTREC{int32_t(x), int32_t(y)}; };
    if (rc <= 0) {
        cs_POINTREC c[4] = {p(x0, y1), p(x1, y1), p(x1, y0), p(x0, y0)};
        for (int i = 0; i < 4; ++i)
            segs.push_back(straight(c[i], c[(i + 1) % 4]));
        return;
    }
    int32_t r = int32_t(rc);
    addStraight(segs, p(x0 + rc, y1), p(x1 - rc, y1));
    // Each corner is a quarter circle centred rc in from both sides. For a box 0..100 by 0..60
    // with rc 10, this one runs from (90, 60) to (100, 50) about (90, 50).
    segs.push_back(Seg{p(x1 - rc, y1), p(x1, y1 - rc), p(x1 - rc, y1 - rc), r, true, true});
    addStraight(segs, p(x1, y1 - rc), p(x1, y0 + rc));
    segs.push_back(Seg{p(x1, y0 + rc), p(x1 - rc, y0), p(x1 - rc, y0 + rc), r, true, true});
    addStraight(segs, p(x1 - rc, y0), p(x0 + rc, y0));
    segs.push_back(Seg{p(x0 + rc, y0), p(x0, y0 + rc), p(x0 + rc, y0 + rc), r, true, true});
    addStraight(segs, p(x0, y0 + rc), p(x0, y1 - rc));
    segs.push_back(Seg{p(x0, y1 - rc), p(x0 + rc, y1), p(x0 + rc, y1 - rc), r, true, true});
}

PEPathRec* circlePolygon(int32_t cx, int32_t cy, int32_t r)
{
    PECircleRec c;
    c.cx = cx;
    c.cy = cy;
    c.r = r;
    std::vector<Seg> segs;
    kpe::circleSegs(c, segs);
    return kpe::newPolygonFromSegs(segs);
}

// The radius comes in as 64 bits so that a radius plus half a pen can be tested here before it is
// narrowed.
PECircleRec* newDisc(int32_t cx, int32_t cy, int64_t r)
{
    if (r < 1 || r > INT32_MAX)
        return nullptr;
    return static_cast<PECircleRec*>(KyvexPE_NewPECircle({cx, cy}, int32_t(r), 1));
}

// The stadium round a straight segment: clockwise, sides at half the width, round ends.
PEPathRec* stadium(const Seg& s, double half)
{
    double dx = double(s.e.x) - s.s.x, dy = double(s.e.y) - s.s.y;
    double len = std::hypot(dx, dy);
    // The direction turned left by 90 degrees and scaled to half the width. From (0, 0) to (100,
    // 0) with half 10 it is (0, 10), so the sides run at y 10 and, coming back, at y -10. The ends
    // must differ, as len is a divisor.
    double nx = -dy / len * half, ny = dx / len * half;
    int32_t r = clampCoord(half);
    cs_POINTREC sl = pt(s.s.x + nx, s.s.y + ny), el = pt(s.e.x + nx, s.e.y + ny);
    cs_POINTREC er = pt(s.e.x - nx, s.e.y - ny), sr = pt(s.s.x - nx, s.s.y - ny);
    std::vector<Seg> segs{straight(sl, el), Seg{el, er, s.e, r, true, true}, straight(er, sr),
                          Seg{sr, sl, s.s, r, true, true}};
    return kpe::newPolygonFromSegs(segs);
}

// A square-ended panel along a straight segment: the band extended by half the width each way.
PERectRec* panel(const Seg& s, double half)
{
    double dx = double(s.e.x) - s.s.x, dy = double(s.e.y) - s.s.y;
    double len = std::hypot(dx, dy);
    // The direction scaled to half the width serves both as the extension and, turned, as the
    // sideways offset. From (0, 0) to (100, 0) with half 10 the corners are (-10, 10), (110, 10),
    // (110, -10) and (-10, -10).
    double ux = dx / len * half, uy = dy / len * half;
    return newRect(pt(s.s.x - ux - uy, s.s.y - uy + ux), pt(s.e.x + ux - uy, s.e.y + uy + ux),
                   pt(s.e.x + ux + uy, s.e.y + uy - ux), pt(s.s.x - ux + uy, s.s.y - uy - ux));
}

// The arc record has no direction flag set here, so a clockwise segment has its ends swapped and
// the stored arc runs counter-clockwise in either case.
PEArcRec* strokedArc(const Seg& s, int32_t w, bool roundEnds)
{
    auto* a = new (std::nothrow) PEArcRec();
    if (!a)
        return nullptr;
    a->cx = s.c.x;
    a->cy = s.c.y;
    a->r = s.r;
    a->s = s.cw ? s.e : s.s;
    a->e = s.cw ? s.s : s.e;
    a->width = w;
    a->roundEnds = roundEnds;
    return a;
}

// True with segs still empty means the line has a vertex but no segment; the callers then draw a
// single dot at only, the first vertex.
bool lineSegs(PEGeom line, std::vector<Seg>& segs, cs_POINTREC& only)
{
    const PEPathRec* p = kpe::asPath(line);
    if (!p || p->v.empty())
        return false;
    kpe::pathSegs(*p, segs);
    only = {p->v[0].x, p->v[0].y};
    return true;
}

// Convex hull (clockwise) of the w x h rectangles at both ends of a straight piece.
PEPathRec* sweptRect(cs_POINTREC a, cs_POINTREC b, int32_t w, int32_t h)
{
    // Whole halves: an odd size loses one unit, so w 5 reaches 2 to each side.
    int64_t hw = w / 2, hh = h / 2;
    std::vector<cs_POINTREC> pts;
    for (cs_POINTREC c : {a, b})
        for (int sx : {-1, 1})
            for (int sy : {-1, 1})
                pts.push_back(pt(double(c.x + sx * hw), double(c.y + sy * hh)));
    // The hull is built in two passes over the points sorted by x, then y; both passes depend on
    // this order.
    std::sort(pts.begin(), pts.end(), [](cs_POINTREC l, cs_POINTREC r) { return l.x < r.x || (l.x == r.x && l.y < r.y); });
    std::vector<cs_POINTREC> hull(2 * pts.size());
    size_t k = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
        // Drops the last point unless it makes a strict turn in the hull's direction, so points
        // along an edge and repeated points go too.
        while (k >= 2 && kpe::orient(hull[k - 2], hull[k - 1], pts[i]) >= 0)
            --k;
        hull[k++] = pts[i];
    }
    // The way back from right to left. t keeps this pass from removing the end of the first chain.
    for (size_t i = pts.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && kpe::orient(hull[k - 2], hull[k - 1], pts[i - 1]) >= 0)
            --k;
        hull[k++] = pts[i - 1];
    }
    // The second pass ends on the starting point again, so the last entry is a repeat.
    hull.resize(k - 1);
    std::vector<Seg> segs;
    for (size_t i = 0; i < hull.size(); ++i)
        segs.push_back(straight(hull[i], hull[(i + 1) % hull.size()]));
    return kpe::newPolygonFromSegs(segs);
}

} // namespace

// Draws the rectangle's outline with a w by h pen centred on its edges, or fills it when solid is
// set. The two corners may come in any order. An empty or out-of-range outer box answers 0 and
// adds nothing.
int32_t KyvexPE_AddRect(PEGeom l, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t w, int32_t h,
                        int32_t square, int32_t solid)
{
    if (!kpe::asList(l) || w < 0 || h < 0)
        return 0;
    // 64-bit sums, so that the range test below sees the true edges and not wrapped ones.
    int64_t hw = w / 2, hh = h / 2;
    int64_t X0 = int64_t(std::min(x1, x2)) - hw, X1 = int64_t(std::max(x1, x2)) + hw;
    int64_t Y0 = int64_t(std::min(y1, y2)) - hh, Y1 = int64_t(std::max(y1, y2)) + hh;
    if (X0 >= X1 || Y0 >= Y1 || X0 < INT32_MIN || Y0 < INT32_MIN || X1 > INT32_MAX || Y1 > INT32_MAX)
        return 0;
    // The opening lies a whole pen inside the outer box: x 0..100 with w 10 gives an outer box of
    // -5..105 and an opening of 5..95. When the strokes meet, no opening is left and the shape is
    // filled.
    int64_t ix0 = X0 + 2 * hw, ix1 = X1 - 2 * hw, iy0 = Y0 + 2 * hh, iy1 = Y1 - 2 * hh;
    bool open = !solid && ix0 < ix1 && iy0 < iy1;
    // Half the smaller pen side, capped at half the box so that opposite corners cannot overlap. A
    // pen of 10 by 6 gives 3.
    int64_t rc = square || w == 0 || h == 0 ? 0 : std::min({int64_t(std::min(w, h) / 2), (X1 - X0) / 2, (Y1 - Y0) / 2});
    if (rc == 0 && !open) {
        auto p = [](int64_t x, int64_t y) { return cs_POINTREC{int32_t(x), int32_t(y)}; };
        return addTo(l, newRect(p(X0, Y1), p(X1, Y1), p(X1, Y0), p(X0, Y0))) ? 1 : 0;
    }
    std::vector<Seg> segs;
    roundedBox(X0, Y0, X1, Y1, rc, segs);
    PEPathRec* poly = kpe::newPolygonFromSegs(segs);
    if (!poly)
        return 0;
    if (open) {
        std::vector<Seg> inner;
        roundedBox(ix0, iy0, ix1, iy1, 0, inner);
        // The inner box is built clockwise like the outline, hence the reversal before it becomes
        // a void.
        PEPathRec* hole = kpe::newLineFromSegs(inner, true);
        if (hole)
            kpe::reversePath(*hole);
        // On failure both shapes are still held only here, so both are deleted; deleting a null
        // hole is harmless.
        if (!hole || !KyvexPE_AddVoidLine(poly, hole)) {
            delete hole;
            delete poly;
            return 0;
        }
    }
    return addTo(l, poly) ? 1 : 0;
}

int32_t KyvexPE_AddCircle(PEGeom l, int32_t cx, int32_t cy, int32_t r, int32_t w, int32_t solid)
{
    if (!kpe::asList(l) || r < 0 || w < 0)
        return 0;
    // r 50 with w 10 gives a ring from 45 to 55; r 4 with w 10 gives an inner radius of -1, so the
    // stroke covers the centre and a disc of 9 is added.
    int64_t outer = int64_t(r) + w / 2, inner = int64_t(r) - w / 2;
    // A hollow circle of no width adds nothing yet counts as success.
    if (!solid && w == 0)
        return 1;
    if (solid || inner < 1)
        return addTo(l, newDisc(cx, cy, outer)) ? 1 : 0;
    if (int64_t(cx) - outer < INT32_MIN || int64_t(cx) + outer > INT32_MAX || int64_t(cy) - outer < INT32_MIN ||
        int64_t(cy) + outer > INT32_MAX)
        return 0;
    PEPathRec* ring = circlePolygon(cx, cy, int32_t(outer));
    if (!ring || !KyvexPE_AddVoidCircle(ring, cx, cy, int32_t(inner))) {
        delete ring;
        return 0;
    }
    return addTo(l, ring) ? 1 : 0;
}

int32_t KyvexPE_AddArc(PEGeom l, int32_t cx, int32_t cy, int32_t r, int32_t sx, int32_t sy, int32_t ex, int32_t ey,
                       int32_t w)
{
    if (!kpe::asList(l) || r < 1 || w < 0)
        return 0;
    Seg s{{sx, sy}, {ex, ey}, {cx, cy}, r, true, false};
    return addTo(l, strokedArc(s, w, true)) ? 1 : 0;
}

// Adds one separate piece for each segment; neighbours are not merged. When a piece fails, those
// added before it stay in the list, so a caller that needs all or nothing should pass a fresh
// list.
int32_t KyvexPE_LineToPoly(PEGeom l, PEGeom line, int32_t w, int32_t endStyle)
{
    std::vector<Seg> segs;
    cs_POINTREC only;
    if (!kpe::asList(l) || w < 1 || !lineSegs(line, segs, only))
        return 0;
    double half = w / 2.0;
    bool round = endStyle == kRoundEnds;
    if (segs.empty()) {
        if (round)
            return addTo(l, newDisc(only.x, only.y, w / 2)) ? 1 : 0;
        return KyvexPE_AddRect(l, only.x, only.y, only.x, only.y, w, w, 1, 1);
    }
    for (const Seg& s : segs) {
        PEGeomRec* piece = s.arc ? static_cast<PEGeomRec*>(strokedArc(s, w, round))
                                 : (round ? static_cast<PEGeomRec*>(stadium(s, half)) : panel(s, half));
        if (!addTo(l, piece))
            return 0;
    }
    return 1;
}

// Gives the same pieces as KyvexPE_LineToPoly with an end style other than kRoundEnds.
int32_t KyvexPE_AddLineAsPanels(PEGeom l, PEGeom line, int32_t w)
{
    std::vector<Seg> segs;
    cs_POINTREC only;
    if (!kpe::asList(l) || w < 1 || !lineSegs(line, segs, only))
        return 0;
    if (segs.empty())
        return KyvexPE_AddRect(l, only.x, only.y, only.x, only.y, w, w, 1, 1);
    for (const Seg& s : segs) {
        PEGeomRec* piece = s.arc ? static_cast<PEGeomRec*>(strokedArc(s, w, false)) : panel(s, w / 2.0);
        if (!addTo(l, piece))
            return 0;
    }
    return 1;
}

// Unlike the round and square pens, this one keeps its axes while it moves, so the stroke's
// thickness depends on direction. Arcs are therefore cut into chords and each chord is swept by
// itself.
int32_t KyvexPE_AddLineWithRect(PEGeom l, PEGeom line, int32_t w, int32_t h)
{
    std::vector<Seg> segs;
    cs_POINTREC only;
    if (!kpe::asList(l) || w < 1 || h < 1 || !lineSegs(line, segs, only))
        return 0;
    if (segs.empty())
        return KyvexPE_AddRect(l, only.x, only.y, only.x, only.y, w, h, 1, 1);
    kpe::BoolCtx ctx(kpe::deviation());
    ctx.record = false;
    for (const Seg& s : segs) {
        kpe::CPath chords;
        kpe::chordChain(ctx, {s}, chords);
        // The segment's end is added so that the last chord reaches it; n points then give n - 1
        // swept pieces.
        chords.push_back(kpe::CPt(s.e.x, s.e.y));
        for (size_t i = 1; i < chords.size(); ++i) {
            cs_POINTREC a{int32_t(chords[i - 1].X), int32_t(chords[i - 1].Y)};
            cs_POINTREC b{int32_t(chords[i].X), int32_t(chords[i].Y)};
            if (!addTo(l, sweptRect(a, b, w, h)))
                return 0;
        }
    }
    return 1;
}
