#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "geodra/sas/sas_intersect.h"
#include "geodra/sas/sas_scan.h"

namespace {

GeomSeg Line(SYS_Point a, SYS_Point b)
{
    GeomSeg s;
    s.SetLine(a, b, 1);
    return s;
}

GeomSeg Arc(SYS_Point a, SYS_Point b, SYS_Point c, int32_t r, bool lower)
{
    GeomSeg s;
    s.SetArc(a, b, c, r, lower, 1);
    return s;
}

SasIntContext At(double x, double y)
{
    SasIntContext ctx;
    ctx.cx = x;
    ctx.cy = y;
    ctx.current = SYS_Point(int32_t(std::lround(x)), int32_t(std::lround(y)));
    return ctx;
}

TEST(SasTangents, CurvesTouchTable)
{
    EXPECT_EQ(CurvesTouch(Line({5, 0}, {5, 10}), Line({5, 20}, {5, 30})), 1);
    EXPECT_EQ(CurvesTouch(Line({5, 0}, {5, 10}), Line({6, 0}, {6, 10})), 0);
    EXPECT_EQ(CurvesTouch(Line({0, 0}, {10, 10}), Line({20, 20}, {30, 30})), 1);
    EXPECT_EQ(CurvesTouch(Line({0, 0}, {10, 10}), Line({0, 1}, {10, 11})), 0);
    EXPECT_EQ(CurvesTouch(Line({0, 0}, {10, 10}), Line({0, 0}, {10, 0})), 0);
    EXPECT_EQ(CurvesTouch(Line({5, 0}, {5, 10}), Line({0, 0}, {10, 0})), 0) << "vertical and sloped";
    // A circle and its tangent touch; a chord crosses twice.
    const GeomSeg top = Arc({-1000, 0}, {1000, 0}, {0, 0}, 1000, false);
    EXPECT_EQ(CurvesTouch(top, Line({-500, 1000}, {500, 1000})), 1);
    EXPECT_EQ(CurvesTouch(Line({-500, 1000}, {500, 1000}), top), 1);
    EXPECT_EQ(CurvesTouch(top, Line({-2000, 500}, {2000, 500})), 0);
    EXPECT_EQ(CurvesTouch(top, Arc({1000, 0}, {3000, 0}, {2000, 0}, 1000, false)), 1);
    EXPECT_EQ(CurvesTouch(top, Arc({0, 0}, {2000, 0}, {1000, 0}, 1000, false)), 0);
}

TEST(SasTangents, NearlyEqualSlopesGoToTheCurvatureWhenTheCurvesTouch)
{
    // Two lines from one point: their slopes decide, however close.
    const GeomSeg a = Line({0, 0}, {100'000, 500}), b = Line({0, 0}, {100'000, 0});
    EXPECT_EQ(CompareTangentsNear(a, b, {0, 0}), 1);
    EXPECT_EQ(CompareTangentsNear(b, a, {0, 0}), -1);
    EXPECT_EQ(CompareTangentsNear(b, b, {0, 0}), 0);
    // An arc leaving the top of its circle and the circle's tangent there: equal slopes, the
    // curvature key decides and agrees with CompareTangents.
    const GeomSeg arc = Arc({0, 1000}, {1000, 0}, {0, 0}, -1000, false);
    const GeomSeg tangent = Line({0, 1000}, {1000, 1000});
    EXPECT_EQ(CompareTangentsNear(arc, tangent, {0, 1000}), CompareTangents(arc, tangent, 0, 1000));
    EXPECT_NE(CompareTangentsNear(arc, tangent, {0, 1000}), 0);
    // A line a little steeper than the tangent crosses the circle twice: the slope decides.
    const GeomSeg steep = Line({0, 1000}, {1000, 1005});
    EXPECT_EQ(CompareTangentsNear(steep, arc, {0, 1000}), 1);
}

} // namespace

TEST(SasIntersect, PieceTests)
{
    GeomSeg up = Line({0, 0}, {100, 100});
    GeomSeg bowl = Arc({0, 0}, {20, 0}, {10, 0}, 10, true);
    EXPECT_DOUBLE_EQ(SegYAtX(up, 30), 30.0);
    EXPECT_NEAR(SegYAtX(bowl, 10), -10.0, 1e-9);
    EXPECT_DOUBLE_EQ(SegYAtX(bowl, 20), 0.0);
    EXPECT_DOUBLE_EQ(SegYAtX(Line({0, 5}, {10, 5}), 3), 5.0);
    EXPECT_EQ(SegPointSide(up, {50, 60}), 1);
    EXPECT_EQ(SegPointSide(up, {50, 40}), -1);
    EXPECT_EQ(SegPointSide(up, {50, 50}), 0);
    EXPECT_EQ(SegPointSide(up, {-1, 0}), -1);
    EXPECT_EQ(SegPointSide(up, {101, 0}), 1);
    EXPECT_EQ(SegPointSide(bowl, {10, -5}), 1);  // inside a lower half: above it
    EXPECT_EQ(SegPointSide(bowl, {10, -12}), -1); // outside below
    EXPECT_EQ(SegPointSide(bowl, {10, -10}), 0);

    // From one point: the steeper line above; a vertical above unless both end together.
    GeomSeg flat = Line({0, 0}, {100, 10});
    EXPECT_EQ(CompareDirections(up, flat, 0, 0), 1);
    EXPECT_EQ(CompareDirections(flat, up, 0, 0), -1);
    GeomSeg vert = Line({0, 0}, {0, 50});
    EXPECT_EQ(CompareDirections(vert, up, 0, 0), 1);
    EXPECT_EQ(CompareDirections(up, vert, 0, 0), -1);
    // Slopes 1.0 and 1.0005 compare by their ends.
    GeomSeg near = Line({0, 0}, {2000, 2001});
    EXPECT_EQ(CompareDirections(near, Line({0, 0}, {4000, 4000}), 0, 0), 1);
    // A lower half leaving its left end rises steeply: above a flat line.
    EXPECT_EQ(CompareDirections(bowl, flat, 0, 0), -1);
    EXPECT_EQ(CompareTangents(up, flat, 0, 0), 1);
    EXPECT_EQ(CompareTangents(up, up, 0, 0), 0);
}

TEST(SasIntersect, LinesAndVerticals)
{
    SAS_Low_Cross calc;
    SasIntRecord out[2];
    // Crossing right of the sweep line: recorded there, the lower piece first.
    GeomSeg p = Line({0, 0}, {100, 100}), q = Line({0, 100}, {100, 0});
    ASSERT_EQ(SasSysInt2(1, q, p, false, false, At(0, 0), calc, out), 0) << "q's slope is the smaller";
    ASSERT_EQ(SasSysInt2(1, p, q, false, false, At(10, 10), calc, out), 1);
    EXPECT_DOUBLE_EQ(out[0].x, 50);
    EXPECT_DOUBLE_EQ(out[0].y, 50);
    EXPECT_TRUE(out[0].lowerIsP);
    // Computed left of the sweep line: taken at the current point, unless one piece ends where
    // the other starts.
    ASSERT_EQ(SasSysInt2(1, p, q, false, false, At(60, 55), calc, out), 1);
    EXPECT_DOUBLE_EQ(out[0].x, 60);
    EXPECT_DOUBLE_EQ(out[0].y, 55);
    GeomSeg a = Line({0, 0}, {50, 60}), b = Line({50, 60}, {100, 0});
    EXPECT_EQ(SasSysInt2(1, b, a, false, false, At(60, 48), calc, out), 0);
    // Two lines that share their end record nothing.
    EXPECT_EQ(SasSysInt2(1, Line({0, 0}, {10, 10}), Line({0, 5}, {10, 10}), false, false, At(0, 0), calc, out), 0);
    // Collinear overlaps are exchanged at the current point only when the order value says so.
    SasIntContext ctx = At(20, 20);
    GeomSeg c1 = Line({0, 0}, {100, 100}), c2 = Line({10, 10}, {80, 80});
    ctx.order = 1;
    EXPECT_EQ(SasSysInt2(1, c1, c2, false, false, ctx, calc, out), 1);
    ctx.order = 0;
    EXPECT_EQ(SasSysInt2(1, c1, c2, false, false, ctx, calc, out), 0);
    ctx.multi = false;
    ctx.singleOrder = 2;
    EXPECT_EQ(SasSysInt2(1, c1, c2, false, false, ctx, calc, out), 1);

    // A vertical above a sloped piece is never tested; below it the height is clamped to the
    // vertical's start.
    GeomSeg slope = Line({0, 0}, {100, 100}), v = Line({40, 45}, {40, 90});
    EXPECT_EQ(SasSysInt2(1, slope, v, false, false, At(40, 45), calc, out), 0);
    ASSERT_EQ(SasSysInt2(-1, slope, v, false, false, At(40, 45), calc, out), 1);
    EXPECT_DOUBLE_EQ(out[0].x, 40);
    EXPECT_DOUBLE_EQ(out[0].y, 45);
    EXPECT_FALSE(out[0].lowerIsP);
    GeomSeg low = Line({40, 10}, {40, 90});
    ASSERT_EQ(SasSysInt2(-1, slope, low, false, false, At(40, 10), calc, out), 1);
    EXPECT_DOUBLE_EQ(out[0].y, 40);
}

TEST(SasIntersect, Arcs)
{
    SAS_Low_Cross calc;
    SasIntRecord out[2];
    // The two halves of one circle leaving its leftmost point: exchanged at once when the upper
    // half lies below.
    GeomSeg lower = Arc({0, 0}, {20, 0}, {10, 0}, 10, true), upper = Arc({0, 0}, {20, 0}, {10, 0}, 10, false);
    EXPECT_EQ(SasSysInt2(1, upper, lower, true, true, At(0, 0), calc, out), 1);
    EXPECT_EQ(SasSysInt2(-1, upper, lower, true, true, At(0, 0), calc, out), 0);
    EXPECT_EQ(SasSysInt2(1, lower, upper, true, true, At(0, 0), calc, out), 0);

    // Two upper halves from one point, crossing again to the right: the start itself is the
    // nearer point, the other is recorded.
    GeomSeg small = Arc({0, 0}, {600, 0}, {300, 0}, 300, false); // top at 300
    GeomSeg big = Arc({0, 0}, {800, 0}, {400, -300}, 500, false);
    // Leaving (0, 0) the small arc rises vertically, the big one at a slope: small above.
    int k = SasSysInt2(-1, small, big, true, true, At(0, 0), calc, out);
    ASSERT_EQ(k, 1);
    EXPECT_GT(out[0].x, 1.0) << "not the start";
    EXPECT_NEAR(std::hypot(out[0].x - 300, out[0].y), 300, 1.0);
    EXPECT_NEAR(std::hypot(out[0].x - 400, out[0].y + 300), 500, 1.0);

    // A line across a lower half: recorded at the crossing, on both.
    GeomSeg bowl = Arc({0, 0}, {200, 0}, {100, 0}, 100, true);
    GeomSeg across = Line({0, -50}, {200, -50});
    k = SasSysInt2(-1, bowl, across, false, false, At(0, -50), calc, out);
    ASSERT_GE(k, 1);
    EXPECT_NEAR(out[0].y, -50, 1e-6);
    EXPECT_NEAR(std::hypot(out[0].x - 100, out[0].y), 100, 1e-6);
}

// Random line pairs: exactly one record at the brute-force crossing when they cross right of
// the sweep line, none when they do not cross.
TEST(SasIntersect, RandomLinesAgreeWithTheCrossings)
{
    std::mt19937 rng(5);
    SAS_Low_Cross calc;
    int crossed = 0;
    for (int i = 0; i < 20000; ++i) {
        auto pt = [&] { return SYS_Point(int32_t(rng() % 2000), int32_t(rng() % 2000)); };
        GeomSeg a = Line(pt(), pt()), b = Line(pt(), pt());
        if (a.kind != GeomSeg::kLine || b.kind != GeomSeg::kLine) continue;
        const double cx = std::max(a.x1, b.x1);
        if (cx >= std::min(a.x2, b.x2)) continue;
        const double ya = SegYAtX(a, cx), yb = SegYAtX(b, cx);
        if (ya == yb) continue;
        const GeomSeg& lo = ya < yb ? a : b;
        const GeomSeg& hi = ya < yb ? b : a;
        double xs[2], ys[2];
        const int want = SasPieceCrossings(lo, hi, xs, ys);
        SasIntRecord out[2];
        SasIntContext ctx = At(cx, SegYAtX(lo, cx));
        const int got = SasSysInt2(1, lo, hi, false, false, ctx, calc, out);
        ASSERT_EQ(got, want) << i;
        if (got) {
            ++crossed;
            EXPECT_NEAR(out[0].x, xs[0], 1e-6);
            EXPECT_NEAR(out[0].y, ys[0], 1e-6);
        }
    }
    EXPECT_GT(crossed, 1000);
}

// Random arcs against lines and arcs, both across the sweep line: the first point recorded is the
// first proper crossing right of the sweep line, and nothing is recorded when there is none.
TEST(SasIntersect, RandomArcsAgreeWithTheCrossings)
{
    std::mt19937 rng(17);
    SAS_Low_Cross calc;
    int crossed = 0, tested = 0;
    auto randomArc = [&]() {
        SYS_Point c(int32_t(rng() % 2000), int32_t(rng() % 2000));
        int32_t r = 100 + int32_t(rng() % 900);
        double t0 = (rng() % 3141) / 1000.0, t1 = (rng() % 3141) / 1000.0;
        bool lower = rng() & 1;
        double s = lower ? -1 : 1;
        SYS_Point a(c.x + int32_t(std::lround(r * std::cos(t0))), c.y + int32_t(std::lround(s * r * std::sin(t0))));
        SYS_Point b(c.x + int32_t(std::lround(r * std::cos(t1))), c.y + int32_t(std::lround(s * r * std::sin(t1))));
        return Arc(a, b, c, r, lower);
    };
    for (int i = 0; i < 20000; ++i) {
        GeomSeg p = randomArc();
        GeomSeg q = (rng() % 2) ? randomArc()
                                : Line(SYS_Point(int32_t(rng() % 2000), int32_t(rng() % 2000)),
                                       SYS_Point(int32_t(rng() % 2000), int32_t(rng() % 2000)));
        if (p.x2 - p.x1 < 20 || q.x2 - q.x1 < 20 || q.kind == GeomSeg::kVertical) continue;
        if (q.kind == GeomSeg::kArc && std::fabs(q.w) < std::fabs(p.w)) std::swap(p, q);
        const double cx = std::max(p.x1, q.x1) + 1;
        if (cx >= std::min(p.x2, q.x2) - 1) continue;
        const double yp = SegYAtX(p, cx), yq = SegYAtX(q, cx);
        if (std::fabs(yp - yq) < 4) continue;
        double xs[2], ys[2];
        int all = SasPieceCrossings(p, q, xs, ys), want = 0;
        double wx = 0, wy = 0;
        bool nearEnd = false;
        for (int k = 0; k < all; ++k) {
            if (xs[k] < cx + 2 || xs[k] > std::min(p.x2, q.x2) - 2) nearEnd = true;
            if (xs[k] > cx && want++ == 0) wx = xs[k], wy = ys[k];
        }
        if (nearEnd) continue;
        const int orientation = yp < yq ? 1 : -1;
        SasIntRecord out[2];
        const int got = SasSysInt2(orientation, p, q, false, false, At(cx, orientation > 0 ? yp : yq), calc, out);
        ++tested;
        ASSERT_EQ(got > 0, want > 0) << i << " want " << want;
        if (got) {
            ++crossed;
            EXPECT_NEAR(out[0].x, wx, 1.0) << i;
            EXPECT_NEAR(out[0].y, wy, 1.0) << i;
            EXPECT_EQ(out[0].lowerIsP, orientation > 0);
        }
    }
    EXPECT_GT(tested, 5000);
    EXPECT_GT(crossed, 500);
}
