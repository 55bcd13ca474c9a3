// The placement of a point given in part coordinates at a component.
#include <cmath>

#include "model/comp.h"
#include "model/geom_arc.h"
#include "model/part_def.h"
#include "model/pin.h"

namespace {

// Rotations within this many degrees of a multiple of 90 are made exactly.
constexpr double kQuarterTolerance = 0.001;

// Turns an offset counter-clockwise with y pointing up. Near a quarter turn the coordinates are
// only swapped and negated, so no rounding creeps in: 270.0005 lies within 0.001 of 3 * 90 and
// gives (y, -x).
GeomPoint rotateOffset(int64_t x, int64_t y, double degrees)
{
    double turns = degrees / 90.0;
    double nearest = std::round(turns);
    if (std::fabs(degrees - nearest * 90.0) <= kQuarterTolerance) {
        int quarter = static_cast<int>(static_cast<int64_t>(nearest) % 4);
        // The remainder keeps the sign of the dividend: -90 gives -1, which becomes 3, the same
        // turn as 270.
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

void XfPoint_ComponentPointToWorld(const PlacedComp* c, GeomPoint* point)
{
    if (!c || !point)
        return;
    GeomPoint anchor = Part_GetAnchor(c->part);
    // 64 bits hold the difference of any two 32-bit coordinates, and its negation below.
    int64_t ox = int64_t{point->x} - anchor.x;
    int64_t oy = int64_t{point->y} - anchor.y;
    if (c->mirror == 1)
        oy = -oy;
    else if (c->mirror == 2)
        ox = -ox;
    // The mirror comes before the turn, and swapping them changes the result. With anchor 100,0,
    // mirror 1, rotation 90 and location 1000,1000, the point 150,20 becomes the offset 50,20,
    // then 50,-20, then 20,50, and ends at 1020,1050.
    GeomPoint r = rotateOffset(ox, oy, c->rotation);
    point->x = Geom_Narrow(int64_t{r.x} + c->x);
    point->y = Geom_Narrow(int64_t{r.y} + c->y);
}

GeomPoint Comp_PinLocation(const PlacedComp* c, const Pin* pin)
{
    GeomPoint p = pin ? GeomPoint{pin->x, pin->y} : GeomPoint{0, 0};
    XfPoint_ComponentPointToWorld(c, &p);
    return p;
}
