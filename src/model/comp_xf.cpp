// Placement transforms of points: the edit transform of a point and the placement of a point
// given in part coordinates at a component.
#include <cmath>

#include "model/comp.h"
#include "model/geom_arc.h"
#include "model/part_def.h"

namespace {

// Rotations within this many degrees of a multiple of 90 are made exactly.
constexpr double kQuarterTolerance = 0.001;

GeomPoint rotateOffset(int64_t x, int64_t y, double degrees)
{
    double turns = degrees / 90.0;
    double nearest = std::round(turns);
    if (std::fabs(degrees - nearest * 90.0) <= kQuarterTolerance) {
        int quarter = static_cast<int>(static_cast<int64_t>(nearest) % 4);
        if (quarter < 0)
            quarter += 4;
        switch (quarter) {
        case 1:
            return GeomPoint{Geom_Narrow(-y), Geom_Narrow(x)};
        case 2:
            return GeomPoint{Geom_Narrow(-x), Geom_Narrow(-y)};
        case 3:
            return GeomPoint{Geom_Narrow(y), Geom_Narrow(-x)};
        default:
            return GeomPoint{Geom_Narrow(x), Geom_Narrow(y)};
        }
    }
    return Geom_RotateVector(Geom_Narrow(x), Geom_Narrow(y), degrees);
}

} // namespace

void Xf_TransformPoint(int32_t dx, int32_t dy, int32_t cx, int32_t cy, double angle, int mirror, GeomPoint* point)
{
    if (!point)
        return;
    int64_t ox = int64_t{point->x} - cx;
    int64_t oy = int64_t{point->y} - cy;
    if (mirror == 1)
        oy = -oy;
    else if (mirror == 2)
        ox = -ox;
    GeomPoint r = rotateOffset(ox, oy, angle);
    point->x = Geom_Narrow(int64_t{r.x} + cx + dx);
    point->y = Geom_Narrow(int64_t{r.y} + cy + dy);
}

void Xf_ComponentPointToWorld(const PlacedComp* c, GeomPoint* point)
{
    if (!c || !point)
        return;
    GeomPoint anchor = Part_GetAnchor(c->part);
    int64_t ox = int64_t{point->x} - anchor.x;
    int64_t oy = int64_t{point->y} - anchor.y;
    if (c->mirror == 1)
        oy = -oy;
    else if (c->mirror == 2)
        ox = -ox;
    GeomPoint r = rotateOffset(ox, oy, c->rotation);
    point->x = Geom_Narrow(int64_t{r.x} + c->x);
    point->y = Geom_Narrow(int64_t{r.y} + c->y);
}

double Xf_NormalizeAngle(double degrees)
{
    constexpr double tolerance = 1e-6;
    if (!std::isfinite(degrees))
        return 0.0;
    double a = std::fmod(degrees, 360.0);
    if (a < -tolerance)
        a += 360.0;
    if (a >= 360.0 - tolerance || std::fabs(a) < tolerance)
        a = 0.0;
    return a;
}
