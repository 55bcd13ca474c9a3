/*
 * Exercises the point lists of NC elements: whether a mill path closes, how an arc is put right
 * after its end moves, what deleting a point does to points linked to it, and which box an element
 * or point covers. The fixture supplies one NC layer whose tool table holds a single tool, and the
 * tests append their elements to that layer. The deletion tests also switch the undo journal on,
 * off or to a pause, because that state decides whether a deleted point is freed or kept. The
 * remaining tests cover neighbours, view lists and copying through a panel image.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ws_blocks.h"
#include "journal/undo_journal.h"
#include "model/geom_box.h"
#include "model/layer.h"
#include "model/list.h"
#include "ncdata/nc_data.h"
#include "ncdata/nc_design_fixture.h"
#include "ncdata/nc_element_ops.h"
#include "ncdata/nc_points.h"
#include "ncdata/nc_services.h"
#include "ncdata/nc_tool_table.h"

namespace {

// Gives each test layer 5 as an NC layer with tool 3 of size 200,000.
class NcPointsTest : public NcDesignTest {
protected:
    void SetUp() override
    {
        NcDesignTest::SetUp();
        layer_ = Layer_GetOrCreate(w_->layers, 5);
        Layer_SetType(layer_, kLayerTypeNc);
        table_ = Nc_NewToolTable(w_, 1);
        Nc_AddTool(table_, 3, 200000);
        // Elements carry just a tool number; the layer's table is what turns it into a size, so it
        // must be attached before extents are asked for.
        layer_->ncTable = table_;
    }
    // Appends a mill path of plain points to the layer. An empty list gives an element without
    // points, to which a test adds its own kinds.
    NcElement* path(const std::vector<GeomPoint>& points)
    {
        NcElement* e = Nc_AppendElement(layer_, Nc_NewElement(kNcMillPath, 3, 0));
        for (GeomPoint p : points)
            Nc_AddPoint(e, kNcPoint, p.x, p.y);
        return e;
    }
    Layer* layer_ = nullptr;
    NcToolTable* table_ = nullptr;
};

// A path and the closure code expected for it: 0 open, 1 the two ends meet, 2 the start lies on
// the last segment, 3 the end lies on the first segment.
struct ClosureCase {
    const char* what;
    std::vector<GeomPoint> points;
    bool firstIsArc;
    int expected;
};

TEST_F(NcPointsTest, MillPathClosure)
{
    // The tolerance is 10. Ends 5 apart count as closed if the lines through the first and last
    // segments meet, as for the path ending at (0, 5); between y = 0 and y = 5 they run parallel,
    // which gives 0. For code 2 the start (500, 0) lies between (0, 0) and (700, 0), and for code
    // 3 the end (300, 0) lies between (0, 0) and (1000, 0). Two points enclose nothing, so even a
    // pair at the same place is open.
    const ClosureCase cases[] = {
        {"square back to its start", {{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}, {0, 0}}, false, 1},
        {"ends near each other, lines meeting between", {{0, 0}, {1000, 0}, {1000, 1000}, {0, 5}}, false, 1},
        {"parallel ends near each other never meet", {{0, 0}, {1000, 0}, {1000, 5}, {0, 5}}, false, 0},
        {"open L", {{0, 0}, {1000, 0}, {1000, 1000}, {500, 2000}}, false, 0},
        {"start lies on the last segment", {{500, 0}, {1000, 0}, {1000, 1000}, {0, 1000}, {0, 0}, {700, 0}}, false, 2},
        {"end lies on the first segment", {{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}, {300, 0}}, false, 3},
        {"full circle then a line out of its start", {{1000, 0}, {1000, 0}, {2000, 0}}, true, 2},
        {"two points", {{0, 0}, {0, 0}}, false, 0},
    };
    for (const ClosureCase& c : cases) {
        NcElement* e = path(c.points);
        // With the centre at (0, 0) the arc from (1000, 0) back to (1000, 0) is a full circle. The
        // line leaving that point is then the last segment and holds the start, hence code 2.
        if (c.firstIsArc) {
            NcPoint* first = Nc_GetElementFirstPoint(e);
            first->kind = kNcArc;
            first->cx = 0, first->cy = 0;
        }
        EXPECT_EQ(Nc_MillPathClosure(e, 10), c.expected) << c.what;
    }
    EXPECT_EQ(Nc_MillPathClosure(nullptr, 10), 0);
}

struct ArcCase {
    const char* what;
    GeomPoint end;
    GeomPoint start, centre; // expected afterwards
    GeomPoint endAfter;
};

// The arc from (1000, 0) about (0, 0) to an end that is off the circle by 1, by 100 and beyond the
// diameter.
TEST_F(NcPointsTest, ArcFixedWhenItsEndPointMoves)
{
    // An end at (0, 1100) is scaled back to the radius of 1000. The end (-1000, 300) is about 2022
    // from the start, longer than the diameter of 2000, so both radii, 1000 and 1044.03, are
    // averaged to 1022.01: the start becomes (1022, 0), and the end, scaled by 0.9789, becomes
    // (-979, 294). The centre stays put in all three cases.
    const ArcCase cases[] = {
        {"off by 1: kept", {0, 1001}, {1000, 0}, {0, 0}, {0, 1001}},
        {"off by 100: the end goes back onto the circle", {0, 1100}, {1000, 0}, {0, 0}, {0, 1000}},
        {"beyond the diameter: both ends onto the mean radius", {-1000, 300}, {1022, 0}, {0, 0}, {-979, 294}},
    };
    for (const ArcCase& c : cases) {
        NcElement* e = Nc_AppendElement(layer_, Nc_NewElement(kNcMillPath, 3, 0));
        NcPoint* arc = Nc_AddArcPoint(e, 1000, 0, 0, 0, 0);
        Nc_AddPoint(e, kNcTab, 5, 5); // tabs are passed over
        NcPoint* end = Nc_AddPoint(e, kNcPoint, c.end.x, c.end.y);
        // The call is given the moved end and finds the arc by walking back over the tab.
        Nc_FixArcAfter(e->points, end);
        EXPECT_EQ(arc->x, c.start.x) << c.what;
        EXPECT_EQ(arc->y, c.start.y) << c.what;
        EXPECT_EQ(arc->cx, c.centre.x) << c.what;
        EXPECT_EQ(end->x, c.endAfter.x) << c.what;
        EXPECT_EQ(end->y, c.endAfter.y) << c.what;
    }
}

// A plunge point with its pilot hole: freed at once (no journal), the pilot hole goes from its
// drill path and the mill path is flagged; kept by the journal, only the plunge is unlinked.
TEST_F(NcPointsTest, DeletingAPlungeTakesItsPilotHoleUnlessTheJournalKeepsIt)
{
    for (bool journal : {false, true}) {
        NcElement* mill = path({});
        NcPoint* plunge = Nc_AddPoint(mill, kNcPlunge, 10, 20);
        Nc_AddPoint(mill, kNcExtract, 30, 20);
        NcElement* drill = Nc_AppendElement(layer_, Nc_NewElement(kNcPlatedDrill, 3, 0));
        // The pilot hole is linked to the plunge instead of having a position of its own, so its
        // place is read through Nc_GetPointPos.
        NcPoint* pilot = Nc_AppendLinkedPoint(w_, drill->points, kNcPairA, plunge);
        ASSERT_NE(pilot, nullptr);
        EXPECT_EQ(Nc_GetPointPos(pilot).x, 10) << "a pilot hole stands at its plunge point";
        if (journal) {
            Undo_ResetJournals(w_);
            Undo_SetTag(w_, 1);
            Undo_StoreEnabledSetting(w_, 1);
        }
        if (!journal)
            Undo_BeginNonUndoable(w_); // an unnamed group: nothing is kept
        // The point is passed by address so the call can clear the caller's pointer, which must
        // not go on naming a deleted record.
        EXPECT_EQ(Nc_DeletePoint(w_, layer_->ncElements, mill->points, &plunge), 1);
        if (!journal)
            Undo_PopTag(w_);
        EXPECT_EQ(plunge, nullptr);
        EXPECT_EQ(Nc_CountPoints(mill), 1);
        // With the journal on, the pilot hole stays, because the plunge record it links to still
        // exists and undo can put it back.
        EXPECT_EQ(Nc_CountPoints(drill), journal ? 1 : 0) << "journal " << journal;
        EXPECT_EQ(mill->regenerate, journal ? 0 : 1);
        NcPoint* missing = nullptr;
        // A null point is answered with 0 and changes nothing.
        EXPECT_EQ(Nc_DeletePoint(w_, layer_->ncElements, mill->points, &missing), 0);
        if (journal) {
            // Here the plunge is really freed, so a link still naming it would dangle; the pilot
            // hole itself stays in its path.
            Undo_ResetJournals(w_); // frees the kept plunge: the pilot hole's link is cleared
            EXPECT_EQ(static_cast<NcPoint*>(drill->points->head)->link, nullptr);
            Undo_StoreEnabledSetting(w_, 0);
        }
    }
}

// A point freed while the journal is paused may be named by older entries: the journal goes with
// it. A derived list's points are named by none: deleting them keeps the journal.
TEST_F(NcPointsTest, PointsFreedWhileTheJournalPausesKeepItOnlyForDerivedLists)
{
    for (bool derived : {false, true}) {
        Undo_ResetJournals(w_);
        Undo_SetTag(w_, 1);
        Undo_StoreEnabledSetting(w_, 1);
        NcElement* mill = path({});
        Undo_EndStep(w_);
        // This insertion, made with the journal on, is the step whose survival is checked at the
        // end.
        ASSERT_NE(Nc_InsertPointAfter(w_, mill->points, nullptr, kNcPlunge, 10, 20), nullptr);
        // Tag 0 pauses the journal, so the list and its point below are made and deleted
        // unrecorded.
        Undo_PushTag(w_, 0);
        SList* list = Node_NewList();
        NcPoint* gone = Nc_InsertPointAfter(w_, list, nullptr, kNcPoint, 1, 2);
        // Both calls empty the same kind of list; the difference is the promise that no journal
        // entry names a derived point, which lets the earlier step stay.
        if (derived)
            Nc_DeleteDerivedPoints(w_, layer_->ncElements, list);
        else
            Nc_DeletePoint(w_, layer_->ncElements, list, &gone);
        Undo_PopTag(w_);
        EXPECT_EQ(Undo_CanUndo(w_), derived ? 1 : 0) << "derived " << derived;
        // The points are gone by now, so the header is all that is left to free.
        Node_FreeListHeader(list);
        Undo_ResetJournals(w_);
        Undo_StoreEnabledSetting(w_, 0);
    }
}

TEST_F(NcPointsTest, WrappedNeighboursOfAClosedPath)
{
    NcElement* e = path({{0, 0}, {10, 0}, {10, 10}, {0, 0}});
    auto* p = static_cast<NcPoint*>(e->points->head);
    NcPoint* last = static_cast<NcPoint*>(e->points->tail);
    // A closed path holds its start twice. Going back from the first point therefore passes over
    // the closing copy, which lies at the same place, and gives (10, 10).
    EXPECT_EQ(Nc_PrevPointWrapped(e->points, p), p->next->next) << "the point before the closing one";
    EXPECT_EQ(Nc_NextPointWrapped(e->points, p->next), p->next->next);
    EXPECT_EQ(Nc_NextPointWrapped(e->points, p->next->next), nullptr) << "(10, 10) is not at the start";
    EXPECT_EQ(Nc_GetPrevNonTabPoint(e->points, last), p->next->next);
    EXPECT_TRUE(Nc_IsPathStart(p));
}

// An element and its box, listed as xmin, ymax, xmax, ymin. A flag of 1 asks for the tool's centre
// line, 0 for the area the tool covers.
struct ExtentCase {
    const char* what;
    int32_t type;
    int32_t body[5];
    const char* text;
    int flag;
    Box expected;
    int32_t drillFormat = 5; // Excellon: 6 tool sizes a character
};

// Tool size 200,000 throughout.
TEST_F(NcPointsTest, ElementExtentsByType)
{
    // Half the tool is 100,000. Inside a circle of radius 1,000,000 the centre line runs at
    // 900,000 and the cut reaches 1,000,000; outside, these are 1,100,000 and 1,200,000. Two
    // characters of six tool sizes make 2,400,000, plus half a tool gives 2,500,000; on the other
    // output they take 7.2 sizes each, which gives 2,980,000. Vertical text is the same box turned
    // a quarter, so its height lies towards -x.
    const ExtentCase cases[] = {
        {"inside drill circle, centre line", kNcDrillCircle, {0, 0, 1000000, 0, 0}, nullptr, 1,
         {-900000, 900000, 900000, -900000}},
        {"inside drill circle with the tool", kNcDrillCircle, {0, 0, 1000000, 0, 0}, nullptr, 0,
         {-1000000, 1000000, 1000000, -1000000}},
        {"outside mill circle with the tool", kNcMillCircle, {0, 0, 1000000, 1, 0}, nullptr, 0,
         {-1200000, 1200000, 1200000, -1200000}},
        {"outside mill circle, centre line", kNcMillCircle, {0, 0, 1000000, 1, 0}, nullptr, 1,
         {-1100000, 1100000, 1100000, -1100000}},
        {"slot", kNcDrillSlot, {0, 0, 500000, 300000, 0}, nullptr, 0, {-100000, 400000, 600000, -100000}},
        {"horizontal text of two characters", kNcDrilledText, {0, 0, 0, 0, 0}, "AB", 0,
         {-100000, 1540000, 2500000, -100000}},
        {"horizontal text on SM output", kNcDrilledText, {0, 0, 0, 0, 0}, "AB", 0,
         {-100000, 1540000, 2980000, -100000}, 7},
        {"vertical text of two characters", kNcDrilledText, {0, 0, 1, 0, 0}, "AB", 0,
         {-1540000, 2500000, 100000, -100000}},
    };
    for (const ExtentCase& c : cases) {
        NcElement* e = Nc_AppendElement(layer_, Nc_NewElement(c.type, 3, 0));
        std::copy(std::begin(c.body), std::end(c.body), e->values.body);
        Nc_SetElementText(e, c.text);
        // Set for each case, since the width of a character depends on the drill machine's format.
        w_->settings->machineType[1] = c.drillFormat;
        Box b;
        Nc_GetElementExtents(&b, w_, layer_, e, c.flag);
        EXPECT_EQ(b.xmin, c.expected.xmin) << c.what;
        EXPECT_EQ(b.ymax, c.expected.ymax) << c.what;
        EXPECT_EQ(b.xmax, c.expected.xmax) << c.what;
        EXPECT_EQ(b.ymin, c.expected.ymin) << c.what;
    }
}

TEST_F(NcPointsTest, PointExtentsOfHitsArcsAndTabs)
{
    NcElement* e = Nc_AppendElement(layer_, Nc_NewElement(kNcMillPath, 3, 0));
    NcPoint* arc = Nc_AddArcPoint(e, 1000, 0, 0, 0, 0);
    NcPoint* end = Nc_AddPoint(e, kNcPoint, 0, 1000);
    Box b;
    // An arc belongs to its start point: the quarter from (1000, 0) to (0, 1000) covers 0 to 1000
    // on both axes, widened by half the tool of 100. The end point on its own covers just its
    // surroundings, so its ymin is 1000 - 50.
    Nc_GetPointExtents(&b, w_, arc, e, 100);
    EXPECT_EQ(b.xmin, -50);
    EXPECT_EQ(b.xmax, 1050);
    EXPECT_EQ(b.ymax, 1050);
    Nc_GetPointExtents(&b, w_, end, e, 100);
    EXPECT_EQ(b.xmin, -50);
    EXPECT_EQ(b.ymin, 950);
    NcPoint* tab = Nc_AddPoint(e, kNcTab, 0, 0);
    tab->tab = 42; // no such definition
    Nc_GetPointExtents(&b, w_, tab, e, 100);
    // A tab without a definition has no size, and the box comes back inverted, which marks it as
    // empty.
    EXPECT_GT(b.xmin, b.xmax);
}

// A mill path's view list follows the NC state's switches; the derived lists stand in for the
// nominal one only once they are built.
TEST_F(NcPointsTest, ViewListFollowsTheStateSwitches)
{
    NcElement* e = path({{0, 0}, {10, 0}});
    EXPECT_EQ(Nc_GetElementViewPoints(w_, e), e->points);
    // Empty lists are enough here, because the choice depends on whether a derived list exists,
    // not on what it holds.
    e->compPoints = Node_NewList();
    e->outPoints = Node_NewList();
    EXPECT_EQ(Nc_GetElementPointList(e), e->compPoints);
    EXPECT_EQ(Nc_GetElementViewPoints(w_, e), e->compPoints);
    Nc_State(w_)->viewWithComp = 1;
    EXPECT_EQ(Nc_GetElementViewPoints(w_, e), e->outPoints);
    // The nominal switch wins although viewWithComp is still set.
    Nc_State(w_)->viewNominal = 1;
    EXPECT_EQ(Nc_GetElementViewPoints(w_, e), e->points);
    NcElement* stop = Nc_AppendElement(layer_, Nc_NewElement(kNcOptionalStop, 0, 0));
    EXPECT_EQ(Nc_GetElementPointList(stop), nullptr);
}

// A board element placed by a panel image: positions mapped, step and panel flag cleared, flagged
// for regeneration, pilot holes left out.
TEST_F(NcPointsTest, CopyThroughAPanelImage)
{
    // The hook is shared by the whole process and takes the image as an untyped pointer, here to
    // an offset. It turns a point by a quarter and shifts it: (10, 20) with 1000 becomes (-20 +
    // 1000, 10) = (980, 10).
    Nc_Services().mapImagePoint = [](const Workspace*, const void* image, GeomPoint* p) {
        int32_t offset = *static_cast<const int32_t*>(image);
        *p = GeomPoint{-p->y + offset, p->x};
    };
    NcElement* e = Nc_AppendElement(layer_, Nc_NewElement(kNcPlatedDrill, 3, 1));
    e->values.step = 4;
    NcPoint* hit = Nc_AddPoint(e, kNcHit, 10, 20);
    // This linked point is the second in the source list, and the count of 1 below shows it was
    // not copied.
    Nc_AppendLinkedPoint(w_, e->points, kNcPairA, hit);
    int32_t image = 1000;
    NcElement* c = Nc_CopyElementTransformed(w_, e, &image);
    // Cleared before the first assertion, so a failure cannot leave the hook in place for later
    // tests.
    Nc_Services().mapImagePoint = nullptr;
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(Nc_CountPoints(c), 1);
    EXPECT_EQ(Nc_GetElementFirstPoint(c)->x, 980);
    EXPECT_EQ(Nc_GetElementFirstPoint(c)->y, 10);
    EXPECT_EQ(c->values.step, 0);
    EXPECT_EQ(c->panel, 0);
    EXPECT_EQ(c->regenerate, 1);
    // The copy was not appended to a layer, so the test has to free it.
    Nc_FreeElement(c);
}

} // namespace
