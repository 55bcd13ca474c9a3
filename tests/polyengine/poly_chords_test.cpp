// Arcs and ellipses as chords of a fixed step: the counts and points the outlines rely on.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "model/list.h"
#include "model/vertex.h"
#include "polyengine/poly_chords.h"

namespace {

// Each test asks for an arc or ellipse as a vertex list, turns it into plain points with
// chordPoints and checks their number and position. chordPoints frees the list it reads, so a list
// must not be used after it, and a refused shape is compared with nullptr directly. The inner form
// puts its points on the curve, the outer form on a larger radius so that the chords stay outside
// it. Expected values repeat the engine's own rounding, which differs between the functions.
std::vector<GeomPoint> chordPoints(SList* list)
{
    std::vector<GeomPoint> p;
    for (const Vertex* v = Vtx_First(list); v; v = Vtx_Next(v))
        p.push_back(Vtx_GetPoint(v));
    if (list)
        Vtx_FreeList(list, 1);
    return p;
}

bool samePoint(GeomPoint a, GeomPoint b) { return a.x == b.x && a.y == b.y; }

constexpr int32_t kChordR = 1000000;

TEST(ArcToChords, QuarterCircleInnerFormHasStartMiddleEnd)
{
    const std::vector<GeomPoint> p = chordPoints(PolyEng_ArcToChords(kChordR, 0, 0, kChordR, 0, 0, 45.0, 0, nullptr, 0));
    // Inner points are truncated, not rounded: 707106.78 becomes 707106, where rounding would give
    // 707107.
    const int32_t m = static_cast<int32_t>(std::trunc(kChordR * std::cos(M_PI / 4)));
    ASSERT_EQ(p.size(), 3u);
    EXPECT_TRUE(samePoint(p[0], GeomPoint{kChordR, 0}));
    EXPECT_TRUE(samePoint(p[1], GeomPoint{m, m})) << p[1].x << "," << p[1].y;
    EXPECT_TRUE(samePoint(p[2], GeomPoint{0, kChordR}));
}

// Outer form: radial run out from the start, the enlarged points at 0, 45 and 90 degrees, radial
// run back to the end. Clockwise arcs get the end angle's point too.
TEST(ArcToChords, QuarterCircleOuterFormHasFivePointsEitherWay)
{
    // A chord between two points at r / cos(half the step) touches the circle at its middle. This
    // form rounds that radius up, so 1082392.2 becomes 1082393.
    const int32_t big = static_cast<int32_t>(std::ceil(kChordR / std::cos(M_PI / 8)));
    const std::vector<GeomPoint> ccw = chordPoints(PolyEng_ArcToChords(kChordR, 0, 0, kChordR, 0, 0, 45.0, 0, nullptr, 1));
    ASSERT_EQ(ccw.size(), 5u);
    EXPECT_TRUE(samePoint(ccw[1], GeomPoint{big, 0}));
    EXPECT_NEAR(ccw[3].x, 0, 1);
    EXPECT_EQ(ccw[3].y, big);
    EXPECT_TRUE(samePoint(ccw[4], GeomPoint{0, kChordR}));
    // The sign of the step gives the direction, so a clockwise arc needs a negative one.
    const std::vector<GeomPoint> cw = chordPoints(PolyEng_ArcToChords(0, kChordR, kChordR, 0, 0, 0, -45.0, 0, nullptr, 1));
    ASSERT_EQ(cw.size(), 5u);
    EXPECT_EQ(cw[3].x, big);
    EXPECT_NEAR(cw[3].y, 0, 1);
}

struct StepRow {
    double steps;    // arc length in steps
    size_t points;   // with start and end
};

// With a step of 20 degrees, 2.1 steps are 42 degrees: a point at 40 would leave a tenth of a step
// and is dropped, so start, 20 and end remain. At 44 degrees a fifth is left and the point at 40
// stays. At exactly 3 steps the end itself stands for the point at 60.
class ShortLastChord : public ::testing::TestWithParam<StepRow> {};

// No chord shorter than an eighth of a step at the end: 2.1 steps keep one inner point, 2.2 two.
TEST_P(ShortLastChord, EndsWithoutASliver)
{
    const double step = 20.0, sweep = GetParam().steps * step;
    // Rounding the end to whole units turns it by less than 0.0001 degrees at this radius, far
    // below the 2.5 degrees that an eighth of a step spans.
    const int32_t ex = static_cast<int32_t>(std::lround(kChordR * std::cos(sweep * M_PI / 180)));
    const int32_t ey = static_cast<int32_t>(std::lround(kChordR * std::sin(sweep * M_PI / 180)));
    EXPECT_EQ(chordPoints(PolyEng_ArcToChords(kChordR, 0, ex, ey, 0, 0, step, 0, nullptr, 0)).size(), GetParam().points);
}

INSTANTIATE_TEST_SUITE_P(Rows, ShortLastChord, ::testing::Values(StepRow{2.1, 3}, StepRow{2.2, 4}, StepRow{0.5, 2},
                                                                 StepRow{3.0, 4}));

TEST(ArcToChords, FullCircleAndRefusals)
{
    // Equal start and end mean a whole turn here, not an empty arc. The 1 after the step leaves
    // the start point out, so the points at 90, 180 and 270 degrees and the end make four.
    EXPECT_EQ(chordPoints(PolyEng_ArcToChords(kChordR, 0, kChordR, 0, 0, 0, 90.0, 1, nullptr, 0)).size(), 4u) << "3 inner points, end";
    EXPECT_EQ(PolyEng_ArcToChords(0, 0, kChordR, 0, 0, 0, 10.0, 0, nullptr, 0), nullptr) << "start at the centre";
    EXPECT_EQ(PolyEng_ArcToChords(kChordR, 0, 0, kChordR, 0, 0, 0.0, 0, nullptr, 0), nullptr);
    EXPECT_EQ(PolyEng_ArcToChords(kChordR, 0, 0, kChordR, 0, 0, 1e-9, 0, nullptr, 0), nullptr) << "a step that would never end";
}

TEST(ArcToOuterChordsByStep, SectorsFollowTheLargestStep)
{
    EXPECT_EQ(chordPoints(PolyEng_ArcToOuterChordsByStep(kChordR, 0, 0, kChordR, 0, 0, 45.0, 0, nullptr)).size(), 4u) << "2 sectors";
    const int32_t ex = static_cast<int32_t>(std::lround(kChordR * std::cos(91.0001 * M_PI / 180)));
    const int32_t ey = static_cast<int32_t>(std::lround(kChordR * std::sin(91.0001 * M_PI / 180)));
    // The number of sectors is rounded up: 91.0001 / 45 is 2.02 and gives three. The short
    // remainder that PolyEng_ArcToChords would drop therefore counts in full here.
    EXPECT_EQ(chordPoints(PolyEng_ArcToOuterChordsByStep(kChordR, 0, ex, ey, 0, 0, 45.0, 0, nullptr)).size(), 5u) << "3 sectors";
}

// Away from the origin the sectors' points lie on r / cos(step / 2) about the centre.
TEST(ArcToOuterChordsByStep, PointsLieOnTheEnlargedRadiusAboutTheCentre)
{
    // A centre far from the origin on both axes shows up a radius enlarged about the origin
    // instead of about the centre.
    const int32_t cx = 300000, cy = -700000;
    const std::vector<GeomPoint> p =
        chordPoints(PolyEng_ArcToOuterChordsByStep(cx + kChordR, cy, cx, cy + kChordR, cx, cy, 45.0, 1, nullptr));
    ASSERT_EQ(p.size(), 3u);
    // Unlike the outer form of PolyEng_ArcToChords, this one truncates the enlarged radius.
    // Truncating x and y as well can move a point by up to 1.41 units, which the tolerance of 1.5
    // covers.
    const double big = std::trunc(kChordR / std::cos(M_PI / 8));
    for (size_t i = 0; i < 2; ++i)
        EXPECT_NEAR(std::hypot(double(p[i].x) - cx, double(p[i].y) - cy), big, 1.5) << i;
    EXPECT_TRUE(samePoint(p[2], GeomPoint{cx, cy + kChordR}));
}

TEST(EllipseOutline, StepOfTenGivesThirtySixPoints)
{
    // The sizes are the full width and height, so the first point is at half the width. The 36
    // points are 360 / 10 without a repeat of the first, so the list is not closed.
    const std::vector<GeomPoint> p = chordPoints(PolyEng_EllipseOutline(2000, 1000, 10.0));
    ASSERT_EQ(p.size(), 36u);
    EXPECT_TRUE(samePoint(p[0], GeomPoint{1000, 0}));
    EXPECT_EQ(p[9].y, 500);
    EXPECT_EQ(PolyEng_EllipseOutline(0, 1000, 10.0), nullptr);
}

TEST(EllipseArcToChords, QuarterOfAnEllipse)
{
    // The angle is applied to each half axis separately, so 45 degrees gives (707, 353), which is
    // not the point seen from the centre at 45 degrees.
    const std::vector<GeomPoint> p = chordPoints(PolyEng_EllipseArcToChords(1000, 0, 0, 500, 0, 0, 45.0, 2000, 1000));
    ASSERT_EQ(p.size(), 3u);
    EXPECT_EQ(p[1].x, static_cast<int32_t>(std::trunc(1000 * std::cos(M_PI / 4))));
    EXPECT_EQ(p[1].y, static_cast<int32_t>(std::trunc(500 * std::sin(M_PI / 4))));
}

TEST(PointTowards, TruncatesAndKeepsACoincidentTarget)
{
    int32_t x = 0, y = 0;
    // The distance is not limited by the target: (3,4) is 5 away, and 10 units lead past it to
    // (6,8).
    PolyEng_PointTowards(0, 0, 10.0, 3, 4, &x, &y);
    EXPECT_EQ(x, 6);
    EXPECT_EQ(y, 8);
    PolyEng_PointTowards(0, 0, 1.0, -3, -3, &x, &y);
    EXPECT_EQ(x, 0) << "-0.707 truncated toward zero";
    // Coinciding points have no direction and a length of zero to divide by; the result is the
    // target itself.
    PolyEng_PointTowards(5, 5, 3.0, 5, 5, &x, &y);
    EXPECT_EQ(x, 5);
}

TEST(StepRemains, MoreThanAnEighthInTheStepsDirection)
{
    EXPECT_TRUE(PolyEng_StepRemains(0.0, 0.2, 1.0));
    // Exactly an eighth does not count as remaining. Both 0.125 and 1.0 are exact in binary, so
    // the limit itself is tested without rounding noise.
    EXPECT_FALSE(PolyEng_StepRemains(0.0, 0.125, 1.0));
    EXPECT_TRUE(PolyEng_StepRemains(0.2, 0.0, -1.0));
    EXPECT_FALSE(PolyEng_StepRemains(0.0, 0.2, -1.0));
}

} // namespace
