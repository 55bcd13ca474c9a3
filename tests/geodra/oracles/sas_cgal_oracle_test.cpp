// The exact primitives and distances checked against CGAL's exact kernel on random cases. Cases
// that fall inside the calculator's tolerance bands (near touching, near tangent) are counted but
// not judged: there either answer is right. With the count N (1,000,000 unless
// TRAZEL_ORACLE_CASES sets another): N / 4 each of segment crossings, circle crossings, distances
// and the order of segments leaving a point, and N / 8 each of straight crossings, the order of an
// arc and a segment, the order of two arcs and point-to-arc distances (about fifteen seconds under
// the sanitizers).
#include <gtest/gtest.h>

#include <CGAL/Exact_predicates_exact_constructions_kernel.h>
#include <CGAL/intersections.h>
#include <CGAL/squared_distance_2.h>

#include <cmath>
#include <cstdlib>
#include <random>

#include "geodra/sas/sas_lowcross.h"
#include "geodra/sas/sas_order.h"
#include "geodra/sas/sas_scan.h"
#include "geodra/sgu/sgu_dist.h"

namespace {

using K = CGAL::Exact_predicates_exact_constructions_kernel;
using CPoint = K::Point_2;
using CSegment = K::Segment_2;
using CLine = K::Line_2;

long OracleCases()
{
    if (const char* env = std::getenv("TRAZEL_ORACLE_CASES")) return std::atol(env);
    return 1'000'000;
}

CPoint C(const SYS_Point& p) { return CPoint(p.x, p.y); }

struct CaseGen {
    std::mt19937_64 rng{0x5A550050};
    int32_t span = 1000;
    int32_t Coord() { return int32_t(std::uniform_int_distribution<int64_t>(-span, span)(rng)); }
    SYS_Point Pt() { return SYS_Point(Coord(), Coord()); }
    void PickSpan(long i)
    {
        static const int32_t spans[] = {50, 1000, 1'000'000, 1'066'000'000};
        span = spans[i % 4];
    }
};

struct Tally {
    long judged = 0, inBand = 0;
};

TEST(SasCgalOracle, SegmentCrossings)
{
    CaseGen g;
    Tally t;
    SAS_Low_Cross lc;
    long n = OracleCases() / 4;
    for (long i = 0; i < n; ++i) {
        g.PickSpan(i);
        SYS_Point a = g.Pt(), b = g.Pt(), c = g.Pt(), d = g.Pt();
        if (i % 16 == 0) c = a; // shared ends
        if (i % 16 == 1) {      // collinear pieces
            c = SYS_Point(int32_t((int64_t(a.x) + b.x) / 2), int32_t((int64_t(a.y) + b.y) / 2));
            d = b;
        }
        if (a == b || c == d) continue;
        SYS_Point out[2];
        int res = lc.IntSegSeg(&a, &b, &c, &d, out);
        CSegment s1(C(a), C(b)), s2(C(c), C(d));
        auto hit = CGAL::intersection(s1, s2);
        double sep = CGAL::to_double(CGAL::squared_distance(s1, s2));
        if (!hit) {
            // Each segment reaches the tolerance (2) further along its dominant axis: up to 2 sqrt 2.
            if (sep > 36.0) {
                ++t.judged;
                ASSERT_EQ(res, 0) << i << ": " << a.x << "," << a.y << " " << b.x << "," << b.y << " / " << c.x << ","
                                  << c.y << " " << d.x << "," << d.y << " at " << out[0].x << "," << out[0].y;
            } else {
                ++t.inBand;
            }
            continue;
        }
        if (const CPoint* p = boost::get<CPoint>(&*hit)) {
            double px = CGAL::to_double(p->x()), py = CGAL::to_double(p->y());
            double nearEnd = 1e300;
            for (const SYS_Point& e : {a, b, c, d}) nearEnd = std::min(nearEnd, std::hypot(px - e.x, py - e.y));
            if (nearEnd <= 4.0) {
                ++t.inBand;
                continue;
            }
            ++t.judged;
            ASSERT_EQ(res, 1) << i;
            // The rounded crossing is the exact crossing rounded.
            ASSERT_LE(std::fabs(out[0].x - px), 0.5 + 1e-6) << i;
            ASSERT_LE(std::fabs(out[0].y - py), 0.5 + 1e-6) << i;
        } else {
            ++t.judged;
            ASSERT_EQ(res, 3) << i;
        }
    }
    EXPECT_GT(t.judged, n / 2);
    RecordProperty("judged", std::to_string(t.judged));
}

TEST(SasCgalOracle, CircleCrossings)
{
    CaseGen g;
    Tally t;
    SAS_Low_Cross lc;
    long n = OracleCases() / 4;
    std::uniform_int_distribution<int32_t> rad(10, 1'000'000);
    for (long i = 0; i < n; ++i) {
        g.span = i % 2 ? 2'000'000 : 3000;
        int32_t r1 = g.span == 3000 ? rad(g.rng) % 2000 + 10 : rad(g.rng);
        SYS_Point c1 = g.Pt(), a = g.Pt(), b = g.Pt();
        if (a == b) continue;
        SYS_Point out[2];
        const double tol = lc.eps;
        if (i % 2 == 0) {
            int res = lc.IntCirLin(&c1, r1, &a, &b, 2, out);
            double q = CGAL::to_double(CGAL::squared_distance(C(c1), CLine(C(a), C(b))));
            double dist = std::sqrt(q);
            if (dist > r1 + tol + 0.01) {
                ++t.judged;
                ASSERT_EQ(res, 0) << i;
            } else if (dist < r1 - tol - 0.01 && r1 > 50) {
                ++t.judged;
                ASSERT_GE(res, 1) << i;
                for (int k = 0; k < res; ++k) {
                    double on = std::sqrt(CGAL::to_double(CGAL::squared_distance(C(out[k]), CLine(C(a), C(b)))));
                    double rr = std::hypot(double(out[k].x) - c1.x, double(out[k].y) - c1.y);
                    ASSERT_LE(on, 1.5) << i;
                    ASSERT_LE(std::fabs(rr - r1), 1.5) << i;
                }
            } else {
                ++t.inBand;
            }
        } else {
            SYS_Point c2 = g.Pt();
            int32_t r2 = rad(g.rng) % (g.span) + 10;
            int res = lc.IntCirCir(&c1, r1, &c2, r2, 2, out);
            double D = std::sqrt(CGAL::to_double(CGAL::squared_distance(C(c1), C(c2))));
            double outer = double(r1) + r2, inner = std::fabs(double(r1) - r2);
            if (D > outer + tol + 0.01 || D < inner - tol - 0.01 || c1 == c2) {
                ++t.judged;
                ASSERT_EQ(res, 0) << i;
            } else if (D < outer - tol - 0.01 && D > inner + tol + 0.01) {
                ++t.judged;
                ASSERT_GE(res, 1) << i;
                for (int k = 0; k < res; ++k) {
                    double d1 = std::hypot(double(out[k].x) - c1.x, double(out[k].y) - c1.y);
                    double d2 = std::hypot(double(out[k].x) - c2.x, double(out[k].y) - c2.y);
                    ASSERT_LE(std::fabs(d1 - r1), 1.5) << i;
                    ASSERT_LE(std::fabs(d2 - r2), 1.5) << i;
                }
            } else {
                ++t.inBand;
            }
        }
    }
    EXPECT_GT(t.judged, n / 2);
}

TEST(SasCgalOracle, Distances)
{
    CaseGen g;
    long n = OracleCases() / 4;
    for (long i = 0; i < n; ++i) {
        g.PickSpan(i);
        SYS_Point p = g.Pt(), a = g.Pt(), b = g.Pt(), c = g.Pt();
        double d2;
        SYS_Point na, nb;
        SGU::SQGetDistP_L(p, a, b, &d2, &na);
        double exact = std::sqrt(CGAL::to_double(CGAL::squared_distance(C(p), CSegment(C(a), C(b)))));
        if (a == b) exact = std::hypot(double(p.x) - a.x, double(p.y) - a.y);
        // The nearest point is the foot rounded: at most half a unit off in each coordinate.
        ASSERT_LE(std::fabs(std::sqrt(d2) - exact), 0.71 + exact * 1e-12) << i;
        if (a == b || c == p) continue;
        SGU::SQGetDistL_L(a, b, p, c, &d2, &na, &nb);
        double exact2 = std::sqrt(CGAL::to_double(CGAL::squared_distance(CSegment(C(a), C(b)), CSegment(C(p), C(c)))));
        ASSERT_LE(std::fabs(std::sqrt(d2) - exact2), 1.0 + exact2 * 1e-12) << i;
    }
}

TEST(SasCgalOracle, OrderOfSegmentsLeavingOnePoint)
{
    CaseGen g;
    long n = OracleCases() / 4, judged = 0;
    for (long i = 0; i < n; ++i) {
        g.PickSpan(i);
        SYS_Point p = g.Pt(), q1 = g.Pt(), q2 = g.Pt();
        if (q1.x <= p.x || q2.x <= p.x) continue;
        GeomSeg a, b;
        a.SetLine(p, q1, 1);
        b.SetLine(p, q2, 1);
        double sa = double(int64_t(q1.y) - p.y) / double(int64_t(q1.x) - p.x);
        double sb = double(int64_t(q2.y) - p.y) / double(int64_t(q2.x) - p.x);
        if (std::fabs(sa - sb) <= 0.001 * 1.0001) continue; // inside the slope band the ends decide
        ++judged;
        // CGAL: the order just right of p is the orientation of p, q1, q2.
        CGAL::Orientation o = CGAL::orientation(C(p), C(q1), C(q2));
        int expected = o == CGAL::LEFT_TURN ? -1 : (o == CGAL::RIGHT_TURN ? 1 : 0);
        ASSERT_EQ(CompareSegsAtPoint(a, b, p), expected) << i;
    }
    EXPECT_GT(judged, n / 4);
}

// The sweep counts a swap exactly where two straight pieces cross properly (not at an end, not
// along an overlap); CGAL's exact intersection decides the same.
TEST(SasCgalOracle, ProperCrossingsOfStraightPieces)
{
    CaseGen g;
    long n = OracleCases() / 8, crossings = 0;
    for (long i = 0; i < n; ++i) {
        g.PickSpan(i);
        SYS_Point a = g.Pt(), b = g.Pt(), c = g.Pt(), d = g.Pt();
        if (i % 8 == 0) c = a;
        if (a == b || c == d) continue;
        GeomSeg s1, s2;
        s1.SetLine(a, b, 1);
        s2.SetLine(c, d, 1);
        double xs[2], ys[2];
        int ours = SasPieceCrossings(s1, s2, xs, ys);
        auto hit = CGAL::intersection(CSegment(C(a), C(b)), CSegment(C(c), C(d)));
        int expected = 0;
        if (hit) {
            if (const CPoint* p = boost::get<CPoint>(&*hit)) {
                expected = 1;
                for (const SYS_Point& e : {a, b, c, d})
                    if (*p == C(e)) expected = 0;
                if (expected) {
                    ASSERT_NEAR(xs[0], CGAL::to_double(p->x()), 1e-6 * (1 + std::fabs(xs[0]))) << i;
                    ASSERT_NEAR(ys[0], CGAL::to_double(p->y()), 1e-6 * (1 + std::fabs(ys[0]))) << i;
                }
            }
        }
        ASSERT_EQ(ours, expected) << i;
        crossings += ours;
    }
    EXPECT_GT(crossings, n / 20);
}

// An arc piece and a straight piece leaving one point: beyond the slope band the tangent decides,
// and CGAL decides the same from the exact tangent direction (perpendicular to the radius).
TEST(SasCgalOracle, OrderOfArcAndSegmentLeavingOnePoint)
{
    CaseGen g;
    long n = OracleCases() / 8, judged = 0;
    std::uniform_int_distribution<int32_t> rad(20, 100'000);
    for (long i = 0; i < n; ++i) {
        g.span = 200'000;
        SYS_Point c = g.Pt(), q = g.Pt();
        int32_t r = rad(g.rng);
        double t = double(g.rng() % 62832) / 10000.0;
        SYS_Point p(c.x + int32_t(std::lround(r * std::cos(t))), c.y + int32_t(std::lround(r * std::sin(t))));
        if (p.y == c.y || q.x <= p.x) continue;
        bool lower = p.y < c.y;
        // The piece from p to the right along its half of the circle, to the extreme or a bit before.
        SYS_Point end(c.x + r, c.y);
        if (end.x <= p.x) continue;
        GeomSeg arc, line;
        arc.SetArc(p, end, c, r, lower, 1);
        line.SetLine(p, q, 1);
        double sArc, kArc, sLine = double(int64_t(q.y) - p.y) / double(int64_t(q.x) - p.x);
        arc.GetTngDir(p, sArc, kArc);
        if (std::fabs(p.y - c.y) <= 4 || std::fabs(sArc - sLine) <= 0.0011) continue;
        ++judged;
        // The tangent leaving p rightwards: perpendicular to p - c, with positive x.
        int64_t dx = -(int64_t(p.y) - c.y), dy = int64_t(p.x) - c.x;
        if (dx < 0 || (dx == 0 && dy < 0)) {
            dx = -dx;
            dy = -dy;
        }
        CGAL::Orientation o = CGAL::orientation(C(p), C(q), CPoint(double(p.x) + double(dx), double(p.y) + double(dy)));
        int arcAbove = o == CGAL::LEFT_TURN ? 1 : -1;
        ASSERT_EQ(CompareSegsAtPoint(arc, line, p), arcAbove) << i;
        ASSERT_EQ(CompareSegsAtPoint(line, arc, p), -arcAbove) << i;
    }
    EXPECT_GT(judged, n / 4);
}

} // namespace

namespace {

// Whether v lies in the counter-clockwise angle from a to b (exact; a == b is the whole turn).
bool OracleInCcwSpan(const CPoint& a, const CPoint& b, const CPoint& v)
{
    const CPoint o(0, 0);
    const CGAL::Orientation ab = CGAL::orientation(o, a, b);
    const bool fromA = CGAL::orientation(o, a, v) != CGAL::RIGHT_TURN;
    const bool toB = CGAL::orientation(o, v, b) != CGAL::RIGHT_TURN;
    if (ab == CGAL::LEFT_TURN) return fromA && toB;
    if (ab == CGAL::RIGHT_TURN) return fromA || toB;
    // A half turn, or the whole circle when the ends point the same way.
    return CGAL::scalar_product(a - o, b - o) > 0 || (fromA && toB);
}

} // namespace

// Point to arc, for arcs of every span up to nearly a whole turn, either way round: CGAL's exact
// orientations decide whether the point's direction from the centre lies in the span, and the
// distance follows exactly (to the circle, else to the nearer end). The ends lie within 0.71 of
// the circle and the nearest point is a whole point, so 1.5 separates right from wrong. The check
// form, given a bound a little above the distance, must take the arc.
TEST(SasCgalOracle, DistancesToArcs)
{
    CaseGen g;
    long n = OracleCases() / 8, inSpan = 0, beyond = 0;
    std::uniform_real_distribution<double> angle(0.0, 6.283185307179586), sweep(0.05, 6.23);
    for (long i = 0; i < n; ++i) {
        g.PickSpan(i);
        g.span /= 2;
        const SYS_Point o = g.Pt();
        const double R = std::max(10.0, std::fabs(double(g.Coord())) / 2);
        const double t0 = angle(g.rng), t1 = t0 + sweep(g.rng);
        const SYS_Point s(int32_t(std::lround(o.x + R * std::cos(t0))), int32_t(std::lround(o.y + R * std::sin(t0))));
        const SYS_Point e(int32_t(std::lround(o.x + R * std::cos(t1))), int32_t(std::lround(o.y + R * std::sin(t1))));
        const int32_t r = int32_t(std::lround(R)) * ((i & 1) ? -1 : 1);
        const SYS_Point p(o.x + int32_t(g.Coord() / 2), o.y + int32_t(g.Coord() / 2));
        if (p == o || s == e) continue;
        // Clockwise from s to e is counter-clockwise from e to s.
        const SYS_Point& from = r > 0 ? s : e;
        const SYS_Point& to = r > 0 ? e : s;
        const bool in = OracleInCcwSpan(CPoint(double(from.x) - o.x, double(from.y) - o.y),
                                        CPoint(double(to.x) - o.x, double(to.y) - o.y),
                                        CPoint(double(p.x) - o.x, double(p.y) - o.y));
        const long double vx = (long double)p.x - o.x, vy = (long double)p.y - o.y;
        long double exact;
        if (in) {
            exact = std::fabs(std::sqrt(vx * vx + vy * vy) - std::fabs((long double)r));
            ++inSpan;
        } else {
            auto dist = [&](const SYS_Point& q) { return std::hypot((long double)p.x - q.x, (long double)p.y - q.y); };
            exact = std::min(dist(s), dist(e));
            ++beyond;
        }
        double d2;
        SYS_Point near;
        SGU::SQGetDistP_A(p, s, e, o, r, &d2, &near);
        ASSERT_LE(std::fabs((long double)std::sqrt(d2) - exact), 1.5L)
            << i << ": p " << p.x << "," << p.y << " arc " << s.x << "," << s.y << " " << e.x << "," << e.y << " o "
            << o.x << "," << o.y << " r " << r << (in ? " in span" : " beyond");
        double bound = double((exact + 3) * (exact + 3));
        ASSERT_EQ(SGU::SQCheckDistP_A(p, s, e, o, r, &bound, &near), 1) << i;
    }
    EXPECT_GT(inSpan, n / 4);
    EXPECT_GT(beyond, n / 8);
}

// Two arc pieces leaving one point: beyond the slope band the tangents decide, and CGAL decides
// the same from the exact tangent directions (each perpendicular to its radius).
TEST(SasCgalOracle, OrderOfArcsLeavingOnePoint)
{
    CaseGen g;
    long n = OracleCases() / 8, judged = 0;
    std::uniform_int_distribution<int32_t> rad(20, 100'000);
    std::uniform_real_distribution<double> angle(0.0, 6.283185307179586);
    for (long i = 0; i < n; ++i) {
        g.span = 200'000;
        const SYS_Point p = g.Pt();
        GeomSeg arcs[2];
        int64_t tx[2], ty[2];
        double slope[2];
        bool ok = true;
        for (int k = 0; k < 2 && ok; ++k) {
            const int32_t r = rad(g.rng);
            const double t = angle(g.rng);
            const SYS_Point c(p.x - int32_t(std::lround(r * std::cos(t))), p.y - int32_t(std::lround(r * std::sin(t))));
            const SYS_Point end(c.x + r, c.y);
            if (std::abs(p.y - c.y) <= 4 || end.x <= p.x) {
                ok = false;
                break;
            }
            arcs[k].SetArc(p, end, c, r, p.y < c.y, 1);
            double key;
            arcs[k].GetTngDir(p, slope[k], key);
            // The tangent leaving p rightwards.
            tx[k] = -(int64_t(p.y) - c.y);
            ty[k] = int64_t(p.x) - c.x;
            if (tx[k] < 0) tx[k] = -tx[k], ty[k] = -ty[k];
        }
        if (!ok || std::fabs(slope[0] - slope[1]) <= 0.0011) continue;
        ++judged;
        CGAL::Orientation o = CGAL::orientation(C(p), CPoint(double(p.x) + double(tx[0]), double(p.y) + double(ty[0])),
                                                CPoint(double(p.x) + double(tx[1]), double(p.y) + double(ty[1])));
        const int firstAbove = o == CGAL::LEFT_TURN ? -1 : 1;
        ASSERT_EQ(CompareSegsAtPoint(arcs[0], arcs[1], p), firstAbove) << i;
        ASSERT_EQ(CompareSegsAtPoint(arcs[1], arcs[0], p), -firstAbove) << i;
    }
    EXPECT_GT(judged, n / 4);
}
