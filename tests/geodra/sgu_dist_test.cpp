#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "geodra/sgu/sgu_dist.h"

namespace {

TEST(SguDist, PointChecksAcceptTies)
{
    double d2 = 25;
    EXPECT_EQ(SGU::SQCheckDistP_P({0, 0}, {3, 4}, &d2), 1);
    EXPECT_EQ(d2, 25);
    d2 = 24;
    EXPECT_EQ(SGU::SQCheckDistP_P({0, 0}, {3, 4}, &d2), 0);
    EXPECT_EQ(d2, 24);
    // Far apart points: the difference does not wrap in 32 bits.
    SGU::SQGetDistP_P({-1'066'000'000, 0}, {1'066'000'000, 0}, &d2);
    EXPECT_EQ(d2, 2'132'000'000.0 * 2'132'000'000.0);
}

TEST(SguDist, SegmentPairs)
{
    double d2;
    SYS_Point na, nb;
    SGU::SQGetDistL_L({0, 0}, {10, 0}, {10, 0}, {20, 5}, &d2, &na, &nb);
    EXPECT_EQ(d2, 0);
    EXPECT_EQ(na, SYS_Point(10, 0));
    EXPECT_EQ(nb, SYS_Point(10, 0));
    // Crossing segments are at distance 0, at their crossing.
    SGU::SQGetDistL_L({0, 0}, {10, 10}, {0, 10}, {10, 0}, &d2, &na, &nb);
    EXPECT_EQ(d2, 0);
    EXPECT_EQ(na, SYS_Point(5, 5));
    SGU::SQGetDistL_L({0, 0}, {10, 0}, {3, 4}, {7, 9}, &d2, &na, &nb);
    EXPECT_EQ(d2, 16);
    EXPECT_EQ(na, SYS_Point(3, 0));
    EXPECT_EQ(nb, SYS_Point(3, 4));
    // A pair exactly as far as the current value is rejected.
    d2 = 16;
    EXPECT_EQ(SGU::SQCheckDistL_L({0, 0}, {10, 0}, {3, 4}, {7, 9}, &d2, &na, &nb), 0);
    d2 = 17;
    EXPECT_EQ(SGU::SQCheckDistL_L({0, 0}, {10, 0}, {3, 4}, {7, 9}, &d2, &na, &nb), 1);
    EXPECT_EQ(d2, 16);
}

TEST(SguDist, PointAndArc)
{
    double d2;
    SYS_Point n;
    // Clockwise arc from (0, 100) to (100, 0) about the origin: the nearest point lies between
    // the point and the centre.
    SGU::SQGetDistP_A({80, 80}, {0, 100}, {100, 0}, {0, 0}, -100, &d2, &n);
    EXPECT_EQ(n, SYS_Point(70, 70));
    EXPECT_NEAR(std::sqrt(d2), std::hypot(10, 10), 1e-9);
    // Outside the span: the nearer end.
    SGU::SQGetDistP_A({-80, -80}, {0, 100}, {100, 0}, {0, 0}, -100, &d2, &n);
    EXPECT_TRUE(n == SYS_Point(0, 100) || n == SYS_Point(100, 0));
    EXPECT_EQ(SGU::IsPointProectToArc({0, 0}, {0, 100}, {100, 0}, {0, 0}, 100), 0);
    SYS_Box box;
    SGU::GetBoxForArc({-100, 0}, {100, 0}, {0, 0}, 100, &box);
    EXPECT_EQ(box, SYS_Box(-100, -100, 100, 0));
}

TEST(SguDist, ArcsAndSegments)
{
    double d2;
    SYS_Point n1, n2;
    // Two facing quarter arcs.
    SGU::SQGetDistA_A({0, 100}, {0, -100}, {0, 0}, -100, {300, -100}, {300, 100}, {300, 0}, -100, &d2, &n1, &n2);
    EXPECT_EQ(n1, SYS_Point(100, 0));
    EXPECT_EQ(n2, SYS_Point(200, 0));
    EXPECT_EQ(d2, 10000);
    // A segment through an arc is at distance 0.
    SGU::SQGetDistL_A({0, 0}, {200, 0}, {100, 100}, {100, -100}, {0, 0}, -141, &d2, &n1, &n2);
    EXPECT_EQ(d2, 0);
    SGU::SQGetDistL_A({200, -50}, {200, 50}, {0, 100}, {0, -100}, {0, 0}, -100, &d2, &n1, &n2);
    EXPECT_EQ(d2, 10000);
    EXPECT_EQ(n1, SYS_Point(200, 0));
    EXPECT_EQ(n2, SYS_Point(100, 0));
}

TEST(SguDist, NodeDistances)
{
    SasGeom empty;
    double d;
    SGU::GetDistFromNodeToPoint(empty, {0, 0}, &d, nullptr);
    EXPECT_EQ(d, 2'133'600'000.0);
    SasGeom circle = SasGeom::Circle({0, 0}, 1000);
    d = 10;
    SYS_Point n;
    EXPECT_EQ(SGU::CheckDistFromNodeToPoint(circle, {1005, 0}, &d, &n), 1);
    EXPECT_EQ(d, 5);
    EXPECT_EQ(n, SYS_Point(1000, 0));
    d = 3;
    EXPECT_EQ(SGU::CheckDistFromNodeToPoint(circle, {1005, 0}, &d, &n), 0);
    EXPECT_EQ(d, 3);
    SasGeom poly = SasGeom::Segment({0, 0}, {100, 0});
    EXPECT_EQ(SGU::IsPointInNode(poly, {50, 4}, 5), 1);
    EXPECT_EQ(SGU::IsPointInNode(poly, {50, 6}, 5), 0);
}


// An arc of more than a half turn holds directions more than a half turn from an end, and the box
// that prunes the check forms holds the arc's leftmost and rightmost points as well.
TEST(SguDist, ArcsOfMoreThanAHalfTurn)
{
    double d2;
    SYS_Point n;
    // Three quarters counter-clockwise from (100, 0) to (0, -100): the point at 225 degrees is
    // 13 from the circle, not 82 from the nearer end.
    SGU::SQGetDistP_A({-80, -80}, {100, 0}, {0, -100}, {0, 0}, 100, &d2, &n);
    EXPECT_EQ(n, SYS_Point(-70, -70));
    EXPECT_EQ(SGU::IsPointProectToArc({-80, -80}, {100, 0}, {0, -100}, {0, 0}, 100), 1);
    EXPECT_EQ(SGU::IsPointProectToArc({80, -80}, {100, 0}, {0, -100}, {0, 0}, 100), 0);
    EXPECT_EQ(SGU::IsPointProectToArc({80, -80}, {100, 0}, {0, -100}, {0, 0}, -100), 1) << "the quarter clockwise";
    // Half a turn round the left: the box reaches x = -100, and the check takes the arc 10 away.
    SYS_Box box;
    SGU::GetBoxForArc({0, 100}, {0, -100}, {0, 0}, 100, &box);
    EXPECT_EQ(box, SYS_Box(-100, -100, 0, 100));
    d2 = 50.0 * 50.0;
    EXPECT_EQ(SGU::SQCheckDistP_A({-110, 0}, {0, 100}, {0, -100}, {0, 0}, 100, &d2, &n), 1);
    EXPECT_EQ(d2, 100.0);
    SGU::GetBoxForArc({100, 0}, {0, -100}, {0, 0}, 100, &box);
    EXPECT_EQ(box, SYS_Box(-100, -100, 100, 100));
}

// A reference arc: the exact circle between two angles (the engine's arc has the rounded ends).
struct SampledArc {
    SYS_Point s, e, o;
    int32_t r;
    double R, from, to; // counter-clockwise from angle `from` to `to`

    double X(double t) const { return o.x + R * std::cos(t); }
    double Y(double t) const { return o.y + R * std::sin(t); }
    // The distance of a point to the reference arc (to the circle within the span, else to the
    // nearer of the engine's ends).
    double To(double px, double py) const
    {
        double t = std::atan2(py - o.y, px - o.x) - from;
        t = std::fmod(t, 6.283185307179586);
        if (t < 0) t += 6.283185307179586;
        if (t <= to - from) return std::fabs(std::hypot(px - o.x, py - o.y) - R);
        return std::min(std::hypot(px - s.x, py - s.y), std::hypot(px - e.x, py - e.y));
    }
};

SampledArc RandomSampledArc(std::mt19937& rng)
{
    std::uniform_int_distribution<int32_t> coord(-30'000, 30'000), rad(20, 20'000);
    std::uniform_real_distribution<double> angle(0.0, 6.283185307179586), sweep(0.05, 6.23);
    SampledArc a;
    a.o = SYS_Point(coord(rng), coord(rng));
    a.R = rad(rng);
    const double t0 = angle(rng), t1 = t0 + sweep(rng);
    a.r = int32_t(a.R) * ((rng() & 1) ? 1 : -1);
    a.s = SYS_Point(int32_t(std::lround(a.X(t0))), int32_t(std::lround(a.Y(t0))));
    a.e = SYS_Point(int32_t(std::lround(a.X(t1))), int32_t(std::lround(a.Y(t1))));
    // Counter-clockwise from s to e for r > 0; clockwise the other way round the circle.
    a.from = a.r > 0 ? t0 : t1;
    a.to = a.r > 0 ? t1 : t0 + 6.283185307179586;
    return a;
}

// The least of f along the arc: samples, each local least refined by golden sections, and the
// engine's two ends.
template <class F>
double LeastAlongArc(const SampledArc& a, F f)
{
    constexpr int kSamples = 2048;
    const double step = (a.to - a.from) / kSamples;
    std::vector<double> v(kSamples + 1);
    for (int k = 0; k <= kSamples; ++k) v[size_t(k)] = f(a.X(a.from + k * step), a.Y(a.from + k * step));
    double best = std::min(f(a.s.x, a.s.y), f(a.e.x, a.e.y));
    for (int k = 0; k <= kSamples; ++k) {
        if ((k > 0 && v[size_t(k)] > v[size_t(k) - 1]) || (k < kSamples && v[size_t(k)] > v[size_t(k) + 1])) continue;
        double lo = a.from + std::max(k - 1, 0) * step, hi = a.from + std::min(k + 1, kSamples) * step;
        for (int it = 0; it < 60; ++it) {
            const double m1 = lo + (hi - lo) * 0.381966, m2 = hi - (hi - lo) * 0.381966;
            if (f(a.X(m1), a.Y(m1)) < f(a.X(m2), a.Y(m2))) hi = m2;
            else lo = m1;
        }
        best = std::min({best, v[size_t(k)], f(a.X(lo), a.Y(lo))});
    }
    return best;
}

double SampledToSegment(double px, double py, const SYS_Point& a, const SYS_Point& b)
{
    const double dx = double(b.x) - a.x, dy = double(b.y) - a.y, len2 = dx * dx + dy * dy;
    double t = len2 > 0 ? ((px - a.x) * dx + (py - a.y) * dy) / len2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(px - (a.x + t * dx), py - (a.y + t * dy));
}

// Segment to arc and arc to arc, on arcs of every span either way round, against the least
// distance along the reference arc (the engine's ends lie within 0.71 of the circle and its
// nearest points are whole points truncated toward zero, up to 1.42 off each: 3 units separate
// right from wrong). The check forms, given a
// bound a little above the distance, must take the pair.
TEST(SguDist, SegmentsAndArcsAgreeWithTheirLeastAlongTheArc)
{
    std::mt19937 rng(1512);
    std::uniform_int_distribution<int32_t> coord(-40'000, 40'000);
    for (int i = 0; i < 2'000; ++i) {
        const SampledArc a = RandomSampledArc(rng), b = RandomSampledArc(rng);
        const SYS_Point l1(coord(rng), coord(rng)), l2(coord(rng), coord(rng));
        const double toSegment = LeastAlongArc(a, [&](double x, double y) { return SampledToSegment(x, y, l1, l2); });
        double d2;
        SYS_Point n1, n2;
        SGU::SQGetDistL_A(l1, l2, a.s, a.e, a.o, a.r, &d2, &n1, &n2);
        ASSERT_NEAR(std::sqrt(d2), toSegment, 3.0) << i;
        double bound = (toSegment + 3) * (toSegment + 3);
        ASSERT_EQ(SGU::SQCheckDistL_A(l1, l2, a.s, a.e, a.o, a.r, &bound, &n1, &n2), 1) << i;
        const double between = LeastAlongArc(b, [&](double x, double y) { return a.To(x, y); });
        SGU::SQGetDistA_A(a.s, a.e, a.o, a.r, b.s, b.e, b.o, b.r, &d2, &n1, &n2);
        ASSERT_NEAR(std::sqrt(d2), between, 3.0) << i;
        bound = (between + 3) * (between + 3);
        ASSERT_EQ(SGU::SQCheckDistA_A(a.s, a.e, a.o, a.r, b.s, b.e, b.o, b.r, &bound, &n1, &n2), 1) << i;
    }
}
} // namespace
