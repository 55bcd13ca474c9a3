// Overlap of two flashes: the engine shapes of both apertures at their positions (an aperture
// without area has none) decide with their distance, the point-in-polygon test and, for shapes
// that touch, whether the first covers the second.
#include <cmath>

#include "apertures/ap_plain.h"
#include "model/geom_box.h"
#include "platform/kyvexpe/kyvexpe.h"
#include "platform/kyvexpe/poly_wrap.h"

namespace {

void put(GeomPoint* out, int32_t x, int32_t y)
{
    if (out)
        *out = GeomPoint{x, y};
}

// Both shapes present: the distance between their boundaries decides, with the inside test for a
// gap and the covering test for touching shapes.
bool overlapBoth(PEGeom ga, PEGeom gb, int32_t ax, int32_t ay, GeomPoint* onA, GeomPoint* onB, int32_t* spacing)
{
    cs_POINTREC pb = {0, 0};
    cs_POINTREC pa = {0, 0};
    int32_t d = Poly_Distance(gb, ga, &pb, &pa);
    put(onA, pa.x, pa.y);
    put(onB, pb.x, pb.y);
    *spacing = d;
    if (d >= 1)
        return Poly_PtInPolys(gb, ax, ay) != 0;
    if (d < 0)
        return true;
    PEGeom rest = Poly_Subtract(gb, ga);
    bool covered = rest == nullptr;
    Poly_DeleteGeom(rest);
    return covered;
}

// One shape present: the distance from the other flash's position to it.
bool overlapOne(PEGeom g, int32_t px, int32_t py, GeomPoint* onShape, int32_t* spacing, bool negateInside)
{
    cs_POINTREC nearest = {px, py};
    double d = 0.0;
    int32_t where = Poly_DistToPoint(g, px, py, &nearest, &d);
    put(onShape, nearest.x, nearest.y);
    int32_t distance = Geom_Round(std::fabs(d));
    bool inside = where < 0;
    *spacing = inside && negateInside ? -distance : distance;
    return inside;
}

} // namespace

bool Ap_Overlap(const Aperture* a, const Aperture* b, int32_t ax, int32_t ay, int32_t bx, int32_t by, GeomPoint* onA,
                GeomPoint* onB, int32_t* spacing)
{
    int32_t local = kGeomFar;
    int32_t* gap = spacing ? spacing : &local;
    *gap = kGeomFar;
    if (!a || !b)
        return false;
    PEGeom gb = b->NewGeometryAt(bx, by);
    PEGeom ga = a->NewGeometryAt(ax, ay);
    bool overlap = false;
    if (ga && gb) {
        overlap = overlapBoth(ga, gb, ax, ay, onA, onB, gap);
    } else if (gb) {
        put(onA, ax, ay);
        overlap = overlapOne(gb, ax, ay, onB, gap, true);
    } else if (ga) {
        put(onB, bx, by);
        overlap = overlapOne(ga, bx, by, onA, gap, false);
    } else {
        *gap = Geom_Distance(ax, ay, bx, by);
        put(onA, ax, ay);
        put(onB, bx, by);
    }
    Poly_DeleteGeom(ga);
    Poly_DeleteGeom(gb);
    return overlap;
}

bool Ap_RingWidth(const Aperture* a, const Aperture* b, int32_t ax, int32_t ay, int32_t bx, int32_t by, GeomPoint* onA,
                  GeomPoint* onB, int32_t* spacing)
{
    int32_t local = kGeomFar;
    int32_t* gap = spacing ? spacing : &local;
    *gap = kGeomFar;
    if (!Ap_Overlap(a, b, ax, ay, bx, by, onA, onB, gap))
        return false;
    PEGeom ga = a->NewGeometryAt(ax, ay);
    PEGeom gb = b->NewGeometryAt(bx, by);
    if (!ga || !gb) {
        Poly_DeleteGeom(ga);
        Poly_DeleteGeom(gb);
        return true;
    }
    // Overlapping is not lying within: a drill hit over a smaller flash at its centre (the dot a
    // track leaves on a via) covers that flash, and the ring is the via pad's, not that flash's.
    if (Poly_Relation(ga, gb) != kPERelBInsideA) {
        Poly_DeleteGeom(ga);
        Poly_DeleteGeom(gb);
        return false;
    }
    // Everything around a within a circle that holds both: its distance to b is the ring.
    const double reach = 2.0 * (a->GetMaxSize() + b->GetMaxSize()) + std::fabs(double(bx) - ax) +
                         std::fabs(double(by) - ay) + 10.0;
    PEGeom around = Poly_NewCircle(ax, ay, reach > 1e9 ? 1000000000 : static_cast<int32_t>(reach), 1);
    PEGeom outside = around ? Poly_Subtract(around, ga) : nullptr;
    if (outside) {
        cs_POINTREC pa = {0, 0};
        cs_POINTREC pb = {0, 0};
        const int32_t d = Poly_Distance(outside, gb, &pa, &pb);
        *gap = d < 0 ? 0 : d;
        put(onA, pa.x, pa.y);
        put(onB, pb.x, pb.y);
    }
    Poly_DeleteGeom(outside);
    Poly_DeleteGeom(around);
    Poly_DeleteGeom(ga);
    Poly_DeleteGeom(gb);
    return true;
}
