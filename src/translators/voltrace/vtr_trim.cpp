// Pulling a route back from the hole of an annular pad: a straight segment is shortened at the end
// that sits on the pad centre, an arc by the angle of the chord at either end, so that the round
// end of the track just reaches the edge of the hole.
#include <cmath>
#include <cstdint>
#include <numbers>
#include <utility>

#include "translators/voltrace/vtr_import.h"

namespace {

int32_t rounded(double v)
{
    const double r = std::round(v); // halves away from zero
    return static_cast<int32_t>(r > 2147483647.0 ? 2147483647.0 : r < -2147483648.0 ? -2147483648.0 : r);
}

double distance(VtrPoint a, VtrPoint b) { return std::hypot(double(a.x) - b.x, double(a.y) - b.y); }

bool same(VtrPoint a, VtrPoint b) { return a.x == b.x && a.y == b.y; }

} // namespace

VtrPoint Vtr_FootOnLine(VtrPoint a, VtrPoint b, VtrPoint k, int32_t* dist)
{
    *dist = 0;
    if (same(k, a) || same(k, b))
        return k;
    VtrPoint f;
    if (a.x == b.x) {
        f = {a.x, k.y};
    } else if (a.y == b.y) {
        f = {k.x, a.y};
    } else {
        const double dx = double(b.x) - a.x, dy = double(b.y) - a.y;
        const double t = ((double(k.x) - a.x) * dx + (double(k.y) - a.y) * dy) / (dx * dx + dy * dy);
        f = {rounded(a.x + t * dx), rounded(a.y + t * dy)};
    }
    *dist = rounded(distance(k, f));
    return f;
}

VtrPoint Vtr_PointAlongFromFoot(int32_t d, VtrPoint a, VtrPoint b, VtrPoint k)
{
    int32_t h = 0;
    const VtrPoint f = Vtr_FootOnLine(a, b, k, &h);
    if (h >= d)
        return f;
    const double along = h == 0 ? d : std::sqrt(double(d) * d - double(h) * h);
    const double length = distance(a, b);
    if (length <= 0.0)
        return f;
    // From the foot back towards A.
    return {rounded(f.x - along * (double(b.x) - a.x) / length), rounded(f.y - along * (double(b.y) - a.y) / length)};
}

void Vtr_TrimSegmentAtPad(VtrPoint* s0, VtrPoint* s1, VtrPoint k, int32_t d)
{
    if (same(*s0, k) && distance(*s1, k) > d)
        *s0 = Vtr_PointAlongFromFoot(d, *s1, *s0, k);
    if (same(*s1, k) && distance(*s0, k) > d)
        *s1 = Vtr_PointAlongFromFoot(d, *s0, *s1, k);
}

int Vtr_TrimArcEnds(VtrArc* arc, int32_t a, int32_t b)
{
    if (a <= 0 && b <= 0)
        return 1;
    double start = arc->start, sweep = arc->sweep;
    if (sweep < 0.0) {
        start += sweep;
        sweep = -sweep;
        std::swap(a, b);
    }
    // The angle a chord takes off the remaining sweep; false when the arc is too short for it.
    const auto shorten = [arc, &sweep](int32_t chord, double* angle) {
        *angle = 0.0;
        if (chord <= 0)
            return true;
        const double half = chord / (2.0 * arc->radius);
        if (!(arc->radius > 0.0) || half >= 1.0)
            return false;
        *angle = 2.0 * std::asin(half);
        if (!(*angle < sweep))
            return false;
        sweep -= *angle;
        return true;
    };
    double atStart = 0.0, atEnd = 0.0;
    if (!shorten(a, &atStart) || !shorten(b, &atEnd))
        return 0;
    arc->start = Tdrop_NormalizeAngle(start + atStart);
    arc->sweep = sweep;
    return 1;
}
