/*
 * Checks the low-level plane geometry of SAS_Low_Cross on small hand-worked cases: crossings of
 * segments, lines and circles, positions on segments, arcs and rays, angles, boxes, lengths and
 * arc fitting. Each test builds its own object, because the tolerances and the last results live
 * in it and some calls change them. Calls answer with a count or a position code and put points in
 * the caller's array. The codes seen here are 0 for off, 1 for the start, 2 for between and 3 for
 * the end.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "geodra/sas/sas_lowcross.h"

namespace {

constexpr double kLcPi = 3.14159265358979323846;

TEST(SasLowCross, DefaultsAndSettersAreIndependent)
{
    SAS_Low_Cross lc;
    EXPECT_EQ(lc.eps, 2);
    EXPECT_DOUBLE_EQ(lc.dEps, 1e-5);
    // The argument type picks the overload: int32_t sets eps, double sets dEps, so a bare literal
    // of the wrong type changes the other tolerance.
    lc.SetEps(int32_t(7));
    EXPECT_DOUBLE_EQ(lc.dEps, 1e-5);
    lc.SetEps(0.5);
    EXPECT_EQ(lc.eps, 7);
    SAS_Low_Cross copy = lc;
    EXPECT_EQ(copy.eps, 7);
    EXPECT_DOUBLE_EQ(copy.dEps, 0.5);
}

TEST(SasLowCross, SegmentsTouchingAtAnEndGiveThatPoint)
{
    SAS_Low_Cross lc;
    SYS_Point a(0, 0), b(100, 100), c(100, 100), d(200, 0), out[2];
    EXPECT_EQ(lc.IntSegSeg(&a, &b, &c, &d, out), 1);
    EXPECT_EQ(out[0], SYS_Point(100, 100));
    // A point exactly the tolerance away from an end still counts as on the segment.
    SYS_Point p(102, 0), q(0, 0), r(100, 0);
    EXPECT_EQ(lc.PntPosition(&p, &q, &r), 3);
    SYS_Point p2(103, 0);
    EXPECT_EQ(lc.PntPosition(&p2, &q, &r), 0);
}

TEST(SasLowCross, ParallelAndCollinearSegments)
{
    SAS_Low_Cross lc;
    SYS_Point a(0, 0), b(100, 0), c(0, 10), d(100, 10), out[2];
    EXPECT_EQ(lc.IntSegSeg(&a, &b, &c, &d, out), 0);
    SYS_Point e(50, 0), f(150, 0);
    EXPECT_EQ(lc.IntSegSeg(&a, &b, &e, &f, out), 3);
    EXPECT_EQ(out[0], SYS_Point(50, 0)); // c lies on ab first
    EXPECT_EQ(lc.IntLinLin(&a, &b, &e, &f, out), 3);
    // Collinear diagonal lines overlap, apart ones do not.
    SYS_Point g(0, 0), h(10, 10), i(20, 20), j(30, 30), k(20, 21), l(30, 31);
    EXPECT_EQ(lc.IntLinLin(&g, &h, &i, &j, out), 3);
    EXPECT_EQ(lc.IntLinLin(&g, &h, &k, &l, out), 0);
    // These segments are collinear but end at (10, 10) and begin at (20, 20), so they share
    // nothing, although the infinite lines above overlap.
    EXPECT_EQ(lc.IntSegSeg(&g, &h, &i, &j, out), 0);
}

TEST(SasLowCross, HorizontalAndVerticalGiveTheExactCorner)
{
    SAS_Low_Cross lc;
    SYS_Point a(-5, 7), b(40, 7), c(13, -100), d(13, 100);
    // With a null array the points go to the object's own pnt, and out is left pointing there.
    EXPECT_EQ(lc.IntLinLin(&a, &b, &c, &d, nullptr), 1);
    EXPECT_EQ(lc.out, lc.pnt);
    EXPECT_EQ(lc.pnt[0], SYS_Point(13, 7));
}

TEST(SasLowCross, FarCoordinatesDoNotOverflowAndRoundExactly)
{
    SAS_Low_Cross lc;
    // Products of these differences exceed 64 bits in the determinant's numerator.
    SYS_Point a(-1'066'000'000, -1'066'000'000), b(1'066'000'000, 1'066'000'001);
    SYS_Point c(-1'066'000'000, 1'066'000'000), d(1'066'000'000, -1'065'999'999);
    SYS_Point out[2];
    ASSERT_EQ(lc.IntSegSeg(&a, &b, &c, &d, out), 1);
    EXPECT_LE(std::abs(out[0].x), 1);
    EXPECT_LE(std::abs(out[0].y), 1);
    // A crossing of the infinite lines beyond the coordinate range counts as none.
    SYS_Point e(0, 0), f(1000, 1000), g(0, 2'000'000), h(1000, 2'001'001);
    EXPECT_EQ(lc.IntLinLin(&e, &f, &g, &h, out), 0);
}

TEST(SasLowCross, LineAtRadiusPlusToleranceTouchesOnce)
{
    SAS_Low_Cross lc;
    SYS_Point centre(0, 0);
    SYS_Point out[2];
    // A slanted line is the general rule; its distance from the centre is exact here.
    SYS_Point a(-1000, 102 + 1000), b(1000, 102 - 1000); // x + y = 102: distance 102 / sqrt 2
    int n = lc.IntCirLin(&centre, 100, &a, &b, 2, out);
    EXPECT_EQ(n, 2);
    SYS_Point h1(-1000, 102), h2(1000, 102);
    EXPECT_EQ(lc.IntCirLin(&centre, 100, &h1, &h2, 2, out), 1); // at R + t: the foot
    // The foot lies on the line, not on the circle, whose nearest point would be (0, 100).
    EXPECT_EQ(out[0], SYS_Point(0, 102));
    SYS_Point h3(-1000, 103), h4(1000, 103);
    EXPECT_EQ(lc.IntCirLin(&centre, 100, &h3, &h4, 2, out), 0);
}

TEST(SasLowCross, CloseCircleCrossingsMerge)
{
    SAS_Low_Cross lc;
    SYS_Point c1(0, 0), c2(2001, 0), out[2];
    // Two circles of radius 1000 whose centres are 2001 apart nearly touch: one point, merged.
    EXPECT_EQ(lc.IntCirCir(&c1, 1000, &c2, 1000, 2, out), 1);
    // The gap between the circles runs from x = 1000 to 1001, so one unit of slack is allowed.
    EXPECT_NEAR(out[0].x, 1000, 1);
    EXPECT_EQ(out[0].y, 0);
    SYS_Point c3(1000, 0);
    EXPECT_EQ(lc.IntCirCir(&c1, 1000, &c3, 1000, 2, out), 2);
    // Concentric circles never cross.
    EXPECT_EQ(lc.IntCirCir(&c1, 1000, &c1, 500, 2, out), 0);
}

TEST(SasLowCross, AnglesOnTheAxes)
{
    EXPECT_EQ(sas_atan2(0, -5), kLcPi);
    EXPECT_EQ(sas_atan2(3, 3), kLcPi / 4);
    SAS_Low_Cross lc;
    SYS_Point c(0, 0), s(100, 0), e(101, 1);
    double start, sweep;
    EXPECT_EQ(lc.GetAngles(start, sweep, &c, 100, &s, &e), 1);
    EXPECT_EQ(sweep, 0.0); // ends within the tolerance: no sweep, not a full turn
    SYS_Point top(0, 100);
    // A negative radius means clockwise: from (100, 0) to (0, 100) that is three quarters of a
    // turn, with a negative sweep.
    lc.GetAngles(start, sweep, &c, -100, &s, &top);
    EXPECT_NEAR(sweep, -1.5 * kLcPi, 1e-12);
    int32_t is, iw;
    lc.GetAngles(is, iw, &c, 100, &s, &top);
    // The integer overload gives a quarter turn as 162,000,000, which is 1,800,000 units per
    // degree.
    EXPECT_EQ(iw, 162'000'000);
    EXPECT_EQ(lc.GetAngles(start, sweep, &c, 2, &s, &top), 0);
}

TEST(SasLowCross, ArcPositionsAndBoxes)
{
    SAS_Low_Cross lc;
    SYS_Point o(0, 0), s(100, 0), e(0, 100), mid(71, 71), below(71, -71);
    // (71, 71) is about 100.4 from the centre, so it is on the arc only by tolerance.
    EXPECT_EQ(lc.PntPosition(&mid, &s, &e, &o, 100), 2);
    EXPECT_EQ(lc.PntPosition(&below, &s, &e, &o, 100), 0);
    EXPECT_EQ(lc.PntPosition(&below, &s, &e, &o, -100), 2); // clockwise: the long way round
    EXPECT_EQ(lc.PntPosition(&s, &s, &e, &o, 100), 1);
    EXPECT_EQ(lc.PntPosition(&e, &s, &e, &o, 100), 3);
    SYS_Box box;
    lc.GetBox(&s, &e, &o, 100, box);
    EXPECT_EQ(box, SYS_Box(0, 0, 100, 100));
    // Clockwise, the arc passes (0, -100) and (-100, 0), so the box grows to the full circle.
    lc.GetBox(&s, &e, &o, -100, box);
    EXPECT_EQ(box, SYS_Box(-100, -100, 100, 100));
    // Start and end in one quadrant, the end behind the start: nearly the whole circle.
    SYS_Point s2(71, 71), e2(80, 60);
    lc.GetBox(&s2, &e2, &o, 100, box);
    EXPECT_EQ(box, SYS_Box(-100, -100, 100, 100));
    // From about 37 to 45 degrees no axis is crossed, so the two ends alone set the box.
    lc.GetBox(&e2, &s2, &o, 100, box);
    EXPECT_EQ(box, SYS_Box(71, 60, 80, 71));
}

TEST(SasLowCross, LengthsAndLines)
{
    SAS_Low_Cross lc;
    SYS_Point a(3, 4), b(3, -10), c(0, 0), d(3, 4);
    EXPECT_EQ(lc.GetLength(&a, &b), 14.0);
    EXPECT_EQ(lc.GetLength(&c, &d), 5.0);
    EXPECT_EQ(lc.GetLength(&c, &c), 0.0);
    SYS_Point o(0, 0), s(100, 0), e(0, 100), near(101, 1);
    EXPECT_NEAR(lc.GetLength(&s, &e, &o, 100), 50 * kLcPi, 1e-9);
    // Ends within the tolerance give length 0, not the full circumference.
    EXPECT_EQ(lc.GetLength(&s, &near, &o, 100), 0.0);
    double la, lb, lcc;
    lc.GetLine(a, a, &la, &lb, &lcc);
    EXPECT_EQ(la, 0.0);
    EXPECT_EQ(lb, 0.0);
    EXPECT_EQ(lcc, 0.0);
    SYS_Box b1, b2;
    SAS_Low_Cross::GetBox(&a, &b, b1);
    SAS_Low_Cross::GetBox(&b, &a, b2);
    EXPECT_EQ(b1, b2);
    double x, y;
    // This overload takes the coefficients of two lines, which cross 1,066,800,001 units out along
    // x, beyond the accepted range.
    EXPECT_EQ(lc.IntLinLin(x, y, 1, 0, -1'066'800'001.0, 0, 1, 0), 0);
}

TEST(SasLowCross, ProjectionsAndPointTests)
{
    SAS_Low_Cross lc;
    SYS_Point a(0, 0), b(100, 0), p(30, 7);
    EXPECT_EQ(lc.Projection(&p, &a, &b), SYS_Point(30, 0));
    EXPECT_EQ(lc.Projection(&p, &a, &a), a);
    SYS_Point c(0, 0), q(0, 50);
    EXPECT_EQ(lc.Projection(&q, &c, 20), SYS_Point(0, 20));
    // The centre has no direction to project along, so the point at the circle's left is returned.
    EXPECT_EQ(lc.Projection(&c, &c, 20), SYS_Point(-20, 0));
    SYS_Point onSeg(50, 2), offSeg(50, 3);
    EXPECT_EQ(lc.IntPntSeg(&onSeg, &a, &b), 2);
    EXPECT_EQ(lc.IntPntSeg(&offSeg, &a, &b), 0);
    SYS_Point onCircle(0, 101), offCircle(0, 103);
    EXPECT_EQ(lc.IntPntCir(&onCircle, &c, 100), 1);
    EXPECT_EQ(lc.IntPntCir(&offCircle, &c, 100), 0);
    SYS_Point ray1(0, 0), ray2(10, 0), ahead(50, 0), behind(-50, 0);
    // The second point only gives the ray's direction: (50, 0) lies past it and still counts.
    EXPECT_EQ(lc.PntRayPosition(&ahead, &ray1, &ray2), 2);
    EXPECT_EQ(lc.PntRayPosition(&behind, &ray1, &ray2), 0);
    EXPECT_EQ(lc.PntRayPosition(&ray1, &ray1, &ray2), 1);
}

TEST(SasLowCross, ArcFitting)
{
    SAS_Low_Cross lc;
    SYS_Point s(100, 0), e(-100, 0), m(0, 100), centre;
    int32_t radius = 0;
    ASSERT_EQ(lc.GetArc(s, e, m, &centre, &radius), 1);
    EXPECT_EQ(centre, SYS_Point(0, 0));
    EXPECT_EQ(radius, 100);
    // Swapping the ends with the same middle point reverses the direction, which shows as a
    // negative radius.
    ASSERT_EQ(lc.GetArc(e, s, m, &centre, &radius), 1);
    EXPECT_EQ(radius, -100);
    SYS_Point line1(0, 0), line2(10, 0), line3(20, 0);
    EXPECT_EQ(lc.GetArc(line1, line3, line2, &centre, &radius), 0);
    EXPECT_EQ(radius, 0);
    SYS_Point p1(100, 0), p2(0, 100), c2(3, -2);
    int32_t r2 = 100;
    EXPECT_EQ(lc.AdjustCentRad(&p1, &p2, r2, c2), 1);
    // The call leaves dEps at 4.0, so later calls on this object see that value.
    EXPECT_EQ(lc.dEps, 4.0);
    EXPECT_NEAR(std::hypot(p1.x - c2.x, p1.y - c2.y), std::hypot(p2.x - c2.x, p2.y - c2.y), 1.5);
    SYS_Point q1(100, 0), q2(-100, 0), cc(0, -5);
    int32_t rr = 100;
    // The ends are 200 apart, twice the radius, so the midpoint is the only possible centre and
    // replaces (0, -5).
    EXPECT_EQ(lc.CenterByRadius(&q1, &q2, 0, rr, cc), 1);
    EXPECT_EQ(cc, SYS_Point(0, 0));
    SYS_Point ss(150, 0), ee(0, 40), o(0, 0);
    // Each end moves along its own direction from the centre onto the circle: 150 comes in to 100,
    // 40 goes out to 100.
    EXPECT_EQ(lc.AdjustStartEnd(100, &o, ss, ee), 1);
    EXPECT_EQ(ss, SYS_Point(100, 0));
    EXPECT_EQ(ee, SYS_Point(0, 100));
    EXPECT_EQ(lc.AdjustStartEnd(0, &o, ss, ee), 0);
}

} // namespace
