// Polygon bounds: the envelope of X-monotone polylines (straight and arc edges) under a ceiling or
// over a floor, plain and moved beyond by the polylines' clearance, against a plain computation
// of the same envelope sampled across the X range.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "geodra/sas/sas_bounds.h"

namespace {

// The Y of the polyline at x (corner 0 on, left to right), or false off its X span.
bool PolyY(const SasGeom& g, double x, double* y)
{
    for (size_t i = 0; i + 1 < g.corners.size(); ++i) {
        const SasCorner& c = g.corners[i];
        const SYS_Point a = c.p, b = g.corners[i + 1].p;
        if (a.x == b.x || x < std::min(a.x, b.x) || x > std::max(a.x, b.x)) continue;
        if (c.radius == 0) {
            *y = a.y + (double(b.y) - a.y) * (x - a.x) / (double(b.x) - a.x);
        } else {
            const double R = std::fabs(double(c.radius)), dx = x - c.centre.x;
            const double s = std::sqrt(std::max(0.0, R * R - dx * dx));
            // Left to right counter-clockwise runs below the centre.
            *y = (c.radius > 0) == (a.x < b.x) ? c.centre.y - s : c.centre.y + s;
        }
        return true;
    }
    return false;
}

struct Scene {
    std::vector<SasGeom> polys;
    std::vector<int32_t> dist; // clearance of each
    int dir = 1;
    int32_t minX = 0, maxX = 100000, floor = -40000, ceiling = 40000;

    // The plain envelope: the ceiling (floor) and every polyline over x, the lowest (highest).
    double Plain(double x) const
    {
        double best = dir > 0 ? ceiling : floor;
        for (const SasGeom& g : polys) {
            double y;
            if (PolyY(g, x, &y)) best = dir > 0 ? std::min(best, y) : std::max(best, y);
        }
        return best;
    }
    // The plain envelope of the polylines of one clearance moved beyond by it (round joins): the
    // nearest a disc of radius d about a point of the envelope comes to the far side, sampled.
    double PlainMoved(double x, int32_t d, const Scene& group) const
    {
        double best = dir > 0 ? 1e300 : -1e300;
        for (double qx = x - d; qx <= x + d; qx += 2.0) {
            if (qx < minX || qx > maxX) continue;
            const double h = std::sqrt(std::max(0.0, double(d) * d - (qx - x) * (qx - x)));
            const double y = group.Plain(qx);
            best = dir > 0 ? std::min(best, y - h) : std::max(best, y + h);
        }
        return best;
    }
};

// An X-monotone polyline from left to right; some edges arcs through both ends (less than a half
// circle, bulging either way).
SasGeom RandomPolyline(std::mt19937& rng, int32_t x0, int32_t x1)
{
    std::uniform_int_distribution<int> y(-30000, 30000), step(2000, 15000), coin(0, 2);
    SasGeom g;
    for (int32_t x = x0; x < x1; x += step(rng)) g.corners.push_back({SYS_Point(x, y(rng)), {}, 0, false});
    g.corners.push_back({SYS_Point(x1, y(rng)), {}, 0, false});
    for (size_t i = 0; i + 1 < g.corners.size(); ++i) {
        if (coin(rng) != 0) continue;
        SasCorner& c = g.corners[i];
        const SYS_Point b = g.corners[i + 1].p;
        // A centre on the chord's perpendicular, far enough that the arc stays X-monotone.
        const double mx = (double(c.p.x) + b.x) / 2, my = (double(c.p.y) + b.y) / 2;
        const double dx = double(b.x) - c.p.x, dy = double(b.y) - c.p.y, len = std::hypot(dx, dy);
        const double k = (coin(rng) ? 1 : -1) * 0.8;
        const SYS_Point centre(int32_t(std::lround(mx - dy / len * len * k)), int32_t(std::lround(my + dx / len * len * k)));
        const double R = std::hypot(double(c.p.x) - centre.x, double(c.p.y) - centre.y);
        const double Rb = std::hypot(double(b.x) - centre.x, double(b.y) - centre.y);
        const bool below = (c.p.y + b.y) / 2.0 < centre.y;
        // Both ends on one half of the circle, so that the arc is X-monotone.
        if (std::fabs(R - Rb) > 1.5 || (c.p.y < centre.y) != below || (b.y < centre.y) != below) continue;
        c.centre = centre;
        c.radius = int32_t(std::lround(R)) * (below ? 1 : -1);
        c.arc = true;
    }
    return g;
}

// The result polyline at x: the value of the piece over x (a vertical jump gives either side).
double ResultY(const SasGeom& r, double x)
{
    double y = 0;
    EXPECT_TRUE(PolyY(r, x, &y)) << "the bound does not cover " << x;
    return y;
}

void ExpectBoundEquals(const SasGeom& result, const std::function<double(double)>& plain, const Scene& s,
                       double tolerance, const char* what)
{
    ASSERT_GE(result.corners.size(), 2u);
    EXPECT_EQ(result.corners.front().p.x, s.minX);
    EXPECT_EQ(result.corners.back().p.x, s.maxX);
    int bad = 0;
    for (int i = 0; i < 400 && bad < 5; ++i) {
        const double x = s.minX + (s.maxX - s.minX) * (i + 0.437) / 400.0;
        // Corners are whole units: the bound may lie a unit aside, which on a steep piece is
        // many units up or down.
        const double got = ResultY(result, x), want = plain(x);
        if (std::fabs(got - want) <= tolerance) continue;
        double lo = 1e300, hi = -1e300;
        for (double dx = -1.0; dx <= 1.0; dx += 0.125) {
            lo = std::min(lo, plain(x + dx));
            hi = std::max(hi, plain(x + dx));
        }
        if (got < lo - tolerance || got > hi + tolerance) {
            ++bad;
            ADD_FAILURE() << what << ": at x " << x << " the bound is " << got << ", the plain envelope " << want;
        }
    }
}

TEST(SasBounds, NothingAddedGivesTheCeilingOrFloorLine)
{
    for (int dir : {1, -1}) {
        MinMaxPoly mm;
        mm.SetMinMaxY(-500, 800);
        mm.Initiate(1000, -200, dir);
        SasGeom out;
        ASSERT_EQ(mm.GetRezult(&out), 1);
        ASSERT_EQ(out.corners.size(), 2u);
        const int32_t y = dir > 0 ? 800 : -500;
        EXPECT_EQ(out.corners[0].p, SYS_Point(-200, y));
        EXPECT_EQ(out.corners[1].p, SYS_Point(1000, y));
        EXPECT_EQ(mm.WordCount(), 4);
    }
}

TEST(SasBounds, PolygonThatCannotReachTheBoundIsRefused)
{
    struct Row {
        int dir;
        int32_t lo, hi; // the polygon's Y span
        int taken;
    } rows[] = {{1, 800, 900, 0}, {1, 799, 900, 1}, {-1, -600, -500, 0}, {-1, -600, -499, 1}};
    for (const Row& row : rows) {
        MinMaxPoly mm;
        mm.SetMinMaxY(-500, 800);
        mm.Initiate(0, 1000, row.dir);
        SasGeom seg = SasGeom::Segment(SYS_Point(100, row.lo), SYS_Point(600, row.hi));
        EXPECT_EQ(mm.Add(seg), row.taken) << row.dir << " " << row.lo;
        SasGeom out;
        mm.GetRezult(&out);
        EXPECT_EQ(out.corners.size() == 2, !row.taken) << row.dir << " " << row.lo;
    }
}

// A polyline that starts and ends inside the range below the ceiling: vertical joins at both
// ends; one that ends where the next begins lower: a single vertical between them.
TEST(SasBounds, RunsStartingAndEndingBeyondTheBoundAreJoinedByOneVertical)
{
    MinMaxPoly mm;
    mm.SetMinMaxY(-1000, 0);
    mm.Initiate(-100, 100, 1);
    SasGeom a = SasGeom::Segment(SYS_Point(0, -10), SYS_Point(50, -10));
    SasGeom b = SasGeom::Segment(SYS_Point(50, -20), SYS_Point(80, -20));
    ASSERT_EQ(mm.Add(a), 1);
    ASSERT_EQ(mm.Add(b), 1);
    SasGeom out;
    ASSERT_EQ(mm.GetRezult(&out), 1);
    std::vector<SYS_Point> got;
    for (const SasCorner& c : out.corners) got.push_back(c.p);
    const std::vector<SYS_Point> want{{-100, 0}, {0, 0}, {0, -10}, {50, -10}, {50, -20}, {80, -20}, {80, 0}, {100, 0}};
    EXPECT_EQ(got, want);
}

TEST(SasBounds, EnvelopeOfRandomPolylinesEqualsThePlainOne)
{
    int arcs = 0;
    for (unsigned seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        std::mt19937 rng(seed);
        Scene s;
        s.dir = seed % 2 ? 1 : -1;
        std::uniform_int_distribution<int> x(-20000, 120000);
        for (int k = 0; k < 8; ++k) {
            int32_t a = x(rng), b = x(rng);
            if (std::abs(a - b) < 5000) continue;
            s.polys.push_back(RandomPolyline(rng, std::min(a, b), std::max(a, b)));
        }
        MinMaxPoly mm;
        mm.SetMinMaxY(s.floor, s.ceiling);
        mm.Initiate(s.minX, s.maxX, s.dir);
        for (const SasGeom& g : s.polys) mm.Add(g);
        SasGeom out;
        ASSERT_EQ(mm.GetRezult(&out), 1);
        ExpectBoundEquals(out, [&](double px) { return s.Plain(px); }, s, 2.0, "plain envelope");
        for (const SasCorner& c : out.corners) arcs += c.arc ? 1 : 0;
    }
    EXPECT_GT(arcs, 3) << "the envelopes took no arc: the arcs go unchecked";
}

// Clearances small against the scene, so that the round joins show: one clearance for all, and
// two groups of different clearances, whose moved bounds are joined.
TEST(SasBounds, MovedEnvelopeEqualsThePlainOneForEachClearance)
{
    for (bool mixed : {false, true}) {
        std::mt19937 rng(mixed ? 21 : 20);
        Scene s;
        s.dir = mixed ? -1 : 1;
        Scene groups[2];
        groups[0].dir = groups[1].dir = s.dir;
        const int32_t widths[2] = {1000, 2500};
        MinMaxPoly mm;
        mm.SetMinMaxY(s.floor, s.ceiling);
        mm.SetMinMaxX(s.minX, s.maxX);
        mm.Initiate(s.dir, 1);
        for (int k = 0; k < 6; ++k) s.polys.push_back(RandomPolyline(rng, k * 15000, k * 15000 + 30000));
        PolyContainer feed;
        for (size_t k = 0; k < s.polys.size(); ++k) {
            const int g = mixed ? int(k % 2) : 0;
            groups[g].polys.push_back(s.polys[k]);
            feed.Add(s.polys[k], 0, 1, 0, widths[g], widths[g]);
        }
        mm.Add(&feed);
        SasGeom out;
        ASSERT_EQ(mm.GetRezult(&out), 1);
        auto plain = [&](double px) {
            double y = s.PlainMoved(px, 2 * widths[0], groups[0]);
            if (mixed) y = std::max(y, s.PlainMoved(px, 2 * widths[1], groups[1])); // the upper envelope
            return y;
        };
        ExpectBoundEquals(out, plain, s, 4.0, mixed ? "two clearances" : "one clearance");
    }
}

TEST(SasBounds, ContainerKeepsAscendingLowYAndItsCursor)
{
    PolyContainer c;
    SasGeom a = SasGeom::Segment(SYS_Point(0, 50), SYS_Point(10, 60));
    SasGeom b = SasGeom::Segment(SYS_Point(0, 10), SYS_Point(10, 20));
    SasGeom d = SasGeom::Segment(SYS_Point(0, 130), SYS_Point(10, 140));
    EXPECT_EQ(c.FirstDistance(), -1);
    c.Add(a, 0, 50, 60, 100, 0);
    c.Add(b, 0, 10, 20, 100, 0);
    c.Add(d, 0, 130, 140, 100, 50); // distance 150
    EXPECT_EQ(c.FirstDistance(), 100);
    EXPECT_EQ(c.Mixed(), 1);
    std::vector<const SasGeom*> order;
    for (ContItem* i = c.Head(); i; i = i->next) order.push_back(i->geom);
    EXPECT_EQ(order, (std::vector<const SasGeom*>{&b, &a, &d})); // lo -90, -50, -20
    EXPECT_EQ(c.Head()->lo, 10 - 100);
    EXPECT_EQ(c.Head()->hi, 20 + 100);
    EXPECT_EQ(c.SetStart(), 1);
    ContItem* first = c.GetNext();
    ContItem* second = c.GetNext();
    c.DelNext(first); // removes the item under the cursor: the cursor steps back
    EXPECT_EQ(c.Count(), 2);
    EXPECT_EQ(c.GetNext(), first->next);
    EXPECT_NE(first->next, second);
    // Past the last item the walk answers 0 and starts again at the head.
    ContItem* item = nullptr;
    while (c.GetNextItem(&item)) {}
    EXPECT_EQ(item, nullptr);
    ASSERT_EQ(c.GetNextItem(&item), 1);
    EXPECT_EQ(item, c.Head());
    c.DeleteAll();
    EXPECT_EQ(c.Head(), nullptr);
    EXPECT_EQ(c.SetStart(), 0);
    EXPECT_EQ(c.FirstDistance(), -1);
    c.Add(a);
    EXPECT_EQ(c.Head()->dist, kSasBoundDistance);
    EXPECT_EQ(c.Head()->width, kSasBoundWidth);
}

} // namespace

namespace {

// The container reads a geometry text file: every block a polygon on its first corner with the
// fixed width and distance; a file that cannot be opened reads nothing.
TEST(SasBounds, ContainerReadsThePolylinesOfAGeometryText)
{
    const std::string path = ::testing::TempDir() + "/bounds_plines.txt";
    std::FILE* f = std::fopen(path.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs("L two lines\n[\nP 0,100\nP 500,-200\n]\n; a comment\n[\nP 100,-400\nC 300,-400,200\nP 500,-400\n]\n", f);
    std::fclose(f);
    PolyContainer c;
    EXPECT_EQ(c.CetPlines(path.c_str()), 2);
    EXPECT_EQ(c.OutPlines(path.c_str()), 2);
    ASSERT_NE(c.Head(), nullptr);
    EXPECT_EQ(c.Head()->lo, -600 - kSasBoundDistance) << "the arc's lowest point, widened";
    EXPECT_EQ(c.Head()->width, kSasBoundWidth);
    EXPECT_EQ(c.CetPlines((path + ".none").c_str()), 0);
    // The bound of what was read reaches the arc's lowest point.
    MinMaxPoly mm;
    mm.SetMinMaxY(-1000, 1000);
    mm.Initiate(0, 600, 1);
    PolyContainer feed;
    ASSERT_EQ(feed.CetPlines(path.c_str()), 2);
    ASSERT_EQ(mm.Add(&feed), 1);
    SasGeom out;
    ASSERT_EQ(mm.GetRezult(&out), 1);
    EXPECT_EQ(mm.BoundLowY(), -600);
    EXPECT_EQ(feed.Head(), nullptr) << "the container is emptied";
    std::remove(path.c_str());
}

// The expansion mode belongs to the container the bound feeds from; a null container leaves
// the one attached in place.
TEST(SasBounds, ExpansionModeIsTheAttachedContainers)
{
    MinMaxPoly bound;
    bound.SetExpMode(2);
    EXPECT_EQ(bound.GetExpMode(), 2);
    PolyContainer other;
    other.SetExpMode(5);
    ASSERT_EQ(bound.Add(&other), 1);
    EXPECT_EQ(bound.GetExpMode(), 5);
    EXPECT_EQ(bound.Add(nullptr), 0);
    bound.SetExpMode(7);
    EXPECT_EQ(other.GetExpMode(), 7);
}

// An item leaves the list wherever it stands and is given back once; one not on the list is left.
TEST(SasBounds, DeleteItemTakesTheItemOffTheList)
{
    PolyContainer c;
    ContItem* a = c.Add(SasGeom::Segment(SYS_Point(0, 5), SYS_Point(10, 5)));
    ContItem* b = c.Add(SasGeom::Segment(SYS_Point(0, 9), SYS_Point(10, 9)));
    ContItem* d = c.Add(SasGeom::Segment(SYS_Point(0, 7), SYS_Point(10, 7)));
    ASSERT_EQ(c.Count(), 3);
    c.DeleteItem(d);
    EXPECT_EQ(c.Count(), 2);
    c.DeleteItem(d);
    c.DeleteItem(nullptr);
    EXPECT_EQ(c.Count(), 2);
    c.DeleteItem(c.Head());
    EXPECT_EQ(c.Count(), 1);
    EXPECT_TRUE(c.Head() == a || c.Head() == b);
    // The two given back are taken again, not new ones.
    ContItem* e = c.Add(SasGeom::Segment(SYS_Point(0, 1), SYS_Point(10, 1)));
    ContItem* f = c.Add(SasGeom::Segment(SYS_Point(0, 2), SYS_Point(10, 2)));
    EXPECT_TRUE((e == d || e == a || e == b) && (f == d || f == a || f == b));
}
} // namespace
