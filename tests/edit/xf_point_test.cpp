// The point transform, its inverse and the angle normaliser: quarter turns are exact integer
// exchanges within their tolerance and nowhere else; other angles truncate toward zero.
#include <gtest/gtest.h>

#include <cmath>

#include "edit/xform/xf_transform.h"
#include "model/list.h"
#include "model/vertex.h"

namespace {

// Takes the point by value, so the caller's copy stays as it was. The helper's argument order puts
// the commonly varied values first, while the transform itself wants offset, then centre, then
// angle and mirror.
GeomPoint turned(GeomPoint p, double angle, int32_t mirror = 0, GeomPoint centre = {0, 0}, GeomPoint offset = {0, 0})
{
    XfPoint_TransformPoint(offset.x, offset.y, centre.x, centre.y, angle, mirror, &p);
    return p;
}

struct PointCase {
    const char* name;
    GeomPoint in;
    double angle;
    int32_t mirror;
    GeomPoint centre;
    GeomPoint offset;
    GeomPoint out;
};

// In the row at 90.002 degrees, the sine is just under 1, so x = 1000 gives y = 999.9999994, which
// truncates to 999; a rounding formula would give 1000 and hide which path ran. In the offset row,
// (110, 100) is (10, 0) from the centre, turns to (0, 10), returns to (100, 110) and ends at (105,
// 105). In the last row x is 4000000000 from the centre, already past 32 bits, and the sum must
// clamp.
const PointCase kPointCases[] = {
    {"quarter turn within the tolerance is exact", {1000, 0}, 90.0005, 0, {0, 0}, {0, 0}, {0, 1000}},
    {"just beyond the tolerance takes the general formula", {1000, 0}, 90.002, 0, {0, 0}, {0, 0}, {0, 999}},
    {"minus 270 is a quarter turn", {1000, 0}, -270, 0, {0, 0}, {0, 0}, {0, 1000}},
    {"half turn", {1000, 7}, 180, 0, {0, 0}, {0, 0}, {-1000, -7}},
    {"minus 90", {1000, 7}, -90, 0, {0, 0}, {0, 0}, {7, -1000}},
    {"full turn leaves the point", {1000, 7}, 360.0009, 0, {0, 0}, {0, 0}, {1000, 7}},
    // -360 is not in the exact set: the sine of -2 pi is a hair above zero and x truncates to 999.
    {"minus 360 goes through the general formula", {1000, 1000}, -360, 0, {0, 0}, {0, 0}, {999, 1000}},
    {"general angle truncates toward zero", {1000, 0}, 45, 0, {0, 0}, {0, 0}, {707, 707}},
    {"mirror type 1 negates y about the centre", {10, 30}, 0, 1, {0, 20}, {0, 0}, {10, 10}},
    {"mirror type 2 negates x about the centre", {10, 30}, 0, 2, {20, 0}, {0, 0}, {30, 30}},
    {"mirror before rotation", {10, 0}, 90, 2, {0, 0}, {0, 0}, {0, -10}},
    {"offset added after rotation about the centre", {110, 100}, 90, 0, {100, 100}, {5, -5}, {105, 105}},
    {"far point saturates instead of overflowing", {2000000000, 7}, 0, 0, {-2000000000, 0}, {2000000000, 0},
     {INT32_MAX, 7}},
};

TEST(XfTransformPoint, CasesTable)
{
    for (const PointCase& c : kPointCases) {
        GeomPoint p = turned(c.in, c.angle, c.mirror, c.centre, c.offset);
        EXPECT_EQ(p.x, c.out.x) << c.name;
        EXPECT_EQ(p.y, c.out.y) << c.name;
    }
}

TEST(XfTransformPoint, ReturnsNewYAndIgnoresNull)
{
    GeomPoint p{3, 4};
    // The result is the new y, 4 + 2 = 6; a null point yields 0.
    EXPECT_EQ(XfPoint_TransformPoint(1, 2, 0, 0, 0.0, 0, &p), 6);
    EXPECT_EQ(XfPoint_TransformPoint(1, 2, 0, 0, 0.0, 0, nullptr), 0);
}

TEST(XfTransformPoint, FourQuarterTurnsRestoreThePointExactly)
{
    // Each turn feeds the next, so a loss of one unit in any of them would show in the final
    // point.
    GeomPoint p{123457, -98765};
    for (int i = 0; i < 4; ++i)
        p = turned(p, 90, 0, {1001, -77});
    EXPECT_EQ(p.x, 123457);
    EXPECT_EQ(p.y, -98765);
}

TEST(XfInverseTransformPoint, UndoesAComponentPlacement)
{
    struct Case {
        double angle;
        int32_t mirror;
    };
    for (Case c : {Case{0, 0}, Case{90, 0}, Case{180, 1}, Case{270, 2}, Case{0, 2}}) {
        GeomPoint p{5000, 3000};
        XfPoint_TransformPoint(700, -300, 100, 200, c.angle, c.mirror, &p);
        // The inverse takes the same arguments as the forward call, not negated ones.
        XfPoint_InverseTransformPoint(700, -300, 100, 200, c.angle, c.mirror, &p);
        EXPECT_NEAR(p.x, 5000, 1) << c.angle << " " << c.mirror;
        EXPECT_NEAR(p.y, 3000, 1) << c.angle << " " << c.mirror;
    }
}

TEST(XfTransformBoxCorners, CornersAreNotResorted)
{
    Box b{0, 20, 10, 0}; // xmin ymax xmax ymin
    XfPoint_TransformBoxCorners(0, 0, 0, 0, 180, 0, &b);
    // The half turn sends (10, 20) to (-10, -20) and each corner keeps its field, so xmax ends
    // below xmin. Code that needs an ordered box must sort it afterwards.
    EXPECT_EQ(b.xmin, 0);
    EXPECT_EQ(b.ymin, 0);
    EXPECT_EQ(b.xmax, -10);
    EXPECT_EQ(b.ymax, -20);
}

TEST(XfNormalizeAngle, BoundaryValues)
{
    EXPECT_DOUBLE_EQ(XfPoint_NormalizeAngle(360), 0);
    // A tiny negative angle is kept rather than wrapped to nearly 360, so results can lie slightly
    // below zero.
    EXPECT_DOUBLE_EQ(XfPoint_NormalizeAngle(-0.0000005), -0.0000005);
    // Just under a full turn folds to the same tiny negative value.
    EXPECT_NEAR(XfPoint_NormalizeAngle(359.9999995), -0.0000005, 1e-12);
    EXPECT_DOUBLE_EQ(XfPoint_NormalizeAngle(-90), 270);
    EXPECT_DOUBLE_EQ(XfPoint_NormalizeAngle(725), 5);
    EXPECT_NEAR(XfPoint_NormalizeAngle(3600.0 * 1000 + 30), 30, 1e-6);
    EXPECT_DOUBLE_EQ(XfPoint_NormalizeAngle(std::nan("")), 0);
}

TEST(XfTransformVertices, KeepsFlagBytes)
{
    SList* list = Node_NewList();
    Vtx_Append(list, 10, 0, 0);
    Vtx_Append(list, 20, 0, 0);
    Vtx_First(list)->flag = kVtxMark | 3;
    Xf_TransformVertices(list, XfTransform{0, 0, 0, 0, 90, 0});
    Vertex* v = Vtx_First(list);
    EXPECT_EQ(v->x, 0);
    EXPECT_EQ(v->y, 10);
    EXPECT_EQ(v->flag, kVtxMark | 3);
    // The second vertex shows that the whole list is transformed, not just its head.
    EXPECT_EQ(v->next->y, 20);
    Xf_TransformVertices(nullptr, XfTransform{});
    Vtx_FreeList(list, 1);
}

} // namespace
