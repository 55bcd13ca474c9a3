// The bullet and the ellipse.
#include <cmath>

#include "apertures/ap_oblong.h"
#include "apertures/ap_shape.h"
#include "model/geom_arc.h"
#include "model/geom_box.h"
#include "model/geom_distance.h"
#include "model/geom_intersect.h"
#include "platform/kyvexpe/poly_wrap.h"

namespace {

constexpr double kRadiansPerDegree = 0.017453292519943295;

} // namespace

// Clockwise from the upper left corner: the top edge, the half circle about the centre of the
// round end, the bottom edge; turned about (x, y).
PEGeom ApBullet::NewGeometryAt(int32_t x, int32_t y) const
{
    PEGeom g = KyvexPE_NewPEPoly();
    if (!g)
        return nullptr;
    int32_t hw = width / 2;
    int32_t hh = height / 2;
    int32_t k = hw - hh; // the centre of the round end
    Poly_AddVtx(g, x - hw, y + hh);
    Poly_AddVtx(g, x + k, y + hh);
    PEGeom turned = nullptr;
    if (Poly_AddArcToLine(g, x + k, y, hh, x + k, y + hh, x + k, y - hh, 1) == kPolyOk) {
        Poly_AddVtx(g, x - hw, y - hh);
        Poly_ClosePoly(g);
        turned = Poly_CopyRotated(g, x, y, rotation);
    }
    Poly_DeleteGeom(g);
    return turned;
}

bool ApBullet::Validate(char* error, int size) const
{
    int number = width <= 0                                   ? 4
                 : width >= kGeomLimit                        ? 5
                 : height <= 0                                ? 6
                 : height >= kGeomLimit                       ? 7
                 : 2 * static_cast<int64_t>(width) < height ? 9
                                                              : 0;
    return ReportCheck(number, error, size);
}

Aperture* ApBullet::Clone() const { return Ap_Make<ApBullet>(*this); }

Aperture* ApBullet::NewGrown(int32_t delta) const { return Ap_NewGrownTwoSizes(*this, delta); }

// Which side of the edge P0-P1 (where the half circle sits) the point lies on decides, taken in
// the bullet's own frame so that rounded corners of a turned bullet cannot misplace it: beyond the
// edge only the half circle is near (negative inside its circle); before it the rectangle of the
// straight part, and from inside it the nearest of its three outer edges (the half circle's
// points nearest to a point there are its ends, corners of those edges).
int32_t ApBullet::DistanceTo(int32_t px, int32_t py, int32_t ax, int32_t ay, GeomPoint* nearest) const
{
    int32_t hw = width / 2;
    int32_t hh = height / 2;
    GeomPoint c[5] = {{hw - hh, -hh}, {hw - hh, hh}, {-hw, hh}, {-hw, -hh}, {0, 0}};
    Ap_RotateMovePoints(c, 4, rotation, ax, ay);
    c[4] = c[0];
    GeomPoint centre;
    Geom_Midpoint(c[0].x, c[0].y, c[1].x, c[1].y, &centre);
    double turn = -rotation * kRadiansPerDegree;
    double localX = (static_cast<double>(px) - ax) * std::cos(turn) - (static_cast<double>(py) - ay) * std::sin(turn);
    GeomPoint on = {px, py};
    int32_t rc = 0;
    if (localX > hw - hh) {
        double ex = static_cast<double>(px) - centre.x;
        double ey = static_cast<double>(py) - centre.y;
        double dc = std::hypot(ex, ey);
        rc = Geom_Round(dc - hh);
        on = dc > 0.0 ? GeomPoint{Geom_Round(centre.x + ex * hh / dc), Geom_Round(centre.y + ey * hh / dc)} : c[1];
    } else {
        rc = Geom_PointPolygonDistance(px, py, 4, c, &on);
        if (rc < 0) {
            int32_t best = kGeomFar;
            for (int i = 1; i < 4; ++i) {
                GeomPoint near = on;
                int32_t d = Geom_PointSegmentDistance(px, py, c[i].x, c[i].y, c[i + 1].x, c[i + 1].y, 1, &near);
                if (d <= best) {
                    best = d;
                    on = near;
                }
            }
            rc = -best;
        }
    }
    if (nearest)
        *nearest = on;
    return rc;
}

// 36 points clockwise from (width / 2, 0), truncated, each turned by the rotation.
PEGeom ApEllipse::GetGeometry() const
{
    if (geometry || width == 0 || height == 0)
        return geometry;
    PEGeom g = KyvexPE_NewPEPoly();
    if (!g)
        return nullptr;
    for (int i = 0; i < kApEllipsePoints; ++i) {
        double t = -10.0 * i * kRadiansPerDegree;
        int32_t x = Geom_Trunc(width / 2.0 * std::cos(t));
        int32_t y = Geom_Trunc(height / 2.0 * std::sin(t));
        GeomPoint p = Geom_RotateVector(x, y, rotation);
        Poly_AddVtx(g, p.x, p.y);
    }
    Poly_ClosePoly(g);
    geometry = g;
    return geometry;
}

PEGeom ApEllipse::NewGeometryAt(int32_t x, int32_t y) const { return Poly_CopyMoved(GetGeometry(), x, y); }

bool ApEllipse::Validate(char* error, int size) const
{
    int number = width <= 0 ? 4 : width >= kGeomLimit ? 7 : height >= kGeomLimit ? 8 : height <= 0 ? 5 : 0;
    return ReportCheck(number, error, size);
}

Aperture* ApEllipse::Clone() const { return Ap_Make<ApEllipse>(*this); }

Aperture* ApEllipse::NewGrown(int32_t delta) const { return Ap_NewGrownTwoSizes(*this, delta); }

