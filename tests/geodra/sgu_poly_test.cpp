#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "geodra/sdb/sdb_iter.h"
#include "geodra/sdb/sdb_poly.h"
#include "geodra/sgu/sgu_dist.h"
#include "geodra_test_support.h"

namespace {

constexpr double kPi = 3.141592653589793;

using Piece = TestArcCorner;

class SguPoly : public ::testing::Test {
protected:
    void SetUp() override { SDB::SetDefaultDB(&db); }
    void TearDown() override { SDB::SetDefaultDB(nullptr); }

    DB_Poly* make(const std::vector<Piece>& pieces) { return Test_MakeArcPoly(pieces); }
    DB_Poly* make(std::vector<SYS_Point> corners)
    {
        std::vector<Piece> p;
        for (const SYS_Point& c : corners)
            p.push_back({c, {}, 0});
        return make(p);
    }

    TestDatabase db{3, 3, 1};
};

// Fine chords of a chain (sagitta below 0.05 units): the reference the tests measure against.
std::vector<std::pair<double, double>> chords(const std::vector<Piece>& pieces)
{
    std::vector<std::pair<double, double>> out;
    for (size_t i = 0; i + 1 < pieces.size(); ++i) {
        const Piece& a = pieces[i];
        out.emplace_back(a.p.x, a.p.y);
        if (!a.r)
            continue;
        const SYS_Point& e = pieces[i + 1].p;
        const double R = std::abs(double(a.r));
        const double as = std::atan2(a.p.y - a.c.y, a.p.x - a.c.x), ae = std::atan2(e.y - a.c.y, e.x - a.c.x);
        double sweep = ae - as;
        if (a.r > 0 && sweep <= 0)
            sweep += 2 * kPi;
        if (a.r < 0 && sweep >= 0)
            sweep -= 2 * kPi;
        const int n = std::max(2, int(std::ceil(std::fabs(sweep) / (2 * std::acos(1 - 0.05 / R)))));
        for (int k = 1; k < n; ++k)
            out.emplace_back(a.c.x + R * std::cos(as + sweep * k / n), a.c.y + R * std::sin(as + sweep * k / n));
    }
    out.emplace_back(pieces.back().p.x, pieces.back().p.y);
    return out;
}

int windingNumber(const std::vector<std::pair<double, double>>& ring, double x, double y)
{
    int w = 0;
    for (size_t i = 0; i + 1 < ring.size(); ++i) {
        auto [x0, y0] = ring[i];
        auto [x1, y1] = ring[i + 1];
        const double side = (x1 - x0) * (y - y0) - (x - x0) * (y1 - y0);
        if (y0 <= y) {
            if (y1 > y && side > 0)
                ++w;
        } else if (y1 <= y && side < 0) {
            --w;
        }
    }
    return w;
}

double distanceTo(const std::vector<std::pair<double, double>>& ring, double x, double y)
{
    double best = 1e300;
    for (size_t i = 0; i + 1 < ring.size(); ++i) {
        auto [x0, y0] = ring[i];
        auto [x1, y1] = ring[i + 1];
        const double dx = x1 - x0, dy = y1 - y0, l2 = dx * dx + dy * dy;
        double t = l2 > 0 ? ((x - x0) * dx + (y - y0) * dy) / l2 : 0;
        t = std::clamp(t, 0.0, 1.0);
        best = std::min(best, std::hypot(x0 + t * dx - x, y0 + t * dy - y));
    }
    return best;
}

// A star-shaped outline, some edges shallow arcs bulging either way, closed.
std::vector<Piece> randomOutline(std::mt19937& rng, int corners)
{
    std::uniform_real_distribution<double> radius(20'000, 100'000), unit(0, 1);
    std::vector<double> angles;
    for (int i = 0; i < corners; ++i)
        angles.push_back(unit(rng) * 2 * kPi);
    std::sort(angles.begin(), angles.end());
    std::vector<Piece> out;
    for (double a : angles) {
        const double r = radius(rng);
        out.push_back({SYS_Point(int32_t(std::lround(r * std::cos(a))), int32_t(std::lround(r * std::sin(a)))), {}, 0});
    }
    out.push_back(out.front());
    for (size_t i = 0; i + 1 < out.size(); ++i) {
        if (unit(rng) < 0.6)
            continue;
        const SYS_Point p = out[i].p, q = out[i + 1].p;
        const double mx = (p.x + q.x) / 2.0, my = (p.y + q.y) / 2.0, dx = q.x - p.x, dy = q.y - p.y;
        const double len = std::hypot(dx, dy);
        if (len < 2000)
            continue;
        // Centre on the bisector, far enough for a shallow arc; either side.
        const double k = (unit(rng) < 0.5 ? -1 : 1) * (1.5 + 3 * unit(rng));
        const SYS_Point c(int32_t(std::lround(mx - dy * k)), int32_t(std::lround(my + dx * k)));
        const double R = std::hypot(p.x - c.x, p.y - c.y);
        // The short way round: counter-clockwise when the centre lies left of p -> q.
        const double side = dx * (c.y - p.y) - dy * (c.x - p.x);
        out[i].c = c;
        out[i].r = int32_t(std::lround(R)) * (side > 0 ? 1 : -1);
    }
    return out;
}

TEST_F(SguPoly, AreaAndToleranceBasics)
{
    DB_Poly* square = make({{0, 0}, {38'100, 0}, {38'100, 38'100}, {0, 38'100}, {0, 0}});
    EXPECT_NEAR(SGU::PolyArea(square), 1.0, 1e-12);
    EXPECT_EQ(SGU::VerticesOrder(square), 2);
    square->Invert(0, -1);
    EXPECT_NEAR(SGU::PolyArea(square), -1.0, 1e-12);
    EXPECT_EQ(SGU::VerticesOrder(square), -2);
    DB_Circle* circle = DB_Circle::CreateTemp({0, 0}, -38'100);
    EXPECT_NEAR(SGU::PolyArea(circle), kPi, 1e-12);
    EXPECT_EQ(SGU::VerticesOrder(circle), 2);
    const SYS_Point p(100, 3);
    SGU::PtInPoly(&p, square, 0);
    EXPECT_EQ(SGU::GetEps(), 4);
    SGU::SetEps(9);
    EXPECT_EQ(SGU::GetEps(), 9);
    square->Delete();
    circle->Delete();
}

// Each row: a point against the square (0,0)-(1000,1000) or the shapes named, and the answer.
TEST_F(SguPoly, PointLocationTable)
{
    DB_Poly* square = make({{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}, {0, 0}});
    // A roof: a corner at (500, 900) with both edges leaving it downward on either side, and a
    // notch whose corner (500, 100) has both edges on one side.
    DB_Poly* roof = make({{0, 0}, {1000, 0}, {1000, 500}, {500, 900}, {0, 500}, {0, 0}});
    DB_Poly* hook = make({{0, 0}, {1000, 0}, {1000, 1000}, {500, 100}, {600, 1000}, {0, 1000}, {0, 0}});
    // A large arc: from (1000, 0) counter-clockwise round the top to (-1000, 0)... then three
    // quarters: the circle of radius 1000 about the origin closed by the chord below.
    std::vector<Piece> big = {{{707, -707}, {0, 0}, 1000}, {{-707, -707}, {}, 0}, {{707, -707}, {}, 0}};
    DB_Poly* arc = make(big);
    struct Row {
        DB_Poly* poly;
        SYS_Point p;
        int32_t tol;
        int expect;
    } rows[] = {
        {square, {500, 500}, 0, 1},   {square, {500, 5}, 0, 1},     {square, {500, 3}, 0, 2},
        {square, {-3, 500}, 0, 2},    {square, {-5, 500}, 0, 0},    {square, {1003, 1003}, 0, 2},
        {square, {500, 1200}, 0, 0},  {square, {500, -20}, 0, 0},   {square, {500, 10}, 20, 2},
        {roof, {500, 950}, 0, 0},     {roof, {500, 880}, 0, 1},     {roof, {500, 2000}, 0, 0},
        {hook, {500, 50}, 0, 1},      {hook, {500, 90}, 0, 1},      {hook, {500, 1100}, 0, 0},
        {hook, {520, 500}, 0, 1},     {hook, {650, 500}, 0, 0},     {arc, {0, 1000}, 0, 2},
        {arc, {0, 998}, 0, 2},        {arc, {0, 990}, 0, 1},        {arc, {0, 1010}, 0, 0},
        {arc, {0, -900}, 0, 0},       {arc, {0, 0}, 0, 1},          {arc, {-999, 0}, 0, 2},
        {arc, {1100, 0}, 0, 0},       {arc, {0, -707}, 0, 2},
    };
    for (const Row& row : rows)
        EXPECT_EQ(SGU::PtInPoly(&row.p, row.poly, row.tol), row.expect) << row.p.x << "," << row.p.y;
    for (DB_Poly* p : {square, roof, hook, arc})
        p->Delete();
}

// A point 12 units beyond the end of a shallow arc, near the arc's circle but off its span, is not
// on the element (a test against the chord took it for on).
TEST_F(SguPoly, PointBeyondAShallowArcEndIsOffTheArc)
{
    SGU::SetEps(4);
    SYS_Point a(49'378, 11'909), b(93'800, -17'600), c(158'317, 127'712);
    const SYS_Point t(49'367, 11'915);
    EXPECT_EQ(SGU::PntInElm(&t, &a, &b, &c, 158'991), 0);
    const SYS_Point on(49'378 + 1, 11'909 - 1);
    EXPECT_EQ(SGU::PntInElm(&on, &a, &b, &c, 158'991), 2);
}

TEST_F(SguPoly, CircleLocation)
{
    DB_Circle* c = DB_Circle::CreateTemp({100, 100}, 1000);
    const SYS_Point in(100, 1090), on(100, 1097), out(100, 1105);
    EXPECT_EQ(SGU::PtInPoly(&in, c, 0), 1);
    EXPECT_EQ(SGU::PtInPoly(&on, c, 0), 2);
    EXPECT_EQ(SGU::PtInPoly(&out, c, 0), 0);
    c->Delete();
}

// 100,000 points against the parity of the winding number of random outlines with arcs: points
// farther than the tolerance from the boundary give the parity, points on it give 2.
TEST_F(SguPoly, PointLocationAgreesWithWindingNumbers)
{
    std::mt19937 rng(52);
    int checked = 0, boundary = 0;
    for (int shape = 0; shape < 100; ++shape) {
        const std::vector<Piece> outline = randomOutline(rng, 5 + shape % 20);
        DB_Poly* poly = make(outline);
        const auto ring = chords(outline);
        std::uniform_int_distribution<int32_t> coord(-140'000, 140'000);
        std::uniform_int_distribution<size_t> pick(0, ring.size() - 2);
        std::uniform_int_distribution<int32_t> jitter(-12, 12);
        for (int k = 0; k < 1000; ++k) {
            SYS_Point p;
            if (k % 3 == 0) {
                // Near the boundary: on a chord point, moved a little.
                auto [x, y] = ring[pick(rng)];
                p = SYS_Point(int32_t(std::lround(x)) + jitter(rng), int32_t(std::lround(y)) + jitter(rng));
            } else {
                p = SYS_Point(coord(rng), coord(rng));
            }
            const double d = distanceTo(ring, p.x, p.y);
            const int got = SGU::PtInPoly(&p, poly, 4);
            if (d > 7.0) {
                ASSERT_EQ(got, windingNumber(ring, p.x, p.y) & 1) << "shape " << shape << " at " << p.x << "," << p.y << " d " << d;
                ++checked;
            } else if (d < 1.0) {
                // The tolerance is tested with boxes about corners and halves, not true distance: a
                // point a unit beside an edge may also be answered as the side it lies on.
                if (got != 2) {
                    ASSERT_EQ(got, windingNumber(ring, p.x, p.y) & 1) << "shape " << shape << " at " << p.x << "," << p.y;
                }
                boundary += got == 2;
            }
        }
        poly->Delete();
    }
    EXPECT_GT(checked, 80'000);
    EXPECT_GT(boundary, 1'000);
}

TEST_F(SguPoly, MonotonyPartsAndAlignedCorners)
{
    DB_Poly* zig = make({{0, 0}, {100, 50}, {200, 0}, {150, 10}, {50, 20}, {60, 90}, {300, 100}});
    ODB_PolyGeomIter it;
    it.SetParent(zig);
    EXPECT_EQ(SGU::IsMono(it), 0);
    std::vector<std::vector<SYS_Point>> parts;
    std::vector<int> dirs;
    it.Invalidate();
    for (;;) {
        DB_Poly* part = DB_Poly::CreateTemp(0, 8);
        const int d = SGU::GetMonoPart(&it, part);
        if (d == 0) {
            part->Delete();
            break;
        }
        dirs.push_back(d);
        std::vector<SYS_Point> pts;
        for (int32_t i = 0; i < part->GetPointCount(); ++i)
            pts.push_back(part->GetCorner(i));
        parts.push_back(pts);
        part->Delete();
    }
    ASSERT_EQ(parts.size(), 3u);
    EXPECT_EQ(dirs, (std::vector<int>{1, -1, 1}));
    EXPECT_EQ(parts[0], (std::vector<SYS_Point>{{0, 0}, {100, 50}, {200, 0}}));
    EXPECT_EQ(parts[1], (std::vector<SYS_Point>{{50, 20}, {150, 10}, {200, 0}}));
    EXPECT_EQ(parts[2], (std::vector<SYS_Point>{{50, 20}, {60, 90}, {300, 100}}));
    DB_Poly* flat = make({{5, 0}, {5, 10}, {5, 20}});
    it.SetParent(flat);
    EXPECT_EQ(SGU::IsMono(it), 0);
    DB_Poly* aligned = make({{0, 0}, {10, 0}, {10, 0}, {20, 0}, {20, 10}, {30, 20}, {40, 30}, {0, 0}});
    it.SetParent(aligned);
    SGU::PolyReduceAligned(&it);
    std::vector<SYS_Point> left;
    for (int32_t i = 0; i < aligned->GetPointCount(); ++i)
        left.push_back(aligned->GetCorner(i));
    EXPECT_EQ(left, (std::vector<SYS_Point>{{0, 0}, {20, 0}, {20, 10}, {40, 30}, {0, 0}}));
    for (DB_Poly* p : {zig, flat, aligned})
        p->Delete();
}

TEST_F(SguPoly, CopyJoinAndExtents)
{
    std::vector<Piece> src = {{{0, 0}, {}, 0}, {{100, 0}, {150, 0}, 50}, {{200, 0}, {}, 0}, {{300, 10}, {}, 0}};
    DB_Poly* a = make(src);
    DB_Poly* b = DB_Poly::CreateTemp(0, 4);
    SGU::PolyCopy(*a, b);
    ASSERT_EQ(b->GetPointCount(), 4);
    ASSERT_NE(b->GetArc(1), nullptr);
    EXPECT_EQ(b->GetArc(1)->radius, 50);
    int32_t lo, hi;
    SGU::PolyGetMinMax(*a, &lo, &hi);
    EXPECT_EQ(lo, -50); // counter-clockwise from left to right runs through the bottom
    EXPECT_EQ(hi, 10);
    DB_Poly* c = make({{300, 10}, {400, 10}});
    SGU::JoinPoly(*c, 1, b);
    EXPECT_EQ(b->GetPointCount(), 5);
    EXPECT_EQ(b->GetCorner(4), SYS_Point(400, 10));
    DB_Poly* d = make({{500, 0}, {400, 10}});
    SGU::JoinPoly(*d, 0, b);
    EXPECT_EQ(b->GetPointCount(), 6);
    EXPECT_EQ(b->GetCorner(5), SYS_Point(500, 0));
    for (DB_Poly* p : {a, b, c, d})
        p->Delete();
}

} // namespace
