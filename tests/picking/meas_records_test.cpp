// The describers of NC elements and points, symbol instances, the edited symbol's drills and drill
// sequences, and step images, through the selection items that name them; and their clearances.
#include <gtest/gtest.h>

#include "core/mem_alloc.h"
#include "core/ws_blocks.h"
#include "picking/meas_clear.h"
#include "picking/pick.h"
#include "picking/meas_test_util.h"
#include "model/design_data.h"
#include "model/vertex.h"
#include "ncdata/nc_data.h"
#include "paneldata/pnl_data.h"
#include "support/panel_fixture.h"

namespace {

// Each test builds a small panel design, wraps one of its records in a selection item, and has the
// describer turn that item into a measuring descriptor. The tests then check the descriptor's
// class and geometry, or pass two descriptors to the clearance function and compare the gap with
// hand-worked numbers. The fixture owns the design, and the workspace pointer is borrowed from it.
// Records added to the edited symbol are described through the same path.
class MeasRecordsTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Memory is set up first because the fixture allocates its design from it.
        Mem_Init();
        PanelFixture_Build(&p_);
        w_ = p_.w;
    }
    void TearDown() override
    {
        PanelFixture_Destroy(&p_);
        SelList_ReleasePool();
    }
    // Overwrites ok_ on every call, so a check of ok_ speaks only for the latest description.
    MeasDesc describe(int32_t kind, void* d0, void* d1, void* d2 = nullptr)
    {
        return MeasTest_Describe(w_, &ok_, kind, d0, d1, d2);
    }
    PanelFixture p_;
    Workspace* w_ = nullptr;
    int ok_ = 0;
};

// Each new describer gives its class and the geometry the distance rules read.
TEST_F(MeasRecordsTest, EachRecordKindGivesItsDescriptor)
{
    Layer* nc = p_.d.nc;
    // The second hit, at (20000, 10000); a point's item needs its layer, its element and the point
    // itself.
    NcPoint* hit = Nc_GetElementFirstPoint(p_.boardDrill)->next;
    MeasDesc point = describe(kSelNcPoint, nc, p_.boardDrill, hit);
    EXPECT_EQ(ok_, 1);
    EXPECT_EQ(point.cls, kMeasNcHit);
    EXPECT_EQ(point.at.x, 20000);
    EXPECT_EQ(point.width, 25400) << "the element's tool";

    MeasDesc element = describe(kSelNcElement, nc, p_.boardMill);
    EXPECT_EQ(ok_, 1);
    EXPECT_EQ(element.cls, kMeasNcElement);
    EXPECT_EQ(element.width, 50800);
    // The path runs from x = 0 to 40000 and half its width is 25400, so the box spans 0 - 25400 to
    // 40000 + 25400.
    EXPECT_EQ(element.box.xmin, -25400);
    EXPECT_EQ(element.box.xmax, 65400);

    // Set before describing, since a drill whose own words give no size takes its width from this
    // setting.
    w_->settings->symDrillDisplaySize = 1270;
    SymbolDef* sym = w_->design->editSymbol;
    NcSymbolDrill* drill = Nc_AddSymbolDrill(&sym->drillFirst, &sym->drillLast, 100, 200);
    MeasDesc dot = describe(kSelDrill, &sym->drillFirst, drill);
    EXPECT_EQ(dot.cls, kMeasDrill);
    EXPECT_EQ(dot.width, 1270) << "the display size for a drill without a size of its own";
    drill->words[0] = 3;
    drill->words[1] = 4000;
    EXPECT_EQ(describe(kSelDrill, &sym->drillFirst, drill).width, 4000);

    NcDrillSequence* seq = Nc_AddDrillSequence(&sym->drillSeqFirst, &sym->drillSeqLast, 0, 0, 10000, 0);
    MeasDesc row = describe(kSelDrillSeq, &sym->drillSeqFirst, seq);
    EXPECT_EQ(row.cls, kMeasDrillSeq);
    EXPECT_EQ(row.end.x, 10000);

    MeasDesc inst = describe(kSelSymbolInst, &p_.panel->firstSymbol, p_.inst);
    EXPECT_EQ(inst.cls, kMeasSymbolBox);
    // The box reaches 3000 to each side of the instance's place at (2500000, 500000).
    EXPECT_EQ(inst.box.xmin, 2497000);
    EXPECT_EQ(inst.box.ymax, 503000);

    MeasDesc image = describe(kSelImage, &p_.panel->images, p_.images[1]);
    EXPECT_EQ(ok_, 1);
    EXPECT_EQ(image.cls, kMeasImage);
    EXPECT_EQ(image.image, p_.images[1]);
}

// A hit of the drill path against the mill path: the hit at (20000, 10000) of diameter 25400,
// the path at y = 50000 of width 50800; measured both ways.
TEST_F(MeasRecordsTest, NcThingsAreMeasuredBothWays)
{
    Layer* nc = p_.d.nc;
    MeasDesc hit = describe(kSelNcPoint, nc, p_.boardDrill, Nc_GetElementFirstPoint(p_.boardDrill)->next);
    MeasDesc mill = describe(kSelNcElement, nc, p_.boardMill);
    GeomPoint a{}, b{};
    // Centre distance in y less the hit's radius and half the path's width: 1900.
    int32_t gap = 40000 - 12700 - 25400;
    EXPECT_EQ(Meas_Clearance(&hit, &mill, &a, &b), gap);
    // 10000 + 12700 on the hit's edge and 50000 - 25400 on the path's edge, which lie 1900 apart.
    EXPECT_EQ(a.y, 22700);
    EXPECT_EQ(b.y, 24600);
    EXPECT_EQ(Meas_Clearance(&mill, &hit, &a, &b), gap);
    // The first point belongs to the first argument, so swapping the descriptors swaps the points.
    EXPECT_EQ(a.y, 24600);
    MeasDesc drill = describe(kSelNcElement, nc, p_.boardDrill);
    EXPECT_EQ(Meas_Clearance(&drill, &mill, nullptr, nullptr), gap) << "the nearest hit of the path";
}

TEST_F(MeasRecordsTest, DrillSequenceAndSymbolBox)
{
    SymbolDef* sym = w_->design->editSymbol;
    w_->settings->symDrillDisplaySize = 2000;
    NcDrillSequence* seq = Nc_AddDrillSequence(&sym->drillSeqFirst, &sym->drillSeqLast, 0, 0, 10000, 0);
    NcSymbolDrill* drill = Nc_AddSymbolDrill(&sym->drillFirst, &sym->drillLast, 10000, 5000);
    MeasDesc row = describe(kSelDrillSeq, &sym->drillSeqFirst, seq);
    MeasDesc dot = describe(kSelDrill, &sym->drillFirst, drill);
    EXPECT_EQ(Meas_Clearance(&row, &dot, nullptr, nullptr), 5000 - 1000 - 1000) << "the end drill is nearest";
    // Box lists xmin, ymax, xmax, ymin. The left edge at 20000 faces the end drill at 10000, whose
    // radius is 1000, leaving 9000.
    MeasDesc box = Meas_BoxDesc(Box{20000, 1000, 30000, -1000}, kMeasRect);
    EXPECT_EQ(Meas_Clearance(&box, &row, nullptr, nullptr), 10000 - 1000);
    MeasDesc inst = describe(kSelSymbolInst, &p_.panel->firstSymbol, p_.inst);
    MeasDesc far = Meas_BoxDesc(Box{2510000, 500000, 2520000, 490000}, kMeasRect);
    EXPECT_EQ(Meas_Clearance(&inst, &far, nullptr, nullptr), 2510000 - 2503000);
}

// A step image without a board outline is measured by its placed box.
TEST_F(MeasRecordsTest, StepImageWithoutOutlineIsItsBox)
{
    // With a border the image could be described by an outline, and the null path expected below
    // would not hold.
    ASSERT_EQ(w_->design->border, nullptr);
    MeasDesc image{};
    ASSERT_EQ(Meas_DescribeImage(w_, p_.images[0], &image), 1);
    EXPECT_EQ(image.path, nullptr);
    // Shares the image's y range, so the gap is purely the 5000 in x.
    MeasDesc far = Meas_BoxDesc(Box{image.box.xmax + 5000, image.box.ymax, image.box.xmax + 6000, image.box.ymin},
                                kMeasRect);
    EXPECT_EQ(Meas_Clearance(&image, &far, nullptr, nullptr), 5000);
    // A null image must also reset the descriptor, which still holds the previous description
    // here.
    EXPECT_EQ(Meas_DescribeImage(w_, nullptr, &image), 0);
    EXPECT_EQ(image.cls, kMeasNone);
}

} // namespace
