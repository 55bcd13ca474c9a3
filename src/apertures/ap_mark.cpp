#include "apertures/internal/ap_mark.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <initializer_list>

#include "apertures/ap_shape.h"
#include "apertures/internal/ap_shape_parts.h"
#include "journal/undo_journal.h"
#include "model/draw_attr.h"
#include "model/geom_arc.h"
#include "model/geom_box.h"
#include "model/item.h"
#include "model/model_services.h"
#include "model/vertex.h"
#include "platform/kyvexpe/poly_wrap.h"

namespace {

int32_t held(int64_t v)
{
    if (v > kGeomLimit)
        return kGeomLimit;
    return v < -kGeomLimit ? -kGeomLimit : static_cast<int32_t>(v);
}

// Half of a ring above (upper 1) or below the x axis, clockwise: the outer arc, then the inner arc
// back (or the centre when the ring is a disc).
PEGeom halfRing(int32_t outer, int32_t inner, bool upper)
{
    PEGeom g = KyvexPE_NewPEPoly();
    if (!g)
        return nullptr;
    int32_t s = upper ? 1 : -1;
    Poly_AddArcToLine(g, 0, 0, outer, -s * outer, 0, s * outer, 0, 1);
    if (inner > 0)
        Poly_AddArcToLine(g, 0, 0, inner, s * inner, 0, -s * inner, 0, 0);
    else
        Poly_AddVtx(g, 0, 0);
    Poly_ClosePoly(g);
    return g;
}

// A horizontal stadium, clockwise from the upper right, turned by the angle.
PEGeom bar(int32_t half, int32_t r, double angle)
{
    PEGeom g = KyvexPE_NewPEPoly();
    if (!g)
        return nullptr;
    Poly_AddVtx(g, half, r);
    Poly_AddArcToLine(g, half, 0, r, half, r, half, -r, 1);
    Poly_AddVtx(g, -half, -r);
    Poly_AddArcToLine(g, -half, 0, r, -half, -r, -half, r, 1);
    Poly_ClosePoly(g);
    if (std::fabs(angle) > kApAngleTolerance)
        KyvexPE_Rotate(g, angle);
    return g;
}

void addTo(PEGeom list, PEGeom g)
{
    if (g)
        Poly_AddGeom(list, g);
}

bool ringUsable(const ApMarkShape& m, int i)
{
    int64_t outer = i * m.pitch;
    return m.ringWidth > 0 && outer > 0 && outer <= kGeomLimit;
}

GeomPoint axisEnd(const ApMarkShape& m, double angle, int sign)
{
    int32_t half = held(m.barHalf < 0 ? 0 : m.barHalf);
    return Geom_RotateVector(sign * half, 0, angle);
}

} // namespace

PEGeom Ap_MarkGeometry(const ApMarkShape& m)
{
    PEGeom list = KyvexPE_NewPEList();
    if (!list)
        return nullptr;
    // Rings without a gap between them go in as one ring from the first one's inner edge to the
    // last one's outer edge: their union, without the many arcs that would coincide for the merge
    // (whose cost grows steeply with coinciding edges: eight touching rings of a few inches took
    // minutes).
    int32_t runInner = -1;
    int32_t runOuter = -1;
    auto addRun = [&] {
        if (runOuter <= 0)
            return;
        addTo(list, halfRing(runOuter, runInner, true));
        addTo(list, halfRing(runOuter, runInner, false));
    };
    for (int i = 1; i <= m.ringCount; ++i) {
        if (!ringUsable(m, i))
            continue;
        int32_t outer = static_cast<int32_t>(i * m.pitch);
        int32_t inner = held(outer - m.ringWidth);
        if (inner > runOuter || runOuter <= 0) {
            addRun();
            runInner = inner;
        }
        runOuter = outer;
    }
    addRun();
    if (m.barRadius > 0) {
        int32_t half = held(m.barHalf < 0 ? 0 : m.barHalf);
        int32_t r = held(m.barRadius);
        addTo(list, bar(half, r, m.rotation));
        addTo(list, bar(half, r, m.rotation + 90.0));
    }
    if (Poly_GetListSize(list) == 0) {
        Poly_DeleteGeom(list);
        return nullptr;
    }
    return Poly_Merge(list, 1);
}

bool Ap_MarkExtents(const ApMarkShape& m, Box* box)
{
    // The engine merges on chords and carries the arcs back, exact where curves keep twice its
    // deviation apart: a box decided by a ring and a bar that close, by a ring or bar thinner
    // than that, or by a bar end whose arc the rounding could start or end on the box's
    // direction, is left to the engine.
    const int64_t apart = 2 * int64_t{KyvexPE_GetDeviation()};
    const int64_t margin = apart + 2;
    if (!std::isfinite(m.rotation))
        return false;
    int64_t ring = 0; // the outer radius of the outermost ring
    for (int i = m.ringCount; i >= 1 && ring == 0; --i)
        if (ringUsable(m, i))
            ring = i * m.pitch;
    if (ring > 0 && m.ringWidth < apart)
        return false;
    const bool bars = m.barRadius > 0;
    const int64_t r = bars ? held(m.barRadius) : 0;
    const int64_t half = bars ? held(m.barHalf < 0 ? 0 : m.barHalf) : 0;
    if (ring == 0 && !bars)
        return false;
    if (bars && r < apart)
        return false;
    // Each bar's two ends as the engine turns them: the arc centres, and the four vertices.
    struct End {
        GeomPoint centre;
        double out[2]; // the way the end's arc faces
    };
    End ends[2][2];
    GeomPoint corners[2][4];
    for (int b = 0; bars && b < 2; ++b) {
        const double angle = m.rotation + 90.0 * b;
        const bool turned = std::fabs(angle) > kApAngleTolerance;
        const double radians = angle * M_PI / 180.0;
        const int32_t h = static_cast<int32_t>(half);
        const int32_t w = static_cast<int32_t>(r);
        const GeomPoint points[4] = {{h, w}, {h, -w}, {-h, -w}, {-h, w}};
        for (int k = 0; k < 4; ++k) {
            corners[b][k] = points[k];
            if (turned)
                KyvexPE_RotatePoint(angle, &corners[b][k].x, &corners[b][k].y);
        }
        for (int e = 0; e < 2; ++e) {
            const int sign = e == 0 ? 1 : -1;
            GeomPoint c = {sign * h, 0};
            if (turned)
                KyvexPE_RotatePoint(angle, &c.x, &c.y);
            const double c0 = turned ? std::cos(radians) : 1.0;
            const double s0 = turned ? std::sin(radians) : 0.0;
            ends[b][e] = End{c, {sign * c0, sign * s0}};
        }
    }
    // xmin, ymax, xmax, ymin as the farthest reach along -x, +y, +x, -y.
    static const int kWays[4][2] = {{-1, 0}, {0, 1}, {1, 0}, {0, -1}};
    int64_t found[4];
    for (int side = 0; side < 4; ++side) {
        const int ux = kWays[side][0];
        const int uy = kWays[side][1];
        auto along = [ux, uy](GeomPoint p) { return int64_t{p.x} * ux + int64_t{p.y} * uy; };
        int64_t reach[2] = {INT64_MIN, INT64_MIN};
        for (int b = 0; bars && b < 2; ++b) {
            int64_t plain = INT64_MIN;
            for (const GeomPoint& p : corners[b])
                plain = std::max(plain, along(p));
            reach[b] = plain;
            for (const End& e : ends[b]) {
                const double facing = (e.out[0] * ux + e.out[1] * uy) * static_cast<double>(r);
                const int64_t arc = std::max(plain, along(e.centre) + r);
                if (facing > 8.0)
                    reach[b] = std::max(reach[b], arc);
                else if (facing > -8.0 && arc != plain)
                    return false; // the end's arc starts or stops about this way
            }
        }
        // Bars that cross the outer circle cut it into four equal arcs; where the circle
        // decides this side, its arc must come back whole.
        if (bars && ring > 0 && ring > std::max(reach[0], reach[1]) && half + r > ring - margin &&
            !Ap_ArcPieceRestores(static_cast<int32_t>(ring),
                                 M_PI / 2.0 - 2.0 * std::asin(std::min(1.0, static_cast<double>(r) / ring))))
            return false;
        const int64_t barReach = std::max(reach[0], reach[1]);
        if (bars && ring > 0 && std::llabs(barReach - ring) <= margin)
            return false;
        if (bars && barReach > ring && std::llabs(reach[0] - reach[1]) <= margin) {
            // Both bars reach about as far this way: only ends well apart keep their own arcs.
            const End& a = along(ends[0][0].centre) >= along(ends[0][1].centre) ? ends[0][0] : ends[0][1];
            const End& c = along(ends[1][0].centre) >= along(ends[1][1].centre) ? ends[1][0] : ends[1][1];
            const double gap = std::hypot(double(a.centre.x) - c.centre.x, double(a.centre.y) - c.centre.y);
            if (gap <= 2.0 * static_cast<double>(r) + static_cast<double>(margin))
                return false;
        }
        found[side] = std::max(ring, barReach);
    }
    *box = Box{held(-found[0]), held(found[1]), held(found[2]), held(-found[3])};
    return true;
}

bool Ap_MarkTouchesBoxOutline(const ApMarkShape& m, int32_t px, int32_t py, int32_t x1, int32_t y1, int32_t x2,
                              int32_t y2)
{
    // The box edges in the mark's own frame (flash point at the origin).
    auto at = [&](int32_t x, int32_t y) {
        return GeomPoint{Geom_Narrow(static_cast<int64_t>(x) - px), Geom_Narrow(static_cast<int64_t>(y) - py)};
    };
    const GeomPoint c[5] = {at(x1, y1), at(x2, y1), at(x2, y2), at(x1, y2), at(x1, y1)};
    for (int e = 0; e < 4; ++e) {
        const GeomPoint& a = c[e];
        const GeomPoint& b = c[e + 1];
        // Distances from the centre along an edge cover [nearest, farther end]: the edge meets a
        // ring exactly when that range meets [inner, outer].
        double nearest = Geom_PointSegmentDistanceF(0, 0, a.x, a.y, b.x, b.y, 1, nullptr, nullptr);
        double farthest = std::fmax(std::hypot(a.x, a.y), std::hypot(b.x, b.y));
        for (int i = 1; i <= m.ringCount; ++i) {
            if (!ringUsable(m, i))
                continue;
            double outer = static_cast<double>(i * m.pitch);
            if (nearest <= outer && farthest >= outer - static_cast<double>(m.ringWidth))
                return true;
        }
        if (m.barRadius <= 0)
            continue;
        for (double angle : {m.rotation, m.rotation + 90.0}) {
            int32_t d = Geom_SegmentsDistance(a, b, axisEnd(m, angle, -1), axisEnd(m, angle, 1), nullptr, nullptr);
            if (d <= m.barRadius)
                return true;
        }
    }
    return false;
}

void Ap_MarkAddCircle(SList* items, int32_t r, int32_t width)
{
    DrawAttr attr = {nullptr, -1, kFillFilled | kFillRoundEnds, width};
    Item_AddArc(items, 0, 0, r, -r, 0, r, 0, &attr);
    Item_AddArc(items, 0, 0, r, r, 0, -r, 0, &attr);
}

void Ap_MarkAddCross(SList* items, int32_t half, int32_t width, double angle)
{
    DrawAttr attr = {nullptr, -1, kFillFilled | kFillRoundEnds, width};
    GeomPoint p[4] = {{0, half}, {0, -half}, {half, 0}, {-half, 0}};
    Ap_RotatePoints(p, 4, angle);
    for (int i = 0; i < 4; i += 2) {
        SList* vertices = Node_NewList();
        Vtx_Append(vertices, p[i].x, p[i].y, 0);
        Vtx_Append(vertices, p[i + 1].x, p[i + 1].y, 0);
        Item_AddLine(items, vertices, &attr);
    }
}

SList* Ap_MarkOutlineItems(PEGeom g)
{
    SList* list = Node_NewList();
    PEGeom solid = Ap_MarkCopyWithoutVoids(g);
    DrawAttr attr = {nullptr, -1, 0, 0};
    if (solid)
        Model_Services().geomToItemsFine(solid, &attr, 1, list);
    Poly_DeleteGeom(solid);
    return list;
}

PEGeom Ap_MarkCopyWithoutVoids(PEGeom g) { return g ? Poly_DeleteVoids(g) : nullptr; }

int Ap_MarkNameAngle(double rotation)
{
    if (!std::isfinite(rotation))
        return 0;
    int whole = static_cast<int>(Geom_NormalizeAngle(rotation, 360.0));
    int angle = (360 - whole) % 360;
    return angle < 0 ? angle + 360 : angle;
}

int32_t Ap_MarkClearance(const Aperture* self, const Aperture* other, int32_t ox, int32_t oy, int32_t x, int32_t y,
                         GeomPoint* onOther, GeomPoint* onThis)
{
    if (!self)
        return kGeomFar;
    if (other && self->DefersTo(other))
        return other->ClearanceTo(self, x, y, ox, oy, onThis, onOther);
    return self->Aperture::ClearanceTo(other, ox, oy, x, y, onOther, onThis);
}
