// Regeneration of NC elements: compensation offsets, the compensated and output lists of mill
// paths, the joining of closed paths, pilot holes, and the plain copy without compensation.
#include <gtest/gtest.h>

#include <array>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/app_workspace.h"
#include "core/ws_blocks.h"
#include "journal/undo_journal.h"
#include "model/layer.h"
#include "model/list.h"
#include "model/machine_format.h"
#include "ncdata/nc_data.h"
#include "ncdata/nc_design_fixture.h"
#include "ncdata/nc_points.h"
#include "ncdata/nc_regen.h"
#include "ncdata/nc_regen_fixture.h"
#include "ncdata/nc_tool_table.h"

namespace {

using NcRegenTest = NcRegenFixture;

struct OffsetRow {
    int useComp;
    int32_t index;
    int32_t toolId;
    int32_t side;
    int32_t expected;
};

TEST_F(NcRegenTest, CompensationOffsetComesFromTheTableOrTheToolSize)
{
    // Tool 3 of 200,000 (id 7); compensation value 90,001 at 5, 50,000 at 7.
    const OffsetRow rows[] = {
        {0, 5, 7, 1, 100000},  // the table's values unused: half the tool, index or not
        {0, 0, 7, 2, -100000}, // right compensation is negative
        {1, 5, 7, 1, 45000},   // the index's value, halved toward zero
        {1, 0, 7, 1, 25000},   // no index: the value at the tool's id
        {1, 0, 0, 1, 100000},  // no index, no id: half the tool
        {1, 100, 7, 1, 25000}, // an index beyond 99 is no index
        {1, 5, 7, 0, 0},       // no side, no offset
    };
    for (const OffsetRow& r : rows) {
        table_->useComp = r.useComp;
        table_->comp[5] = 90001;
        table_->comp[7] = 50000;
        Nc_FindTool(table_, 3)->id = r.toolId;
        NcElement* e = millPath({{0, 0}, {1000000, 0}});
        e->values.compIndex = r.index;
        e->values.compSide = r.side;
        EXPECT_EQ(NcEd_GetLayerCompOffset(w_, layer_, e), r.expected)
            << "use " << r.useComp << " index " << r.index << " id " << r.toolId << " side " << r.side;
    }
    NcElement* missing = Nc_AppendElement(layer_, Nc_NewElement(kNcMillPath, 9, 0));
    missing->values.compSide = 1;
    table_->useComp = 0;
    EXPECT_EQ(NcEd_GetLayerCompOffset(w_, layer_, missing), 0) << "a missing tool has no radius";
}

TEST_F(NcRegenTest, EmptyNominalListGivesEmptyListsAndFalse)
{
    NcElement* e = Nc_AppendElement(layer_, Nc_NewElement(kNcMillPath, 3, 0));
    e->values.compSide = 1;
    e->regenerate = 1;
    EXPECT_FALSE(Nc_RegenerateLayerElement(w_, layer_, e));
    EXPECT_EQ(kinds(e->compPoints), "");
    EXPECT_EQ(kinds(e->outPoints), "");
    EXPECT_EQ(e->regenerate, 0) << "the stale flag is cleared whatever the result";
}

TEST_F(NcRegenTest, NullArgumentsAreRefused)
{
    NcElement* e = millPath({{0, 0}, {100, 0}});
    EXPECT_FALSE(NcEd_RegenerateElement(nullptr, table_, layer_->ncElements, e));
    EXPECT_FALSE(NcEd_RegenerateElement(w_, table_, nullptr, e));
    EXPECT_FALSE(NcEd_RegenerateElement(w_, table_, layer_->ncElements, nullptr));
}

TEST_F(NcRegenTest, WithoutCompensationTheNominalListIsCopiedWithPlungeAndExtract)
{
    // A path whose tool is missing and which names no index: offset 0, copied.
    NcElement* e = Nc_AppendElement(layer_, Nc_NewElement(kNcMillPath, 42, 0));
    e->values.compSide = 1;
    Nc_AddPoint(e, kNcPoint, 0, 0);
    Nc_AddPoint(e, kNcPoint, 1000000, 0);
    Nc_AddArcPoint(e, 1000000, 500000, 1000000, 750000, 0);
    Nc_AddArcPoint(e, 1000000, 1000000, 1000000, 1250000, 0); // the path ends on an ARC point
    ASSERT_TRUE(Nc_RegenerateLayerElement(w_, layer_, e));
    EXPECT_EQ(kinds(e->compPoints), "P . A X");
    EXPECT_EQ(lastPos(e->compPoints), (GeomPoint{1000000, 1000000}));
    EXPECT_EQ(kinds(e->outPoints), "P . A X") << "the tool-centre path goes out";
}

TEST_F(NcRegenTest, TwoTabsInARowOnAnArcSplitIt)
{
    NcElement* e = Nc_AppendElement(layer_, Nc_NewElement(kNcMillPath, 42, 0));
    Nc_AddPoint(e, kNcPoint, 0, 0);
    Nc_AddArcPoint(e, 0, 1000000, 0, 500000, 1);
    Nc_AddPoint(e, kNcTab, 500000, 500000)->tab = 1;
    Nc_AddPoint(e, kNcTab, 0, 1000000)->tab = 1;
    Nc_AddPoint(e, kNcPoint, 0, 1000000);
    ASSERT_TRUE(Nc_RegenerateLayerElement(w_, layer_, e));
    // The tab definition does not exist: the tabs stay uncut.
    EXPECT_EQ(kinds(e->compPoints), "P A T A T X");
    const NcPoint* split = pointAt(e->compPoints, 3);
    EXPECT_EQ(split->x, 0);
    EXPECT_EQ(split->y, 1000000);
    EXPECT_EQ(split->cx, 0);
    EXPECT_EQ(split->cy, 500000);
    EXPECT_EQ(split->clockwise, 1);
}

TEST_F(NcRegenTest, LeftAndRightCompensationLieOnOppositeSidesAndTheOutputRunsAlongTheNominal)
{
    for (int side : {1, 2}) {
        NcElement* e = millPath({{0, 0}, {2000000, 0}, {2000000, 1000000}});
        e->values.compSide = side;
        ASSERT_TRUE(Nc_RegenerateLayerElement(w_, layer_, e)) << side;
        const NcPoint* first = static_cast<NcPoint*>(e->compPoints->head);
        EXPECT_EQ(first->kind, kNcPlunge);
        EXPECT_EQ(first->x, 0);
        EXPECT_EQ(first->y, side == 1 ? 100000 : -100000) << "left of travel is +y here";
        // The output is the edge the tool cuts: back on the nominal path.
        const NcPoint* out = static_cast<NcPoint*>(e->outPoints->head);
        ASSERT_NE(out, nullptr);
        EXPECT_NEAR(out->x, 0, 1270);
        EXPECT_NEAR(out->y, 0, 1270);
        EXPECT_NEAR(lastPos(e->outPoints).x, 2000000, 1270);
        EXPECT_NEAR(lastPos(e->outPoints).y, 1000000, 1270);
    }
}

TEST_F(NcRegenTest, ClosedSquareOutsideIsJoinedAtTheOffsetCorner)
{
    // Clockwise (y up), so the left of travel is outside.
    NcElement* e = millPath({{0, 0}, {0, 1000000}, {1000000, 1000000}, {1000000, 0}, {0, 0}});
    e->values.compSide = 1;
    ASSERT_TRUE(Nc_RegenerateLayerElement(w_, layer_, e));
    EXPECT_EQ(firstPos(e->compPoints), (GeomPoint{-100000, -100000}));
    EXPECT_EQ(lastPos(e->compPoints), (GeomPoint{-100000, -100000}));
    EXPECT_EQ(kinds(e->compPoints), "P A . A . A . X") << "convex corners are arcs about the old corner";
}

TEST_F(NcRegenTest, ClosedSquareInsideMeetsAtTheInnerCorner)
{
    NcElement* e = millPath({{0, 0}, {0, 1000000}, {1000000, 1000000}, {1000000, 0}, {0, 0}});
    e->values.compSide = 2;
    ASSERT_TRUE(Nc_RegenerateLayerElement(w_, layer_, e));
    EXPECT_EQ(firstPos(e->compPoints), (GeomPoint{100000, 100000}));
    EXPECT_EQ(lastPos(e->compPoints), (GeomPoint{100000, 100000}));
    EXPECT_EQ(kinds(e->compPoints), "P . . . X");
}

TEST_F(NcRegenTest, PilotHolesLinkToEveryPlunge)
{
    Nc_AddTool(table_, 4, 50000);
    NcElement* e = millPath({{0, 0}, {1000000, 0}});
    e->values.pilot = 1;
    e->values.pilotTool = 4;
    ASSERT_TRUE(Nc_RegenerateLayerElement(w_, layer_, e));
    NcElement* drill = Nc_NextElementOfType(layer_->ncElements, kNcUnplatedDrill);
    ASSERT_NE(drill, nullptr);
    EXPECT_EQ(drill->tool, 4);
    ASSERT_EQ(kinds(drill->points), "p");
    const NcPoint* link = static_cast<NcPoint*>(drill->points->head);
    EXPECT_EQ(link->link, e->compPoints->head) << "the hole follows the plunge";
    // Regenerating again replaces the hole, never adds a second.
    ASSERT_TRUE(Nc_RegenerateLayerElement(w_, layer_, e));
    EXPECT_EQ(kinds(drill->points), "p");
}

TEST_F(NcRegenTest, OutputListIsRoundedToTheMillResolution)
{
    w_->settings->machineUnit[kMachineMill] = 1; // millimetres, 3 decimals: 500 units
    w_->settings->machineDecDigits[kMachineMill] = 3;
    NcElement* e = millPath({{249, 751}, {1000251, 751}});
    table_->first->size = 0; // no compensation radius: the output is the tool-centre path
    e->values.compSide = 1;
    ASSERT_TRUE(Nc_RegenerateLayerElement(w_, layer_, e));
    EXPECT_EQ(firstPos(e->outPoints), (GeomPoint{0, 1000}));
    EXPECT_EQ(lastPos(e->outPoints), (GeomPoint{1000500, 1000}));
    EXPECT_EQ(firstPos(e->compPoints), (GeomPoint{249, 751})) << "the compensated list stays exact";
}

// Rounded to the mill's resolution, the ends of a nearly straight arc can move so that the circle
// through them and the arc's middle has its centre past the coordinate range: the arc keeps its
// own centre (rounded), in either direction, instead of a conversion past the range.
TEST_F(NcRegenTest, ANearlyStraightArcWhoseRoundedEndsPutItsCentreOutOfRangeKeepsItsCentre)
{
    w_->settings->machineUnit[kMachineMill] = 1; // millimetres, 3 decimals: 500 units
    w_->settings->machineDecDigits[kMachineMill] = 3;
    table_->first->size = 0; // the output is the tool-centre path
    for (int clockwise : {0, 1}) {
        // The arc bows 62.5 units off its chord, towards the 500-unit line its ends round to.
        const int32_t y = clockwise ? 437 : 562, far = clockwise ? -2000000000 : 2000000000;
        NcElement* e = Nc_AppendElement(layer_, Nc_NewElement(kNcMillPath, 3, 0));
        Nc_AddPoint(e, kNcPoint, -500000, y);
        Nc_AddArcPoint(e, 0, y, 500000, y + far, clockwise); // to the point after it
        Nc_AddPoint(e, kNcPoint, 1000000, y);
        e->values.compSide = 1;
        ASSERT_TRUE(Nc_RegenerateLayerElement(w_, layer_, e)) << clockwise;
        bool arc = false;
        for (const NcPoint* p = static_cast<const NcPoint*>(e->outPoints->head); p; p = p->next)
            if (p->kind == kNcArc) {
                arc = true;
                EXPECT_EQ(p->cx, 500000) << clockwise;
                EXPECT_LE(std::abs(int64_t(p->cy) - (y + far)), 500) << clockwise << " centre " << p->cy;
            }
        EXPECT_TRUE(arc) << clockwise;
    }
}

TEST_F(NcRegenTest, AllLayersRegenerateEveryElementAndReportFailures)
{
    NcElement* good = millPath({{0, 0}, {1000000, 0}});
    NcElement* empty = Nc_AppendElement(layer_, Nc_NewElement(kNcMillPath, 3, 0));
    NcElement* later = millPath({{0, 0}, {0, 1000000}});
    good->regenerate = empty->regenerate = later->regenerate = 1;
    EXPECT_FALSE(NcEd_RegenerateAllLayers(w_)) << "the empty path fails";
    EXPECT_EQ(later->regenerate, 0) << "elements after a failure are still regenerated";
    EXPECT_EQ(kinds(later->compPoints), "P X");
}

TEST_F(NcRegenTest, StaleElementsAloneAreRegenerated)
{
    NcElement* stale = millPath({{0, 0}, {1000000, 0}});
    NcElement* fresh = millPath({{0, 0}, {0, 1000000}});
    stale->regenerate = 1;
    fresh->regenerate = 0;
    EXPECT_TRUE(NcEd_RegenerateStale(w_));
    EXPECT_EQ(kinds(stale->compPoints), "P X");
    EXPECT_EQ(fresh->compPoints, nullptr);
}

TEST_F(NcRegenTest, SlotsAndCirclesWithAMissingToolUseAHundredMils)
{
    NcElement* slot = Nc_AppendElement(layer_, Nc_NewElement(kNcDrillSlot, 42, 0));
    slot->values.body[0] = 0, slot->values.body[2] = 179155;
    ASSERT_TRUE(Nc_RegenerateLayerElement(w_, layer_, slot));
    EXPECT_EQ(kinds(slot->points), ". . .") << "one 100-mil spacing long: start, middle, end";
}

// An offset path's arcs are tidied for r = 100,000 (a lead-in line first, so each arc is an ARC
// point): two arcs across a gap of one short line meet at its middle, each refitted through its
// old middle; a short line leaving or entering an arc along its tangent is taken into the arc, the
// line beyond it carried onto the arc's circle. Only what an offset leaves over goes: a line that
// would move the path by more than half a micrometre when taken in is a part of the outline and
// stays (a 50,000 line along a 500,000 arc bends 2,500 away from it).
TEST_F(NcRegenTest, OffsetArcsAreTidiedAcrossGapsAndAlongTangentLines)
{
    struct Case {
        const char* name;
        std::vector<std::array<int32_t, 5>> points; // kind 0 point, 2 arc; x, y, cx, cy (ccw)
        const char* kinds;
        std::vector<std::array<int32_t, 4>> want; // x, y, cx, cy
    };
    const Case cases[] = {
        {"gap",
         {{0, -300000, -500000, 0, 0}, {2, 0, -500000, 0, 0}, {0, 500000, 0, 0, 0}, {2, 500000, 20000, 0, 20000},
          {0, 0, 520000, 0, 0}},
         "P A A X",
         {{-300000, -500000, 0, 0}, {0, -500000, -68, 165}, {500000, 10000, -68, 19835}, {0, 520000, 0, 0}}},
        {"tangent line between arcs, too long to be a gap",
         {{0, -300000, -500000, 0, 0}, {2, 0, -500000, 0, 0}, {0, 500000, 0, 0, 0}, {2, 500000, 80000, 0, 80000},
          {0, 0, 580000, 0, 0}},
         "P A . A X",
         {{-300000, -500000, 0, 0}, {0, -500000, 0, 0}, {500000, 0, 0, 0}, {500000, 80000, 0, 80000}, {0, 580000, 0, 0}}},
        {"tangent line after",
         {{0, -300000, -500000, 0, 0}, {2, 0, -500000, 0, 0}, {0, 500000, 0, 0, 0}, {0, 500000, 10000, 0, 0},
          {0, 1000000, 300000, 0, 0}},
         "P A . X",
         {{-300000, -500000, 0, 0}, {0, -500000, 0, 0}, {499901, 9943, 0, 0}, {1000000, 300000, 0, 0}}},
        {"tangent line after, a part of the outline",
         {{0, -300000, -500000, 0, 0}, {2, 0, -500000, 0, 0}, {0, 500000, 0, 0, 0}, {0, 500000, 50000, 0, 0},
          {0, 1000000, 300000, 0, 0}},
         "P A . . X",
         {{-300000, -500000, 0, 0}, {0, -500000, 0, 0}, {500000, 0, 0, 0}, {500000, 50000, 0, 0}, {1000000, 300000, 0, 0}}},
        {"tangent line before",
         {{0, -500000, -750000, 0, 0}, {0, -10000, -500000, 0, 0}, {2, 0, -500000, 0, 0}, {0, 500000, 0, 0, 0}},
         "P A X",
         {{-500000, -750000, 0, 0}, {-9811, -499904, 0, 0}, {500000, 0, 0, 0}}},
        {"tangent line before, a part of the outline",
         {{0, -500000, -750000, 0, 0}, {0, -50000, -500000, 0, 0}, {2, 0, -500000, 0, 0}, {0, 500000, 0, 0, 0}},
         "P . A X",
         {{-500000, -750000, 0, 0}, {-50000, -500000, 0, 0}, {0, -500000, 0, 0}, {500000, 0, 0, 0}}},
        // Closed paths: after and before wrap round the seam, and the plunge moves with the line.
        {"tangent line after, starting at the seam: the line's end plunges",
         {{0, 500000, 0, 0, 0}, {0, 500000, 10000, 0, 0}, {0, 1000000, 300000, 0, 0}, {0, 1000000, -800000, 0, 0},
          {0, -300000, -800000, 0, 0}, {0, -300000, -500000, 0, 0}, {2, 0, -500000, 0, 0}, {0, 500000, 0, 0, 0}},
         "P . . . . A X",
         {{499901, 9943, 0, 0}, {1000000, 300000, 0, 0}, {1000000, -800000, 0, 0}, {-300000, -800000, 0, 0},
          {-300000, -500000, 0, 0}, {0, -500000, 0, 0}, {499901, 9943, 0, 0}}},
        {"tangent line after, ending at the seam: the plunge moves onto the circle",
         {{0, 500000, 10000, 0, 0}, {0, 1000000, 300000, 0, 0}, {0, 1000000, -800000, 0, 0}, {0, -300000, -800000, 0, 0},
          {0, -300000, -500000, 0, 0}, {2, 0, -500000, 0, 0}, {0, 500000, 0, 0, 0}, {0, 500000, 10000, 0, 0}},
         "P . . . . A X",
         {{499901, 9943, 0, 0}, {1000000, 300000, 0, 0}, {1000000, -800000, 0, 0}, {-300000, -800000, 0, 0},
          {-300000, -500000, 0, 0}, {0, -500000, 0, 0}, {499901, 9943, 0, 0}}},
        {"tangent line before, starting at the seam: the arc plunges",
         {{0, -10000, -500000, 0, 0}, {2, 0, -500000, 0, 0}, {0, 500000, 0, 0, 0}, {0, 600000, -1000000, 0, 0},
          {0, -500000, -750000, 0, 0}, {0, -10000, -500000, 0, 0}},
         "Q . . . X",
         {{-9811, -499904, 0, 0}, {500000, 0, 0, 0}, {600000, -1000000, 0, 0}, {-500000, -750000, 0, 0},
          {-9811, -499904, 0, 0}}},
        {"tangent line before, ending at the seam where the arc plunges",
         {{2, 0, -500000, 0, 0}, {0, 500000, 0, 0, 0}, {0, 600000, -1000000, 0, 0}, {0, -500000, -750000, 0, 0},
          {0, -10000, -500000, 0, 0}, {0, 0, -500000, 0, 0}},
         "Q . . . X",
         {{-9811, -499904, 0, 0}, {500000, 0, 0, 0}, {600000, -1000000, 0, 0}, {-500000, -750000, 0, 0},
          {-9811, -499904, 0, 0}}},
        {"tangent lines after across the seam and before in the middle: the arc keeps its kind",
         {{0, 500000, 0, 0, 0}, {0, 500000, 10000, 0, 0}, {0, 1000000, 300000, 0, 0}, {0, 1000000, -800000, 0, 0},
          {0, -500000, -800000, 0, 0}, {0, -500000, -750000, 0, 0}, {0, -10000, -500000, 0, 0}, {2, 0, -500000, 0, 0},
          {0, 500000, 0, 0, 0}},
         "P . . . . A X",
         {{499901, 9943, 0, 0}, {1000000, 300000, 0, 0}, {1000000, -800000, 0, 0}, {-500000, -800000, 0, 0},
          {-500000, -750000, 0, 0}, {-9811, -499904, 0, 0}, {499901, 9943, 0, 0}}},
        {"an open path whose ends lie apart keeps its stub at the start",
         {{0, 500000, 0, 0, 0}, {0, 500000, 10000, 0, 0}, {0, 1000000, 300000, 0, 0}, {0, 1000000, -800000, 0, 0},
          {0, -300000, -800000, 0, 0}, {0, -300000, -500000, 0, 0}, {2, 0, -500000, 0, 0}, {0, 499000, 0, 0, 0}},
         "P . . . . . A X",
         {{500000, 0, 0, 0}, {500000, 10000, 0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NcElement* e = millPath({});
        for (const auto& q : c.points) {
            if (q[0] == 2)
                Nc_AddArcPoint(e, q[1], q[2], q[3], q[4], 0);
            else
                Nc_AddPoint(e, kNcPoint, q[1], q[2]);
        }
        PEGeom line = Nc_PointsToPELine(static_cast<NcPoint*>(e->points->head), static_cast<NcPoint*>(e->points->tail));
        ASSERT_NE(line, nullptr);
        SList* points = Node_NewList();
        ASSERT_TRUE(NcEd_PEGeomToPoints(w_, points, line, 100000));
        EXPECT_EQ(kinds(points), c.kinds);
        int i = 0;
        for (const NcPoint* p = static_cast<NcPoint*>(points->head); p && i < int(c.want.size()); p = p->next, ++i) {
            EXPECT_EQ(p->x, c.want[i][0]) << i;
            EXPECT_EQ(p->y, c.want[i][1]) << i;
            if (Nc_IsArcPoint(p)) {
                EXPECT_EQ(p->cx, c.want[i][2]) << i;
                EXPECT_EQ(p->cy, c.want[i][3]) << i;
                EXPECT_EQ(p->clockwise, 0) << i;
            }
        }
        KyvexPE_DeleteGeom(line);
        Nc_DeleteAllPoints(w_, nullptr, points);
        Node_FreeListHeader(points);
    }
}

TEST_F(NcRegenTest, EngineLinesBecomePointsWithTinyFirstSegmentsDropped)
{
    // A line 100 long, shorter than r / 20, then a quarter arc counter-clockwise: the arc's start
    // moves onto the line's and opens the path, refitted through its old middle, still
    // counter-clockwise.
    PEGeom line = KyvexPE_NewPELine();
    KyvexPE_AddVtx(line, 0, 0);
    KyvexPE_AddVtx(line, 100, 0);
    KyvexPE_AddArcToLine(line, 100, 500000, 500000, 100, 0, 500100, 500000, 0);
    SList* points = Node_NewList();
    ASSERT_TRUE(NcEd_PEGeomToPoints(w_, points, line, 100000));
    EXPECT_EQ(kinds(points), "Q X");
    const NcPoint* first = static_cast<NcPoint*>(points->head);
    EXPECT_EQ(first->x, 0);
    EXPECT_EQ(first->clockwise, 0);
    EXPECT_NEAR(first->cy, 500000, 200) << "the circle through the new start, the old middle and the end";
    EXPECT_EQ(lastPos(points), (GeomPoint{500100, 500000}));
    // A list of two geometries is refused.
    PEGeom two = KyvexPE_NewPEList();
    KyvexPE_AddGeom(two, KyvexPE_Copy(line));
    KyvexPE_AddGeom(two, KyvexPE_Copy(line));
    EXPECT_FALSE(NcEd_PEGeomToPoints(w_, points, two, 100000));
    EXPECT_EQ(kinds(points), "Q X");
    KyvexPE_DeleteGeom(two);
    KyvexPE_DeleteGeom(line);
    Nc_DeleteAllPoints(w_, nullptr, points);
    Node_FreeListHeader(points);
}

// Regeneration frees the derived points of the last build at once, outside the journal: the user's
// undo steps must survive it (it used to empty the journal on every rebuild of a path that had a
// compensated list). The undo itself builds the derived lists again: the compensated list no
// longer carries the tab that was taken back.
TEST_F(NcRegenTest, RebuildingDerivedListsKeepsTheUndoJournal)
{
    Undo_ResetJournals(w_);
    Undo_SetTag(w_, 1);
    Undo_StoreEnabledSetting(w_, 1);
    NcElement* path = millPath({{0, 0}, {1000000, 0}, {1000000, 1000000}});
    path->values.compSide = 1;
    ASSERT_TRUE(Nc_RegenerateLayerElement(w_, layer_, path));
    const std::string before = kinds(path->compPoints);
    Undo_EndStep(w_);
    NcPoint* added = Nc_InsertPointAfter(w_, path->points, static_cast<NcPoint*>(path->points->head), kNcTab, 500000, 0);
    ASSERT_NE(added, nullptr);
    Nc_RegenerateLayerElement(w_, layer_, path); // the compensated list is built again
    ASSERT_NE(kinds(path->compPoints), before);
    ASSERT_EQ(Undo_CanUndo(w_), 1);
    Undo_UndoStep(w_);
    EXPECT_EQ(kinds(path->points), ". . .") << "the tab's insertion was undone";
    EXPECT_EQ(kinds(path->compPoints), before) << "and the compensated list follows";
    Undo_ResetJournals(w_);
}

// Undoing a change of a path's compensation (or tool, or type) takes back the derived lists too:
// the compensated path lies on the side it had, not on the side that was undone. Deleting the
// path and undoing that gives it back with the lists it had (kept while it was out).
TEST_F(NcRegenTest, UndoingAnElementChangeRebuildsItsDerivedLists)
{
    Undo_ResetJournals(w_);
    Undo_SetTag(w_, 1);
    Undo_StoreEnabledSetting(w_, 1);
    NcElement* path = millPath({{0, 0}, {2000000, 0}, {2000000, 1000000}});
    path->values.compSide = 1;
    ASSERT_TRUE(Nc_RegenerateLayerElement(w_, layer_, path));
    const GeomPoint left = firstPos(path->compPoints);
    ASSERT_EQ(left, (GeomPoint {0, 100000}));
    Undo_EndStep(w_);
    NcUndo_RecordNcElement(w_, path);
    path->values.compSide = 2;
    ASSERT_TRUE(Nc_RegenerateLayerElement(w_, layer_, path));
    ASSERT_EQ(firstPos(path->compPoints), (GeomPoint {0, -100000}));
    Undo_UndoStep(w_);
    EXPECT_EQ(path->values.compSide, 1);
    EXPECT_EQ(firstPos(path->compPoints), left) << "the compensated path follows the undone side";
    EXPECT_EQ(path->regenerate, 0);
    Undo_RedoStep(w_);
    EXPECT_EQ(firstPos(path->compPoints), (GeomPoint {0, -100000})) << "and the redone one";

    Undo_EndStep(w_);
    NcElement* gone = path;
    Nc_DeleteElement(w_, layer_, layer_->ncElements, &gone);
    Undo_UndoStep(w_);
    ASSERT_EQ(Nc_FirstElement(layer_->ncElements), path);
    EXPECT_EQ(firstPos(path->compPoints), (GeomPoint {0, -100000}));
    Undo_ResetJournals(w_);
}

} // namespace

namespace {

struct SeamPt {
    int kind; // 0 point, 2 arc (centre cx, cy; cw)
    int32_t x, y, cx, cy, cw;
};

// Direction of travel of the segment starting at p, at its start (its end when atEnd).
std::array<double, 2> travel(const NcPoint* p, bool atEnd)
{
    const NcPoint* n = p->next;
    if (Nc_IsArcPoint(p)) {
        const NcPoint* at = atEnd ? n : p;
        const double rx = double(at->x) - p->cx, ry = double(at->y) - p->cy, l = std::hypot(rx, ry);
        return p->clockwise ? std::array<double, 2> {ry / l, -rx / l} : std::array<double, 2> {-ry / l, rx / l};
    }
    const double dx = double(n->x) - p->x, dy = double(n->y) - p->y, l = std::hypot(dx, dy);
    return {dx / l, dy / l};
}

} // namespace

// A closed path whose seam lies on a curve runs through its seam without a corner: the plunge
// stays on the seam's ray, the tail on the head, and the cut leaves the seam the way it arrived;
// the output (the cut edge) starts and ends at the nominal seam.
TEST_F(NcRegenTest, AClosedPathsSeamOnACurveKeepsItsTangentAndItsPlunge)
{
    const int32_t R = 1000000;
    struct Case {
        const char* name;
        std::vector<SeamPt> points;
    };
    const Case cases[] = {
        {"round path, counter-clockwise",
         {{2, R, 0, 0, 0, 0}, {2, 0, R, 0, 0, 0}, {2, -R, 0, 0, 0, 0}, {2, 0, -R, 0, 0, 0}, {0, R, 0, 0, 0, 0}}},
        {"round path, clockwise",
         {{2, R, 0, 0, 0, 1}, {2, 0, -R, 0, 0, 1}, {2, -R, 0, 0, 0, 1}, {2, 0, R, 0, 0, 1}, {0, R, 0, 0, 0, 0}}},
        {"rounded corner starting at the seam",
         {{2, 0, -R, 0, 0, 0}, {0, R, 0, 0, 0, 0}, {0, R, 2 * R, 0, 0, 0}, {0, -2 * R, 2 * R, 0, 0, 0},
          {0, -2 * R, -R, 0, 0, 0}, {0, 0, -R, 0, 0, 0}}},
        {"seam in the middle of a rounded corner",
         {{2, 707107, -707107, 0, 0, 0}, {0, R, 0, 0, 0, 0}, {0, R, 2 * R, 0, 0, 0}, {0, -2 * R, 2 * R, 0, 0, 0},
          {0, -2 * R, -R, 0, 0, 0}, {2, 0, -R, 0, 0, 0}, {0, 707107, -707107, 0, 0, 0}}},
    };
    for (const Case& c : cases) {
        for (int side : {1, 2}) {
            SCOPED_TRACE(std::string(c.name) + (side == 1 ? ", left" : ", right"));
            NcElement* e = millPath({});
            for (const SeamPt& q : c.points) {
                if (q.kind == 2)
                    Nc_AddArcPoint(e, q.x, q.y, q.cx, q.cy, q.cw);
                else
                    Nc_AddPoint(e, kNcPoint, q.x, q.y);
            }
            e->values.compSide = side;
            EXPECT_EQ(Nc_MillPathClosure(e, 100000), 1);
            ASSERT_TRUE(Nc_RegenerateLayerElement(w_, layer_, e));
            const auto* head = static_cast<const NcPoint*>(e->compPoints->head);
            const auto* tail = static_cast<const NcPoint*>(e->compPoints->tail);
            ASSERT_EQ(head->kind, kNcPlungeArc) << "the path plunges onto the curve";
            EXPECT_EQ(tail->kind, kNcExtract);
            EXPECT_EQ(firstPos(e->compPoints), lastPos(e->compPoints));
            const double seamAngle = std::atan2(double(c.points[0].y), double(c.points[0].x));
            EXPECT_NEAR(std::atan2(double(head->y), double(head->x)), seamAngle, 2e-6) << "the plunge on the seam's ray";
            const bool inside = (side == 1) == (c.points[0].cw == 0);
            EXPECT_NEAR(std::hypot(double(head->x), double(head->y)), inside ? R - 100000 : R + 100000, 2);
            const NcPoint* last = head;
            while (last->next != tail)
                last = last->next;
            const std::array<double, 2> in = travel(last, true), out = travel(head, false);
            EXPECT_NEAR(in[0] * out[1] - in[1] * out[0], 0, 1e-5) << "no corner at the seam";
            EXPECT_GT(in[0] * out[0] + in[1] * out[1], 0.99);
            for (GeomPoint end : {firstPos(e->outPoints), lastPos(e->outPoints)}) {
                EXPECT_NEAR(end.x, c.points[0].x, 1800) << "the cut edge at the nominal seam";
                EXPECT_NEAR(end.y, c.points[0].y, 1800);
            }
        }
    }
}
