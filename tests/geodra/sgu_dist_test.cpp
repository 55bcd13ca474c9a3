#include <gtest/gtest.h>

#include <cmath>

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

} // namespace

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
