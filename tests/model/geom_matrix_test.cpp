/*
 * Checks the 3x3 matrix that moves and turns points and boxes. Each translate or rotate call adds
 * its step after those already in the matrix, so the order of calls changes the result. Integer
 * points are rounded, while the floating-point call is compared within a small tolerance.
 */
#include "model/geom_matrix.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(XfMatrix, IdentityTranslationAndRotation)
{
    XfMatrix m = XfMatrix_Identity();
    GeomPoint p = {10, 0};
    XfMatrix_ApplyPoint(&m, &p);
    EXPECT_EQ(p.x, 10);
    EXPECT_EQ(p.y, 0);

    XfMatrix_Translate(&m, 100, 200);
    XfMatrix_RotateDegrees(&m, 90);
    // The translation (100, 200) is itself turned by the later rotation and becomes (-200, 100).
    // So (10, 0) first moves to (110, 200) and then turns to (-200, 110).
    const double expected[3][3] = {{0, -1, -200}, {1, 0, 100}, {0, 0, 1}};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_NEAR(m.m[i][j], expected[i][j], 1e-9) << i << "," << j;
    p = GeomPoint{10, 0};
    XfMatrix_ApplyPoint(&m, &p);
    EXPECT_EQ(p.x, -200);
    EXPECT_EQ(p.y, 110);
    Box b = {0, 20, 10, 0};
    XfMatrix_ApplyBox(&m, &b);
    // After the turn the old y range gives x, with its sign changed, so the limits must be sorted
    // again for xmin to stay below xmax.
    EXPECT_EQ((std::vector<int32_t>{b.xmin, b.ymax, b.xmax, b.ymin}), (std::vector<int32_t>{-220, 110, -200, 100}));
}

TEST(XfMatrix, BoxTurnedByAnyAngleHoldsAllFourCorners)
{
    // Turned by 45 degrees, the square's other two corners stand out farthest left and right; a
    // box of only the two turned corners (0, 0) and (0, 141) would have no width at all.
    XfMatrix m = XfMatrix_Identity();
    XfMatrix_RotateDegrees(&m, 45);
    Box b = {0, 100, 100, 0};
    XfMatrix_ApplyBox(&m, &b);
    EXPECT_EQ((std::vector<int32_t>{b.xmin, b.ymax, b.xmax, b.ymin}), (std::vector<int32_t>{-71, 141, 71, 0}));
}

TEST(XfMatrix, RoundingAndProducts)
{
    XfMatrix m = XfMatrix_Identity();
    XfMatrix_RotateDegrees(&m, 45);
    GeomPoint p = {1000, 0};
    XfMatrix_ApplyPoint(&m, &p);
    EXPECT_EQ(p.x, 707);
    EXPECT_EQ(p.y, 707);
    XfMatrix half = XfMatrix_Translation(-0.5, 0.5);
    int32_t x = 0, y = 0;
    EXPECT_EQ(XfMatrix_ApplyInt(&half, &x, &y), 1);
    EXPECT_EQ(x, -1) << "-0.5 rounds to -1";
    XfMatrix c = {};
    XfMatrix_Copy(&c, &m);
    XfMatrix_Reset(&m);
    EXPECT_EQ(m.m[0][1], 0.0);
    // The copy must keep its rotation after the source is reset.
    EXPECT_NE(c.m[0][1], 0.0);
    XfMatrix r = XfMatrix_Identity();
    XfMatrix_TranslateInt(&r, 3, 4);
    XfMatrix_RotateRadians(&r, kGeomPi);
    double fx = 1, fy = 0;
    XfMatrix_ApplyF(&r, &fx, &fy);
    // Moved first, (1, 0) becomes (4, 4), and the half turn makes it (-4, -4). In the other order
    // it would end at (2, 4).
    EXPECT_NEAR(fx, -4, 1e-9);
    EXPECT_NEAR(fy, -4, 1e-9);
}

} // namespace
