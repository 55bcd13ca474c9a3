// Orientation and area of a polygon.
//
// Orientation is read at the lowest point L of the outline from the direction of travel D along
// the flattest edge there; arcs take part with their true lowest points and tangents. Each
// candidate edge carries a key that orders equally steep candidates at L: 0 for a straight edge,
// BIG - |R| for an arc leaving from below its centre or passing its lowest point, |R| - BIG for an
// arc leaving from above its centre (BIG = 1,066,800,000, the coordinate limit). When two
// candidates cannot be told apart within 4 units the sign of the area decides. All products are
// taken in 64 bits: coordinates stay within +-1,066,800,000, so differences fit in 32 bits and
// their products in 63.
#include <cmath>
#include <cstdlib>

#include "geodra/sdb/sdb_arcmath.h"
#include "geodra/sdb/sdb_poly.h"
#include "platform/kerlib/ker_variant.h"

namespace {

constexpr int64_t kBig = 1'066'800'000;
constexpr int64_t kNear = 4; // units within which coordinates and keys count as equal

struct Vec {
    int64_t x;
    int64_t y;
};

struct Candidate {
    Vec point;
    Vec dir;
    int64_t key;
    int64_t radius;  // the arc's signed radius; 0 for a straight edge
    int64_t centreX; // the arc's centre x (read for the ambiguity of arc ends)
    bool lowestOfArc;
};

class OrderState {
public:
    void Offer(const Candidate& c);
    int Result(double area) const;
    Vec Low() const { return low_; }

private:
    void take(const Candidate& c);
    void compareAtL(const Candidate& c);
    void compareLowestOfArc(const Candidate& c);

    Vec low_{kBig, kBig};
    Vec dir_{kBig, kBig};
    int64_t key_ = kBig;
    bool stored_ = false;
    bool ambiguous_ = false;
};

void OrderState::take(const Candidate& c)
{
    if (c.point.y != low_.y)
        low_ = c.point;
    dir_ = c.dir;
    key_ = c.key;
    stored_ = true;
    ambiguous_ = false;
    if (dir_.x == 0)
        dir_.y = c.radius > 0 ? -std::llabs(dir_.y) : std::llabs(dir_.y);
}

// An arc's own lowest point at L: against a horizontal stored edge the keys decide.
void OrderState::compareLowestOfArc(const Candidate& c)
{
    if (c.point.x != low_.x)
        return;
    if (dir_.y != 0) {
        take(c);
        return;
    }
    if (key_ < c.key - kNear)
        return;
    if (std::llabs(key_ - c.key) <= kNear) {
        ambiguous_ = true;
        return;
    }
    take(c);
}

// A straight edge or an arc end at L's height: the flatter edge wins, then the keys.
void OrderState::compareAtL(const Candidate& c)
{
    __int128 t = static_cast<__int128>(std::llabs(dir_.x)) * std::llabs(c.dir.y) -
                 static_cast<__int128>(std::llabs(dir_.y)) * std::llabs(c.dir.x);
    if (t > 0)
        return;
    if (t < 0) {
        take(c);
        return;
    }
    int64_t stored = key_;
    if (std::llabs(stored) == kBig) {
        double length = std::sqrt(double(dir_.x) * double(dir_.x) + double(dir_.y) * double(dir_.y));
        int64_t refined = kBig - static_cast<int64_t>(length);
        stored = stored > 0 ? refined : -refined;
    }
    if (stored < c.key - kNear)
        return;
    if (std::llabs(stored - c.key) <= kNear) {
        if (c.radius == 0 || c.centreX == low_.x)
            ambiguous_ = true;
        return;
    }
    take(c);
}

void OrderState::Offer(const Candidate& c)
{
    if (c.point.y < low_.y) {
        take(c);
        return;
    }
    if (c.point.y > low_.y)
        return;
    if (c.lowestOfArc)
        compareLowestOfArc(c);
    else
        compareAtL(c);
}

int OrderState::Result(double area) const
{
    if (ambiguous_)
        return area > 0 ? 2 : area < 0 ? -2 : 0;
    if (!stored_)
        return 0;
    if (dir_.x != 0)
        return dir_.x >= 1 ? 2 : -2;
    return dir_.y >= 1 ? 2 : -2;
}

void offerStraight(OrderState& state, const Vec& a, const Vec& b, const Vec& low)
{
    if (a.x == b.x)
        return;
    Vec p = a.y < b.y ? a : b.y < a.y ? b : (b.x == low.x && b.y == low.y ? b : a);
    state.Offer({p, {b.x - a.x, b.y - a.y}, 0, 0, 0, false});
}

// Which end an arc is read at, and whether it passes its lowest point strictly between its ends.
bool arcPassesLowest(const Vec& a, const Vec& b, const Vec& c, int64_t r, const Vec& low, Vec* end)
{
    int64_t u;
    if (b.y < a.y) {
        u = -r, *end = b;
    } else if (a.y < b.y) {
        u = r, *end = a;
    } else if (std::llabs((a.x + b.x) / 2 - c.x) < kNear) {
        bool atLow = b.x == low.x && b.y == low.y;
        u = atLow ? -r : r, *end = atLow ? b : a;
    } else if (std::llabs(b.x - c.x) < std::llabs(c.x - a.x)) {
        bool below = c.y < a.y;
        u = below ? r : -r, *end = below ? a : b;
    } else {
        bool above = c.y >= a.y;
        u = above ? r : -r, *end = above ? a : b;
    }
    int64_t h = r > 0 ? end->x - c.x : c.x - end->x;
    return (r == u && h < 0) || (r == -u && h > 0);
}

void offerArc(OrderState& state, const Vec& a, const Vec& b, const Vec& c, int64_t r, const Vec& low)
{
    int64_t size = std::llabs(r);
    if (low.y < c.y - size)
        return;
    Vec end{};
    if (arcPassesLowest(a, b, c, r, low, &end)) {
        state.Offer({{c.x, c.y - size}, {r > 0 ? 1 : -1, 0}, kBig - size, r, c.x, true});
        return;
    }
    if (end.y > low.y || (end.y == low.y && end.x != low.x))
        return;
    Vec tangent{c.y - end.y, end.x - c.x};
    if (r < 0)
        tangent = {-tangent.x, -tangent.y};
    int64_t key = end.y < c.y ? kBig - size : size - kBig;
    state.Offer({end, tangent, key, r, c.x, false});
}

} // namespace

int DB_Poly::VerticesOrder() const
{
    int32_t count = GetPointCount();
    if (count == 0)
        return 0;
    OrderState state;
    Vec low{kBig, kBig};
    const DBD_GeomPoint* points = GetFirstPoint();
    for (int32_t i = 1; i < count; ++i) {
        Vec a{points[i - 1].x, points[i - 1].y};
        Vec b{points[i].x, points[i].y};
        if (std::llabs(b.x - a.x) < kNear && std::llabs(b.y - a.y) < kNear)
            continue;
        DBD_GeomArc* arc = GetArc(i - 1);
        if (arc && arc->radius != 0)
            offerArc(state, a, b, {arc->x, arc->y}, arc->radius, low);
        else
            offerStraight(state, a, b, low);
        low = state.Low();
    }
    return state.Result(PolyArea());
}

double DB_Poly::PolyArea() const
{
    int32_t count = GetPointCount();
    const DBD_GeomPoint* points = GetFirstPoint();
    const double mil = kSysUnitsPerMil;
    double twice = 0.0;
    for (int32_t i = 1; i < count; ++i) {
        double x1 = points[i - 1].x / mil, y1 = points[i - 1].y / mil;
        double x2 = points[i].x / mil, y2 = points[i].y / mil;
        DBD_GeomArc* arc = GetArc(i - 1);
        if (!arc) {
            twice += (y1 + y2) * (x1 - x2);
            continue;
        }
        double cx = arc->x / mil, cy = arc->y / mil, r = arc->radius / mil;
        double sweep = Sdb_ArcSweep(SYS_Point(points[i - 1].x, points[i - 1].y), SYS_Point(points[i].x, points[i].y),
                                    SYS_Point(arc->x, arc->y), arc->radius);
        twice += (cy + y2) * (cx - x2) + (x1 - cx) * (cy + y1) + r * r * sweep;
    }
    return twice / 2.0;
}
