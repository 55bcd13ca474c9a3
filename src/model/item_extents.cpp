// Item extents, stroked segment outlines and the fitting of an arc's end points.
#include "model/item_extents.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <limits>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "model/aperture_base.h"
#include "model/geom_arc.h"
#include "model/geom_box.h"
#include "model/geom_circle.h"
#include "model/model_services.h"
#include "model/vertex.h"

namespace {

// The null aperture stands for 30 mils on every side.
constexpr int32_t kNullApertureGrowth = 381000;
// The sides below which a slanted segment's offsets take the short form (segmentOffset).
constexpr int64_t kShortSide = int64_t {1} << 24;

// The offset of a segment's sides from its centre line, as Geom_PerpendicularOffset gives it. A
// level or upright segment (most tracks) needs no square root: its offset is the half width
// across it, which the general form gives exactly too once rounded (its quotient is off by far
// less than a half). Lengths past 32 bits are left to the general form, which narrows them.
void segmentOffset(GeomPoint p, GeomPoint q, int32_t half, int32_t* dx, int32_t* dy)
{
    const int64_t across = std::llabs(int64_t{q.x} - p.x), along = std::llabs(int64_t{q.y} - p.y);
    constexpr int64_t kLongest = std::numeric_limits<int32_t>::max();
    if ((across == 0) != (along == 0) && across <= kLongest && along <= kLongest) {
        *dx = across == 0 ? half : 0;
        *dy = across == 0 ? 0 : half;
        return;
    }
    // A slanted segment shorter than 2^24 on both axes (every track of a board): the square of its
    // length is below 2^50, where the truncated double root is the exact integer root, so the
    // general form's steps are taken here without its calls. Its quotients and its rounding half
    // away from zero are the same for either sign, so the sizes along the axes give the sizes of
    // its offsets. Item_SetLineBoxes takes the same steps for many segments side by side.
    if (across != 0 && across < kShortSide && along < kShortSide && half >= 0) {
        // The root is below 2^25: truncated through a whole number, in two conversions.
        const double length =
            static_cast<double>(static_cast<int64_t>(std::sqrt(static_cast<double>(across * across + along * along))));
        *dx = static_cast<int32_t>(double(half) * double(along) / length + 0.5);
        *dy = static_cast<int32_t>(double(half) * double(across) / length + 0.5);
        return;
    }
    Geom_PerpendicularOffset(p.x, p.y, q.x, q.y, half, dx, dy);
    *dx = std::abs(*dx);
    *dy = std::abs(*dy);
}

// The boxes of both ends of a segment whose offsets are dx and dy, added to the box. A wide line at
// the end of the coordinate range reaches past it: its box stops at the range (narrowing keeps the
// order, so the narrowed union is the union of the narrowed boxes).
void addOffsetBoxes(Box* box, GeomPoint p, GeomPoint q, int32_t dx, int32_t dy)
{
    const int64_t left = std::min(p.x, q.x), right = std::max(p.x, q.x);
    const int64_t bottom = std::min(p.y, q.y), top = std::max(p.y, q.y);
    Geom_BoxUnionCoords(box, Geom_Narrow(left - dx), Geom_Narrow(top + dy), Geom_Narrow(right + dx),
                        Geom_Narrow(bottom - dy));
}

void addSegmentBoxes(Box* box, GeomPoint p, GeomPoint q, int32_t half)
{
    if (q.y < p.y)
        Geom_SwapPoints(&p, &q);
    int32_t dx = 0, dy = 0;
    segmentOffset(p, q, half, &dx, &dy);
    addOffsetBoxes(box, p, q, dx, dy);
}

// Lines whose boxes are worked out side by side: single slanted segments of the short form, of
// square ends and a width of 0 or more. The roots and quotients of several such lines do not wait
// for each other, as they do one line at a time, and are taken two at a time where the processor
// has the instructions; those give the same correctly rounded roots, products and quotients and
// the same truncations as the scalar steps of segmentOffset.
struct SlantedLines {
    static constexpr int kMost = 64;
    Item* line[kMost];
    GeomPoint p[kMost], q[kMost]; // q not below p
    double across[kMost], along[kMost], half[kMost], square[kMost];
    int32_t dx[kMost], dy[kMost];
    int n = 0;

    // Takes the line when it is one of them.
    bool take(Item* item)
    {
        const SList* v = item->line.vertices;
        if (item->width < 0 || (item->fill & kFillRoundEnds) || !v || v->count != 2)
            return false;
        const Vertex* first = Vtx_First(v);
        GeomPoint a = Vtx_GetPoint(first), b = Vtx_GetPoint(Vtx_Next(first));
        const int64_t x = std::llabs(int64_t {b.x} - a.x), y = std::llabs(int64_t {b.y} - a.y);
        if (x == 0 || y == 0 || x >= kShortSide || y >= kShortSide)
            return false;
        if (b.y < a.y)
            Geom_SwapPoints(&a, &b);
        line[n] = item;
        p[n] = a;
        q[n] = b;
        across[n] = static_cast<double>(x);
        along[n] = static_cast<double>(y);
        half[n] = static_cast<double>(item->width / 2);
        square[n] = static_cast<double>(x * x + y * y);
        ++n;
        return true;
    }

    // segmentOffset's short form for each line.
    void offsets()
    {
        int i = 0;
#if defined(__SSE2__)
        const __m128d rounding = _mm_set1_pd(0.5);
        for (; i + 2 <= n; i += 2) {
            // The roots are below 2^25 and the offsets at most the half widths: both fit 32 bits.
            const __m128d length = _mm_cvtepi32_pd(_mm_cvttpd_epi32(_mm_sqrt_pd(_mm_loadu_pd(square + i))));
            const __m128d h = _mm_loadu_pd(half + i);
            const __m128d x = _mm_add_pd(_mm_div_pd(_mm_mul_pd(h, _mm_loadu_pd(along + i)), length), rounding);
            const __m128d y = _mm_add_pd(_mm_div_pd(_mm_mul_pd(h, _mm_loadu_pd(across + i)), length), rounding);
            _mm_storel_epi64(reinterpret_cast<__m128i*>(dx + i), _mm_cvttpd_epi32(x));
            _mm_storel_epi64(reinterpret_cast<__m128i*>(dy + i), _mm_cvttpd_epi32(y));
        }
#endif
        for (; i < n; ++i) {
            const double length = static_cast<double>(static_cast<int64_t>(std::sqrt(square[i])));
            dx[i] = static_cast<int32_t>(half[i] * along[i] / length + 0.5);
            dy[i] = static_cast<int32_t>(half[i] * across[i] / length + 0.5);
        }
    }

    // addSegmentBoxes from the empty box, as Item_PathExtents starts.
    void setBoxes()
    {
        offsets();
        for (int i = 0; i < n; ++i) {
            line[i]->box = kGeomEmptyBox;
            addOffsetBoxes(&line[i]->box, p[i], q[i], dx[i], dy[i]);
        }
        n = 0;
    }
};

void grownBox(Box* box, Workspace* w, int mode, const Item* item)
{
    if (mode == 1) {
        Item_Extents(box, w, item);
        return;
    }
    *box = item->box;
    bool roundLine = Item_GetKind(item) == kItemLine && (item->fill & kFillRoundEnds);
    if (mode == 2 && (roundLine || Item_GetKind(item) == kItemArc) && item->width > 0)
        Geom_InflateBox(box, item->width / 2, item->width / 2);
}

void appendAll(SList* list, const GeomPoint* points, int count)
{
    for (int i = 0; i < count; ++i)
        Vtx_AppendExtend(list, points[i].x, points[i].y, 0);
}

} // namespace

int Item_VertexBox(const SList* list, Box* out)
{
    if (!list || !Vtx_First(list) || !out)
        return 0;
    Box box = kGeomEmptyBox;
    for (const Vertex* v = Vtx_First(list); v; v = Vtx_Next(v))
        Geom_BoxAddPoint(&box, GeomPoint{v->x, v->y});
    *out = box;
    return 1;
}

Box* Item_PathExtents(Box* out, const SList* vertices, const DrawAttr* attr)
{
    if (!out)
        return out;
    *out = kGeomEmptyBox;
    int32_t width = attr ? attr->width : 0;
    if (width < 0 || (attr && (attr->fill & kFillRoundEnds))) {
        Item_VertexBox(vertices, out);
        return out;
    }
    int32_t half = width / 2;
    for (const Vertex* v = Vtx_First(vertices); v && Vtx_Next(v); v = Vtx_Next(v))
        addSegmentBoxes(out, Vtx_GetPoint(v), Vtx_GetPoint(Vtx_Next(v)), half);
    return out;
}

bool Item_LineBoxIsCurrent(const Item* item)
{
    if (!item || Item_GetKind(item) != kItemLine)
        return true;
    DrawAttr attr;
    Box want;
    Item_PathExtents(&want, item->line.vertices, Item_DrawAttrOf(&attr, item));
    return want.xmin == item->box.xmin && want.ymax == item->box.ymax && want.xmax == item->box.xmax &&
           want.ymin == item->box.ymin;
}

void Item_SetLineBoxes(Item* const* lines, size_t n)
{
    SlantedLines slanted;
    for (size_t i = 0; i < n; ++i) {
        Item* item = lines[i];
        if (!item || Item_GetKind(item) != kItemLine || !slanted.take(item)) {
            Item_SetLineBox(item);
            continue;
        }
        if (slanted.n == SlantedLines::kMost)
            slanted.setBoxes();
    }
    slanted.setBoxes();
}

Box* Item_Extents(Box* out, Workspace* w, const Item* item)
{
    if (!out)
        return out;
    Item_GetBox(out, item);
    if (!item)
        return out;
    // A square-ended line's stored box holds its band already: grown again it would take the
    // width twice across the line. Its vertices grown by the half width, as a round-ended line's,
    // hold the band and its ends.
    if (Item_GetKind(item) == kItemLine && item->width > 0 && !(item->fill & kFillRoundEnds))
        Item_VertexBox(item->line.vertices, out);
    if (item->width < 0)
        Item_AddApertureExtentsAt(w, item->aperture, out);
    else if (item->width > 0)
        Geom_InflateBox(out, item->width / 2, item->width / 2);
    return out;
}

void Item_AddApertureExtentsAt(Workspace* w, int32_t index, Box* box)
{
    Item_AddApertureExtents(w, Model_Services().getAperture(w, index), box);
}

void Item_AddApertureExtents(Workspace*, const Aperture* aperture, Box* box)
{
    if (!aperture || !box)
        return;
    if (aperture->GetType() == kApTypeNull) {
        Geom_InflateBox(box, kNullApertureGrowth, kNullApertureGrowth);
    } else if (aperture->GetType() == kApTypeCustom) {
        const Box e = aperture->GetExtents();
        box->xmin = Geom_Narrow(int64_t{box->xmin} + e.xmin);
        box->ymax = Geom_Narrow(int64_t{box->ymax} + e.ymax);
        box->xmax = Geom_Narrow(int64_t{box->xmax} + e.xmax);
        box->ymin = Geom_Narrow(int64_t{box->ymin} + e.ymin);
    } else {
        Geom_InflateBox(box, aperture->GetHalfWidth(), aperture->GetHalfHeight());
    }
}

Box* Item_ListExtents(Box* out, Workspace* w, int mode, const SList* list)
{
    if (!out)
        return out;
    Box total = kGeomEmptyBox;
    bool any = false;
    for (const Item* item = Item_First(list); item; item = item->next) {
        Box box;
        grownBox(&box, w, mode, item);
        Geom_BoxUnion(&total, &box);
        any = true;
    }
    *out = any ? total : Box{0, 0, 0, 0};
    return out;
}

Box* Item_ListExtentsLines(Box* out, const SList* list) { return Item_ListExtents(out, nullptr, 2, list); }

void Item_SegmentBandCorners(int32_t x1, int32_t y1, int32_t x2, int32_t y2, GeomPoint out[4], int32_t halfWidth)
{
    double dx = static_cast<double>(x2) - x1;
    double dy = static_cast<double>(y2) - y1;
    if (dx == 0.0 && dy == 0.0)
        return;
    double ox = 0.0, oy = 0.0;
    if (dx == 0.0) {
        ox = halfWidth;
    } else if (dy == 0.0) {
        oy = halfWidth;
    } else {
        double length = std::sqrt(dx * dx + dy * dy);
        ox = std::fabs(dy * halfWidth / length);
        oy = std::fabs(dx * halfWidth / length);
        if (dy < 0.0)
            ox = -ox;
        if (dx < 0.0)
            oy = -oy;
    }
    auto ix = static_cast<int32_t>(ox);
    auto iy = static_cast<int32_t>(oy);
    out[0] = GeomPoint{x1 + ix, y1 - iy};
    out[1] = GeomPoint{x2 + ix, y2 - iy};
    out[2] = GeomPoint{x2 - ix, y2 + iy};
    out[3] = GeomPoint{x1 - ix, y1 + iy};
}

SList* Item_SegmentOutline(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t w, int32_t h, int rectangular)
{
    SList* list = Node_NewList();
    if (w == 0 && h == 0) {
        GeomPoint ends[2] = {{x1, y1}, {x2, y2}};
        appendAll(list, ends, 2);
        return list;
    }
    if (rectangular == 1) {
        if (x1 > x2) {
            std::swap(x1, x2);
            std::swap(y1, y2);
        }
        if (y1 < y2) {
            GeomPoint p[7] = {{x1 - w, y1 - h}, {x1 - w, y1 + h}, {x2 - w, y2 + h}, {x2 + w, y2 + h},
                              {x2 + w, y2 - h}, {x1 + w, y1 - h}, {x1 - w, y1 - h}};
            appendAll(list, p, 7);
        } else {
            GeomPoint p[7] = {{x1 - w, y1 + h}, {x1 + w, y1 + h}, {x2 + w, y2 + h}, {x2 + w, y2 - h},
                              {x2 - w, y2 - h}, {x1 - w, y1 - h}, {x1 - w, y1 + h}};
            appendAll(list, p, 7);
        }
        return list;
    }
    if (x1 == x2 && y1 == y2)
        return list;
    GeomPoint c[5];
    Item_SegmentBandCorners(x1, y1, x2, y2, c, w);
    c[4] = c[0];
    appendAll(list, c, 5);
    return list;
}

namespace {

constexpr int64_t kFitTolerance = 2;

} // namespace

void Item_FitArcPoints(GeomPoint* centre, int32_t* radius, GeomPoint* start, GeomPoint* end)
{
    int32_t a = Geom_Distance(start->x, start->y, centre->x, centre->y);
    int32_t b = Geom_Distance(end->x, end->y, centre->x, centre->y);
    int32_t d = std::abs(a - b);
    // A radius within two units of both ends' distances fits, as a point that near lies on an arc
    // (Geom_PointOnArc): the centre and ends a fit makes lie on whole units and the distances are
    // cut to whole units, so they may miss the radius it set by more than one, and fitting the
    // fitted arc again (as an open of its design does) must change nothing. Else ends within one
    // unit of each other lie on one circle of the start's distance.
    if (std::abs(int64_t{*radius} - a) <= kFitTolerance && std::abs(int64_t{*radius} - b) <= kFitTolerance)
        return;
    if (d <= 1) {
        *radius = a;
        return;
    }
    auto m = static_cast<int32_t>((int64_t{a} + b + 1) / 2);
    GeomPoint p1 = *centre, p2 = *centre;
    GeomPoint chosen = *centre;
    int n = Geom_IntersectCircles(start->x, start->y, m, end->x, end->y, m, &p1, &p2);
    if (n == 1) {
        chosen = p1;
    } else if (n == 2) {
        double d1 = Geom_DistanceSquared(p1.x, p1.y, centre->x, centre->y);
        double d2 = Geom_DistanceSquared(p2.x, p2.y, centre->x, centre->y);
        chosen = d1 < d2 ? p1 : p2;
    }
    if (Geom_Distance(chosen.x, chosen.y, centre->x, centre->y) >= d) {
        // Each end moves along its ray from the centre onto the circle. The ray's length is taken
        // unrounded: a whole-unit length scaled a near end several times too far (an end 2.8
        // units out went to 17 for a radius of 12), and fitting that arc again moved it back.
        for (GeomPoint* p : {start, end}) {
            const double dx = double(p->x) - centre->x;
            const double dy = double(p->y) - centre->y;
            const double length = std::sqrt(dx * dx + dy * dy);
            if (length > 0)
                *p = GeomPoint{Geom_Round(centre->x + *radius * dx / length), Geom_Round(centre->y + *radius * dy / length)};
        }
        return;
    }
    *centre = chosen;
    *radius = m;
}
