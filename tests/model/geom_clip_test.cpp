/*
 * Checks cutting segments to a box, asking how a segment meets the box outline, and the separate
 * clipper that works on a GeomClipWindow. The box functions take a Box and write to separate
 * output points. The window clipper needs its window set first and changes the four coordinates in
 * place. The two also differ in rounding, which the same slanted segment shows in both tables.
 */
#include <gtest/gtest.h>

#include <vector>

#include "model/geom_intersect.h"

namespace {

const Box kBox = {0, 100, 100, 0};

TEST(GeomClip, SegmentToBoxKeepsTheVisiblePartInItsDirection)
{
    struct Row {
        int32_t x1, y1, x2, y2;
        int result;
        GeomPoint a, b;
    };
    // The first segment drops 1 in 4, so it meets x = 100 at y = 32.5 and x = 0 at y = 57.5,
    // expected as 33 and 58. The output keeps the direction of the input, as the two vertical rows
    // that differ only in direction show.
    const Row rows[] = {
        {150, 20, -50, 70, 1, {100, 33}, {0, 58}},
        {-50, 50, 50, 50, 1, {0, 50}, {50, 50}},
        {-50, 0, 150, 0, 0, {}, {}}, // along the bottom edge, both ends outside
        {20, 30, 60, 70, 1, {20, 30}, {60, 70}},
        {50, 50, 50, 200, 1, {50, 50}, {50, 100}},
        {50, -20, 50, 120, 1, {50, 0}, {50, 100}},
        {50, 120, 50, -20, 1, {50, 100}, {50, 0}},
        {50, 50, 200, 250, 1, {50, 50}, {87, 100}},   // corner region: the top edge is reached first
        {50, 50, 250, 120, 1, {50, 50}, {100, 67}},   // corner region: the right edge instead
        {-10, 90, 10, 110, 1, {0, 100}, {0, 100}},    // only the corner is touched
        {150, 150, 200, 120, 0, {}, {}},
    };
    for (const Row& r : rows) {
        GeomPoint a = {-1, -1}, b = {-1, -1};
        EXPECT_EQ(Geom_ClipSegmentToBox(r.x1, r.y1, r.x2, r.y2, kBox, &a, &b), r.result)
            << r.x1 << "," << r.y1 << " " << r.x2 << "," << r.y2;
        // The outputs are compared only when something is visible; for a miss just the return
        // value is checked.
        if (r.result) {
            EXPECT_EQ(std::vector<int32_t>({a.x, a.y, b.x, b.y}), std::vector<int32_t>({r.a.x, r.a.y, r.b.x, r.b.y}))
                << r.x1 << "," << r.y1 << " " << r.x2 << "," << r.y2;
        }
    }
}

TEST(GeomClip, SegmentAgainstTheBoxOutline)
{
    struct Row {
        int32_t x1, y1, x2, y2;
        int crosses, meets, crossings;
    };
    // The last row runs through two opposite corners. It touches all four edges there, yet the
    // count is 2, one for each distinct point.
    const Row rows[] = {
        {20, 20, 80, 80, 0, 1, 0},     // wholly inside: meets but crosses no edge
        {-20, 50, 120, 50, 1, 1, 2},
        {-20, 50, 50, 50, 1, 1, 1},
        {-10, 90, 10, 110, 1, 1, 2},   // through the corner: the corner for each of its edges
        {150, 150, 200, 120, 0, 0, 0},
        {-50, 150, 150, -50, 1, 1, 2},
    };
    for (const Row& r : rows) {
        GeomPoint p1 = {}, p2 = {};
        EXPECT_EQ(Geom_SegmentCrossesRect(r.x1, r.y1, r.x2, r.y2, kBox), r.crosses) << r.x1 << "," << r.y1;
        EXPECT_EQ(Geom_SegmentMeetsBox(r.x1, r.y1, r.x2, r.y2, kBox), r.meets) << r.x1 << "," << r.y1;
        EXPECT_EQ(Geom_SegmentBoxCrossings(r.x1, r.y1, r.x2, r.y2, kBox, &p1, &p2), r.crossings) << r.x1 << "," << r.y1;
    }
    GeomPoint p1 = {}, p2 = {};
    Geom_SegmentBoxCrossings(-10, 90, 10, 110, kBox, &p1, &p2);
    // The one corner touched fills both outputs, which matches the count of 2 for this segment.
    EXPECT_EQ(std::vector<int32_t>({p1.x, p1.y, p2.x, p2.y}), std::vector<int32_t>({0, 100, 0, 100}));
}

TEST(GeomClip, PointOnBoxEdge)
{
    EXPECT_EQ(Geom_PointOnBoxEdge(0, 50, kBox), 1);
    EXPECT_EQ(Geom_PointOnBoxEdge(100, 100, kBox), 1);
    EXPECT_EQ(Geom_PointOnBoxEdge(50, 50, kBox), 0);
    // The point is on the left edge's line but one unit above its end, so it does not count.
    EXPECT_EQ(Geom_PointOnBoxEdge(0, 101, kBox), 0);
}

TEST(GeomClip, WindowClipperTruncatesAndLeavesMissesUntouched)
{
    GeomClipWindow window;
    Geom_SetClipWindow(&window, 0, 0, 100, 100);
    struct Row {
        int32_t x1, y1, x2, y2;
        int result;
        int32_t ox1, oy1, ox2, oy2;
    };
    // The first row has the exact heights 32.5 and 57.5, cut here to 32 and 57. The second row's
    // ends lie left of and below the window, so no single side rules it out, but the line passes
    // the corner at (0, -20). Its coordinates must still come back unchanged.
    const Row rows[] = {
        {150, 20, -50, 70, 1, 100, 32, 0, 57},
        {-50, 30, 30, -50, 0, -50, 30, 30, -50},
        {10, 10, 20, 20, 1, 10, 10, 20, 20},
        {-10, 50, 110, 50, 1, 0, 50, 100, 50},
        {200, 200, 300, 300, 0, 200, 200, 300, 300},
    };
    for (const Row& r : rows) {
        int32_t x1 = r.x1, y1 = r.y1, x2 = r.x2, y2 = r.y2;
        EXPECT_EQ(Geom_ClipSegment(window, &x1, &y1, &x2, &y2), r.result) << r.x1 << "," << r.y1;
        EXPECT_EQ(std::vector<int32_t>({x1, y1, x2, y2}), std::vector<int32_t>({r.ox1, r.oy1, r.ox2, r.oy2}));
    }
    // The outcode adds one bit for each side the point is beyond: left 1, right 2, bottom 4, top
    // 8. So (-1, 101) gives 1 + 8 = 9. The limits themselves count as inside.
    EXPECT_EQ(Geom_ClipOutcode(window, -1, 101), 9);
    EXPECT_EQ(Geom_ClipOutcode(window, 101, -1), 6);
    EXPECT_EQ(Geom_ClipOutcode(window, 100, 0), 0);
}

// Each clipper keeps its own window: setting a second one leaves the first as it was.
TEST(GeomClip, TwoWindowsClipIndependently)
{
    GeomClipWindow small, large;
    Geom_SetClipWindow(&small, 0, 0, 10, 10);
    Geom_SetClipWindow(&large, 0, 0, 1000, 1000);
    // Right and top together, 2 + 8. Were the window shared, the second setting would make this 0.
    EXPECT_EQ(Geom_ClipOutcode(small, 50, 50), 10);
    EXPECT_EQ(Geom_ClipOutcode(large, 50, 50), 0);
}

} // namespace
