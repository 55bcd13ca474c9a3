// Mill tabs cut into compensated paths: break gaps, angled legs, perforation rows, snapping and
// the tabs that cannot be cut. Paths here have no compensation (tool 3 has no size of its own
// in the offset: the table's value at index 1 is 0), so the compensated list is the nominal one
// with the tabs cut and every position can be checked exactly.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/list.h"
#include "ncdata/nc_data.h"
#include "ncdata/nc_mill_tab.h"
#include "ncdata/nc_regen.h"
#include "ncdata/nc_regen_fixture.h"
#include "ncdata/nc_tool_table.h"

namespace {

class NcTabCutTest : public NcRegenFixture {
protected:
    void SetUp() override
    {
        NcRegenFixture::SetUp();
        table_->useComp = 1; // index 1 holds 0: no offset, the tool still 200,000 for the gap
    }
    MillTab* tab(int32_t style, int32_t perfCount = 0, int32_t angle = 0)
    {
        MillTab* t = MillTab_AddNumbered(w_, MillTab_List(w_));
        t->style = style;
        t->side = 0;
        t->tabSize = 100000;
        t->toolSize = 200000;
        t->perfCount = perfCount;
        t->perfSize = 20000;
        t->spacing = 10000;
        t->borderOffset = 0;
        t->angle = angle;
        t->angleLength = 50000;
        return t;
    }
    // A straight path from (0, 0) to (1,000,000, 0) with a TAB of the definition at x.
    NcElement* tabbedLine(const MillTab* t, int32_t x)
    {
        NcElement* e = millPath({{0, 0}});
        Nc_AddPoint(e, kNcTab, x, 0)->tab = t->number;
        Nc_AddPoint(e, kNcPoint, 1000000, 0);
        e->values.compIndex = 1;
        return e;
    }
    static std::string positions(const SList* list)
    {
        std::string s;
        for (const NcPoint* p = static_cast<const NcPoint*>(list->head); p; p = p->next)
            s += "(" + std::to_string(p->x) + "," + std::to_string(p->y) + ")";
        return s;
    }
};

TEST_F(NcTabCutTest, ListWithoutTabsIsLeftUnchanged)
{
    NcElement* e = millPath({{0, 0}, {1000000, 0}});
    ASSERT_TRUE(Nc_RegenerateLayerElement(w_, layer_, e));
    EXPECT_EQ(kinds(e->compPoints), "P X");
    EXPECT_TRUE(MillTab_CutTabs(w_, table_, layer_->ncElements, e->compPoints, 3, 1, 0));
    EXPECT_EQ(kinds(e->compPoints), "P X");
}

TEST_F(NcTabCutTest, BreakTabLeavesAGapOfToolAndTabSizeCentredOnTheTab)
{
    NcElement* e = tabbedLine(tab(kMillTabBreak), 500000);
    ASSERT_TRUE(Nc_RegenerateLayerElement(w_, layer_, e));
    EXPECT_EQ(kinds(e->compPoints), "P X P T X");
    EXPECT_EQ(positions(e->compPoints), "(0,0)(350000,0)(650000,0)(500000,0)(1000000,0)");
    // A second regeneration gives the same list.
    ASSERT_TRUE(Nc_RegenerateLayerElement(w_, layer_, e));
    EXPECT_EQ(positions(e->compPoints), "(0,0)(350000,0)(650000,0)(500000,0)(1000000,0)");
}

TEST_F(NcTabCutTest, TabOnASegmentTooShortForTheGapStaysUncut)
{
    NcElement* e = tabbedLine(tab(kMillTabBreak), 100000); // 100,000 before it, the half gap 150,000
    ASSERT_TRUE(Nc_RegenerateLayerElement(w_, layer_, e));
    EXPECT_EQ(kinds(e->compPoints), "P T X");
}

TEST_F(NcTabCutTest, TabNearAVertexSnapsOntoItAndIsCutThere)
{
    MillTab* t = tab(kMillTabBreak);
    NcElement* e = millPath({{0, 0}, {500000, 0}});
    Nc_AddPoint(e, kNcTab, 520000, 0)->tab = t->number; // within half the tab size of the vertex
    Nc_AddPoint(e, kNcPoint, 1000000, 0);
    e->values.compIndex = 1;
    ASSERT_TRUE(Nc_RegenerateLayerElement(w_, layer_, e));
    EXPECT_EQ(kinds(e->compPoints), "P X P T X") << "the vertex under the tab goes";
    EXPECT_EQ(positions(e->compPoints), "(0,0)(350000,0)(650000,0)(500000,0)(1000000,0)");
}

TEST_F(NcTabCutTest, TabOnTheFirstVertexOfAClosedPathMovesItsEndsApart)
{
    MillTab* t = tab(kMillTabBreak);
    NcElement* e = millPath({{0, 0}});
    Nc_AddPoint(e, kNcTab, 0, 0)->tab = t->number;
    for (GeomPoint p : std::vector<GeomPoint>{{1000000, 0}, {1000000, 1000000}, {0, 1000000}, {0, 0}})
        Nc_AddPoint(e, kNcPoint, p.x, p.y);
    e->values.compIndex = 1;
    ASSERT_TRUE(Nc_RegenerateLayerElement(w_, layer_, e));
    EXPECT_EQ(kinds(e->compPoints), "P T . . . X");
    EXPECT_EQ(firstPos(e->compPoints), (GeomPoint{150000, 0}));
    EXPECT_EQ(lastPos(e->compPoints), (GeomPoint{0, 150000}));
}

TEST_F(NcTabCutTest, ThreePerforationsLieAtTheTabAndAPitchEitherSideOnTheBoardSide)
{
    Nc_AddTool(table_, 5, 20000)->type = 3;
    NcElement* e = tabbedLine(tab(kMillTabPerforated, 3), 500000);
    ASSERT_TRUE(Nc_RegenerateLayerElement(w_, layer_, e));
    EXPECT_EQ(kinds(e->compPoints), "P X P T c c c X");
    // Offset 100,000 - 10,000 - 0 to the left; pitch 10,000 + 20,000.
    EXPECT_EQ(positions(e->compPoints),
              "(0,0)(350000,0)(650000,0)(500000,0)(470000,90000)(500000,90000)(530000,90000)(1000000,0)");
    NcElement* drill = Nc_NextElementOfType(layer_->ncElements, kNcUnplatedDrill);
    ASSERT_NE(drill, nullptr);
    EXPECT_EQ(drill->tool, 5);
    EXPECT_EQ(kinds(drill->points), "b b b");
    EXPECT_EQ(static_cast<NcPoint*>(drill->points->head)->link, pointAt(e->compPoints, 4));
    ASSERT_TRUE(Nc_RegenerateLayerElement(w_, layer_, e));
    EXPECT_EQ(kinds(drill->points), "b b b") << "regeneration replaces the holes";
}

TEST_F(NcTabCutTest, TwoPerforationsLieHalfAPitchEitherSide)
{
    NcElement* e = tabbedLine(tab(kMillTabPerforated, 2), 500000);
    ASSERT_TRUE(Nc_RegenerateLayerElement(w_, layer_, e));
    EXPECT_EQ(positions(e->compPoints), "(0,0)(350000,0)(650000,0)(500000,0)(485000,90000)(515000,90000)(1000000,0)");
    NcElement* drill = Nc_NextElementOfType(layer_->ncElements, kNcUnplatedDrill);
    ASSERT_NE(drill, nullptr);
    EXPECT_EQ(drill->tool, 0) << "no tool of the perforation size: tool 0";
}

TEST_F(NcTabCutTest, AngledTabLeavesAndReentersAlongLegsOffTheBoardSide)
{
    NcElement* e = tabbedLine(tab(kMillTabAngled, 0, 45), 500000);
    ASSERT_TRUE(Nc_RegenerateLayerElement(w_, layer_, e));
    EXPECT_EQ(kinds(e->compPoints), "P . X P . T X");
    EXPECT_EQ(positions(e->compPoints),
              "(0,0)(350000,0)(385355,-35355)(614645,-35355)(650000,0)(500000,0)(1000000,0)");
}

// Perforated and angled at once, the legs leaning back to the board side (-45 degrees): the row
// moves out by the legs' lean, trunc(sin 45 x 50,000) = 35,355, to 125,355; the list is the same
// after a second regeneration.
TEST_F(NcTabCutTest, PerforatedAngledTabLeansItsLegsAndItsRowToTheBoardSide)
{
    Nc_AddTool(table_, 5, 20000)->type = 3;
    NcElement* e = tabbedLine(tab(kMillTabPerforatedAngled, 3, -45), 500000);
    const char* golden = "(0,0)(350000,0)(385355,35355)(614645,35355)(650000,0)(500000,0)"
                         "(470000,125355)(500000,125355)(530000,125355)(1000000,0)";
    for (int pass = 0; pass < 2; ++pass) {
        ASSERT_TRUE(Nc_RegenerateLayerElement(w_, layer_, e));
        EXPECT_EQ(kinds(e->compPoints), "P . X P . T c c c X") << pass;
        EXPECT_EQ(positions(e->compPoints), golden) << pass;
        NcElement* drill = Nc_NextElementOfType(layer_->ncElements, kNcUnplatedDrill);
        ASSERT_NE(drill, nullptr);
        EXPECT_EQ(kinds(drill->points), "b b b") << pass;
    }
}

// On an arc (radius 1,000,000, counter-clockwise, board side left) legs leaning back at -45
// degrees take a half gap of 155,683 along the arc instead of 150,000, so that their ends lie
// as far apart as on a straight path (229,289); each leg leaves along the arc's tangent at its
// end of the gap.
TEST_F(NcTabCutTest, AngledTabLeaningBackOnAnArcTakesTheArcsOwnHalfGap)
{
    NcElement* e = millPath({});
    Nc_AddArcPoint(e, 1000000, 0, 0, 0, 0);
    Nc_AddPoint(e, kNcTab, 707107, 707107)->tab = tab(kMillTabAngled, 0, -45)->number;
    Nc_AddPoint(e, kNcPoint, 0, 1000000);
    e->values.compIndex = 1;
    const char* golden = "(1000000,0)(808196,588915)(758800,596668)(596668,758800)(588915,808196)(707107,707107)"
                         "(0,1000000)";
    for (int pass = 0; pass < 2; ++pass) {
        ASSERT_TRUE(Nc_RegenerateLayerElement(w_, layer_, e));
        EXPECT_EQ(kinds(e->compPoints), "Q . X P A T X") << pass;
        EXPECT_EQ(positions(e->compPoints), golden) << pass;
    }
    const NcPoint* reentry = pointAt(e->compPoints, 4);
    EXPECT_EQ(reentry->cx, 0);
    EXPECT_EQ(reentry->cy, 0);
    EXPECT_EQ(reentry->clockwise, 0);
}

// On an arc of radius 100,000 the same legs cannot end the gap apart: the tab stays uncut.
TEST_F(NcTabCutTest, AngledTabLeaningBackOnTooTightAnArcStaysUncut)
{
    NcElement* e = millPath({});
    Nc_AddArcPoint(e, 100000, 0, 0, 0, 0);
    Nc_AddPoint(e, kNcTab, 70711, 70711)->tab = tab(kMillTabAngled, 0, -45)->number;
    Nc_AddPoint(e, kNcPoint, -100000, 0);
    e->values.compIndex = 1;
    ASSERT_TRUE(Nc_RegenerateLayerElement(w_, layer_, e));
    EXPECT_EQ(kinds(e->compPoints), "Q T X");
}

TEST_F(NcTabCutTest, TabsSurviveRegenerationOfACompensatedPath)
{
    // Compensated to the left by 100,000: the tab is found across the path and cut there.
    table_->useComp = 0;
    NcElement* e = tabbedLine(tab(kMillTabBreak), 500000);
    e->values.compSide = 1;
    ASSERT_TRUE(Nc_RegenerateLayerElement(w_, layer_, e));
    EXPECT_EQ(kinds(e->compPoints), "P X P T X");
    EXPECT_EQ(positions(e->compPoints), "(0,100000)(350000,100000)(650000,100000)(500000,100000)(1000000,100000)");
    // The output carries the nominal tab after the first extract.
    EXPECT_NE(kinds(e->outPoints).find('T'), std::string::npos);
}

TEST_F(NcTabCutTest, UsesOfADefinitionAreFoundInNominalLists)
{
    MillTab* used = tab(kMillTabBreak);
    MillTab* unused = tab(kMillTabBreak);
    NcElement* e = tabbedLine(used, 500000);
    EXPECT_TRUE(NcEd_PathUsesTab(e, used));
    EXPECT_FALSE(NcEd_PathUsesTab(e, unused));
    EXPECT_TRUE(NcEd_LayerUsesTab(layer_, used));
    EXPECT_TRUE(NcEd_DesignUsesTab(w_, used));
    EXPECT_FALSE(NcEd_DesignUsesTab(w_, unused));
}

TEST_F(NcTabCutTest, PerforationToolIsTheFirstThatDrillsElseAMillTool)
{
    MillTab* t = tab(kMillTabPerforated, 2);
    EXPECT_EQ(NcEd_FindTabTool(table_, t), nullptr);
    Nc_AddTool(table_, 6, 20000)->type = 2;
    EXPECT_EQ(NcEd_FindTabTool(table_, t)->number, 6);
    Nc_AddTool(table_, 7, 20000)->type = 1;
    EXPECT_EQ(NcEd_FindTabTool(table_, t)->number, 7);
    Nc_AddTool(table_, 8, 20000)->type = 3;
    EXPECT_EQ(NcEd_FindTabTool(table_, t)->number, 7) << "the first tool that drills, an either tool included";
    EXPECT_EQ(NcEd_FindTabTool(table_, tab(kMillTabBreak)), nullptr) << "a break has no holes";
}

TEST_F(NcTabCutTest, InsertTabAtFindsTheNearestPointOfThePath)
{
    MillTab* t = tab(kMillTabBreak);
    NcElement* e = millPath({{0, 0}, {1000000, 0}, {1000000, 1000000}});
    NcPoint* p = NcEd_InsertTabAt(w_, e->points, 300000, 40000, t->number);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->kind, kNcTab);
    EXPECT_EQ(p->x, 300000);
    EXPECT_EQ(p->y, 0);
    EXPECT_EQ(kinds(e->points), ". T . .");
    // Near a vertex (within half the tab size) the tab sits on it.
    NcPoint* q = NcEd_InsertTabAt(w_, e->points, 990000, 30000, t->number);
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(q->x, 1000000);
    EXPECT_EQ(q->y, 0);
    EXPECT_EQ(kinds(e->points), ". T . T .");
}

} // namespace
