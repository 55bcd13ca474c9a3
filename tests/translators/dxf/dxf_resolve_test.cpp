// Completing the drawing: extents against the header box, item totals and the fit scale.
#include <gtest/gtest.h>

#include "translators/dxf/dxf_resolve.h"

namespace {

std::unique_ptr<DxfReader> withLine(DxfPoint a, DxfPoint b, int unit = 2)
{
    auto r = Dxf_NewReader(nullptr, "");
    r->importUnit = unit;
    const DxfPoint pts[2] = {a, b};
    Dxf_NewPointList(r.get(), pts, 2, 0.0, kDxfOpenLine, 0, nullptr, nullptr, nullptr);
    return r;
}

TEST(DxfResolve, NegativeDrawingsKeepTheirComputedBox)
{
    auto r = withLine({-5, -6}, {-1, -2});
    Dxf_ComputeExtents(r.get());
    EXPECT_DOUBLE_EQ(r->drawing.xmax, -1.0);
    EXPECT_DOUBLE_EQ(r->drawing.ymin, -6.0);
}

TEST(DxfResolve, HeaderBoxReplacesAComputedBoxThatHoldsIt)
{
    struct Row {
        DxfPoint headMin, headMax;
        double xmin; // of the result
    };
    for (const Row& row : {Row {{1, 1}, {2, 2}, 1.0},      // inside: the header box
                           Row {{-5, -5}, {4, 4}, -5.0},   // no larger than the entities: header too
                           Row {{-1, -1}, {20, 20}, 0.0},  // larger: the computed box
                           Row {{-1, 5}, {2, 30}, 0.0}}) { // taller: the computed box
        auto r = withLine({0, 0}, {10, 10});
        r->extMin = row.headMin;
        r->extMax = row.headMax;
        Dxf_ComputeExtents(r.get());
        EXPECT_DOUBLE_EQ(r->drawing.xmin, row.xmin) << row.headMin.x;
    }
    // A horizontal line has a box of no height, which still counts as found.
    auto flat = withLine({0, 5}, {10, 5});
    Dxf_ComputeExtents(flat.get());
    EXPECT_DOUBLE_EQ(flat->drawing.ymin, 5.0);
    auto empty = Dxf_NewReader(nullptr, "");
    Dxf_ComputeExtents(empty.get());
    EXPECT_DOUBLE_EQ(empty->drawing.xmax, empty->extMax.x);
}

TEST(DxfResolve, FitScaleBringsLargeDrawingsIntoRange)
{
    // 0 to 2,000 mm in mm (500,000 units a millimetre): centred at 1,000 and scaled by 0.3575.
    auto r = withLine({0, 0}, {2000, 10}, 1);
    Dxf_ComputeExtents(r.get());
    Dxf_ComputeFitScale(r.get());
    EXPECT_DOUBLE_EQ(r->xOffset, 1000.0);
    EXPECT_DOUBLE_EQ(r->yOffset, 0.0);
    EXPECT_DOUBLE_EQ(r->userScale, 0.3575);
    // Exactly at the limit (1,430 mm): centred and halved.
    auto at = withLine({0, 0}, {1430, 0}, 1);
    Dxf_ComputeExtents(at.get());
    Dxf_ComputeFitScale(at.get());
    EXPECT_DOUBLE_EQ(at->xOffset, 715.0);
    EXPECT_DOUBLE_EQ(at->userScale, 0.5);
    // Far from the origin but small: moved, not scaled.
    auto f = withLine({10000, 0}, {10001, 1}, 1);
    Dxf_ComputeExtents(f.get());
    Dxf_ComputeFitScale(f.get());
    EXPECT_DOUBLE_EQ(f->xOffset, 10000.5);
    EXPECT_DOUBLE_EQ(f->userScale, 1.0);
    auto s = withLine({0, 0}, {10, 10});
    Dxf_ComputeExtents(s.get());
    Dxf_ComputeFitScale(s.get());
    EXPECT_DOUBLE_EQ(s->xOffset, 0.0);
    EXPECT_DOUBLE_EQ(s->userScale, 1.0);
}

TEST(DxfResolve, ItemTotalCountsTopLevelObjects)
{
    auto r = withLine({0, 0}, {1, 1});
    DxfStyle style;
    Dxf_NewText(r.get(), "A", style, {}, {}, 0.0, 0.0, 0, 0, 0, 0, nullptr);
    Dxf_NewCircle(r.get(), {0, 0}, 1.0, 0, nullptr, nullptr, nullptr);
    Dxf_CountEntities(r.get());
    EXPECT_EQ(r->itemTotal, 2 + 2 + 1); // a line of two points, a text of two, a circle
}

} // namespace
