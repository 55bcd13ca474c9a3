// NC elements as areas and as lengths.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/app_workspace.h"
#include "core/ws_blocks.h"
#include "model/list.h"
#include "model/machine_format.h"
#include "ncdata/nc_data.h"
#include "ncdata/nc_mill_tab.h"
#include "ncdata/nc_regen.h"
#include "ncdata/nc_regen_fixture.h"
#include "platform/kyvexpe/poly_wrap.h"

namespace {

// Each test must give back the engine geometry it was handed: the count of live geometries taken
// at the start has to match at the end, so a missing Poly_DeleteGeom fails the test.
class NcOutlineTest : public NcRegenFixture {
protected:
    void TearDown() override
    {
        // Compared before the base class takes the design down, so the count reflects what the
        // test itself left.
        EXPECT_EQ(KyvexPE_LiveGeomCount(), live_) << "engine geometry left alive";
        NcRegenFixture::TearDown();
    }
    void SetUp() override
    {
        NcRegenFixture::SetUp();
        // Taken after the base set-up, so geometry that may already exist by then is not held
        // against the test.
        live_ = KyvexPE_LiveGeomCount();
    }
    int64_t live_ = 0;
};

TEST_F(NcOutlineTest, MillPathWithCutTabsGivesOneOutlinePerRun)
{
    MillTab* t = MillTab_AddNumbered(w_, MillTab_List(w_));
    t->style = kMillTabBreak;
    t->tabSize = 100000;
    NcElement* e = millPath({{0, 0}});
    // The tab point carries the definition's number, which is how regeneration finds the tab size
    // for the cut.
    Nc_AddPoint(e, kNcTab, 1000000, 0)->tab = t->number;
    Nc_AddPoint(e, kNcPoint, 2000000, 0);
    // This has to come before the outline is asked for: regeneration builds compPoints, where the
    // tab has split the path into two runs, each from a plunge to an extract.
    ASSERT_TRUE(Nc_RegenerateLayerElement(w_, layer_, e));
    ASSERT_EQ(kinds(e->compPoints), "P X P T X");
    PEGeom g = NcEd_ElementToPEGeom(w_, layer_, e);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(Poly_GetListSize(g), 2) << "the gap leaves two separate cuts";
    cs_POINTREC lo, hi;
    ASSERT_TRUE(KyvexPE_GetBounds(g, &lo, &hi));
    EXPECT_EQ(lo.x, -100000) << "round ends of half the tool";
    EXPECT_EQ(hi.x, 2100000);
    EXPECT_EQ(hi.y, 100000);
    // Nothing is cut across the gap's middle.
    EXPECT_FALSE(Poly_PtInPolys(g, 1000000, 0));
    EXPECT_TRUE(Poly_PtInPolys(g, 500000, 0));
    Poly_DeleteGeom(g);
}

// An element with nothing to cut gives a valid list of length 0, not null. The caller can tell it
// from a failure and still has to delete it.
TEST_F(NcOutlineTest, DrillPathWithoutHitsIsAnEmptyList)
{
    NcElement* d = Nc_AppendElement(layer_, Nc_NewElement(kNcPlatedDrill, 3, 0));
    PEGeom g = NcEd_ElementToPEGeom(w_, layer_, d);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(Poly_GetListSize(g), 0);
    Poly_DeleteGeom(g);
}

// The tool is 200,000 across, so the discs at 0 and 150,000 overlap and merge into one, and the
// disc at 1,000,000 stays apart: two polygons from three hits.
TEST_F(NcOutlineTest, HitsBecomeDiscsOfTheToolMerged)
{
    NcElement* d = Nc_AppendElement(layer_, Nc_NewElement(kNcPlatedDrill, 3, 0));
    Nc_AddPoint(d, kNcHit, 0, 0);
    Nc_AddPoint(d, kNcHit, 150000, 0); // overlapping the first
    Nc_AddPoint(d, kNcHit, 1000000, 0);
    PEGeom g = NcEd_ElementToPEGeom(w_, layer_, d);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(Poly_GetListSize(g), 2);
    Poly_DeleteGeom(g);
    PEGeom flash = NcEd_PointToPEFlash(w_, layer_, d, static_cast<NcPoint*>(d->points->head));
    ASSERT_NE(flash, nullptr);
    // The probes lie 1,000 inside and outside the radius of 100,000, which leaves room for a disc
    // made of short edges.
    EXPECT_TRUE(Poly_PtInPolys(flash, 99000, 0));
    EXPECT_FALSE(Poly_PtInPolys(flash, 101000, 0));
    Poly_DeleteGeom(flash);
    NcElement* m = millPath({{0, 0}, {1, 0}});
    EXPECT_EQ(NcEd_PointToPEFlash(w_, layer_, m, static_cast<NcPoint*>(m->points->head)), nullptr)
        << "mill points are not flashed";
}

// One point of a foreign kind makes the whole result null rather than an area of the remaining
// points, so there is nothing to delete here.
TEST_F(NcOutlineTest, MillAreaRefusesPointsOfOtherKinds)
{
    NcElement* e = millPath({{0, 0}, {1000000, 0}});
    Nc_AddPoint(e, kNcHit, 5, 5);
    EXPECT_EQ(NcEd_MillPointsToPEArea(w_, layer_, e->points, 200000), nullptr);
}

TEST_F(NcOutlineTest, SegmentLengths)
{
    NcElement* e = millPath({{0, 0}});
    Nc_AddPoint(e, kNcTab, 100, 0);
    Nc_AddArcPoint(e, 300000, 400000, 0, 400000, 0); // from (3e5, 4e5) counter-clockwise about (0, 4e5)
    Nc_AddPoint(e, kNcPoint, 0, 700000);
    const NcPoint* p = static_cast<NcPoint*>(e->points->head);
    // The tab at (100, 0) lies between the two ends but is stepped over: from (0, 0) to (300,000,
    // 400,000) is 500,000.
    EXPECT_EQ(NcEd_SegmentLength(p), 500000) << "to the next point that is not a tab";
    EXPECT_EQ(NcEd_SegmentLength(p->next), 0) << "a tab";
    // A quarter of a circle of radius 300,000: 471,238.9, rounded.
    EXPECT_EQ(NcEd_SegmentLength(p->next->next), 471239);
    EXPECT_EQ(NcEd_SegmentLength(p->next->next->next), 0) << "the last point starts nothing";
    // The list's length is the sum of its segments, 500,000 + 471,239; the tab and the last point
    // add 0.
    EXPECT_EQ(NcEd_ListPathLength(e->points), 971239);
    // The same arc clockwise runs three quarters.
    const_cast<NcPoint*>(p->next->next)->clockwise = 1;
    EXPECT_EQ(NcEd_SegmentLength(p->next->next), 1413717);
}

// One drill machine type and the length of the same four characters on it.
struct TextRow {
    int32_t drillType;
    int32_t expected;
};

TEST_F(NcOutlineTest, DrilledTextLengthByCharactersAndFont)
{
    // With a tool of 127,000 the four characters take 762,000 each on type 5, six tool sizes, and
    // 914,400 each on type 0, which is 7.2 tool sizes.
    Nc_AddTool(table_, 4, 127000);
    for (TextRow r : {TextRow{5, 3048000}, TextRow{0, 3657600}}) {
        w_->settings->machineType[kMachineDrill] = r.drillType;
        NcElement* t = Nc_AppendElement(layer_, Nc_NewElement(kNcDrilledText, 4, 0));
        Nc_SetElementText(t, "ABCD");
        EXPECT_EQ(NcEd_ElementLength(w_, layer_, t), r.expected) << r.drillType;
    }
}

TEST_F(NcOutlineTest, ElementLengthsByType)
{
    NcElement* slot = Nc_AppendElement(layer_, Nc_NewElement(kNcMillSlot, 3, 0));
    // The slot runs 300,000 by 400,000 from the origin, so its length is the diagonal.
    slot->values.body[2] = 300000, slot->values.body[3] = 400000;
    EXPECT_EQ(NcEd_ElementLength(w_, layer_, slot), 500000);
    NcElement* circle = Nc_AppendElement(layer_, Nc_NewElement(kNcDrillCircle, 3, 0));
    circle->values.body[2] = 100000;
    // The circumference for a radius of 100,000 is 628,318.53; the fraction is dropped here,
    // whereas arc segments are rounded.
    EXPECT_EQ(NcEd_ElementLength(w_, layer_, circle), 628318);
    NcElement* drill = Nc_AppendElement(layer_, Nc_NewElement(kNcPlatedDrill, 3, 0));
    Nc_AddPoint(drill, kNcHit, 0, 0);
    Nc_AddPoint(drill, kNcHit, 300000, 400000);
    Nc_AddPoint(drill, kNcHit, 300000, 0);
    // Hits are joined by straight moves in list order: 500,000 to the second and 400,000 to the
    // third.
    EXPECT_EQ(NcEd_ElementLength(w_, layer_, drill), 900000);
    NcElement* stop = Nc_AppendElement(layer_, Nc_NewElement(kNcOptionalStop, 0, 0));
    EXPECT_EQ(NcEd_ElementLength(w_, layer_, stop), 0);
    NcElement* path = millPath({{0, 0}, {1000000, 0}});
    // Without this call the path has no compensated list to measure.
    ASSERT_TRUE(Nc_RegenerateLayerElement(w_, layer_, path));
    EXPECT_EQ(NcEd_ElementLength(w_, layer_, path), 1000000) << "the compensated list's length";
}

} // namespace
