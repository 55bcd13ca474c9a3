// The mill path vertex commands: removing first, last and middle vertices, moving a vertex with
// the TABs of its segments re-placed, adding a vertex, deleting a segment, the closure kinds and
// the rotation of a closed path to a new plunge point, intersection vertices, and the modes driven
// by synthetic clicks with their messages and undo steps.
#include "nc_tools_fixture.h"

#include <string>
#include <vector>

#include "core/app_workspace.h"
#include "core/pref_settings.h"
#include "core/ws_blocks.h"
#include "dispatch/cmd_command.h"
#include "picking/snap_obj.h"
#include "picking/sel_list.h"
#include "edit/select/edit_select.h"
#include "journal/undo_journal.h"
#include "ncdata/nc_edit.h"
#include "ncdata/nc_mill_tab.h"
#include "ncdata/nc_points.h"
#include "model/sel_item.h"
#include "nctools/nc_vertex_edit.h"
#include "support/settings_base.h"
#include "support/temp_dir.h"

namespace {

// Builds mill paths from short point lists, runs a vertex operation and compares the resulting
// nominal list point by point. Pt is the value form of a path point: path() turns a list of them
// into an element on the layer, and pointsOf() reads the element back. The earlier tests call the
// NcTools_ functions directly, while the later ones start a command and send clicks, so they also
// cover picking, messages and undo. A point's kind and arc data describe the segment that starts
// at it, which is why removing or adding a vertex can change the kind of a neighbour. Tests that
// check undo call startJournal() after building their path.
struct Pt {
    uint8_t kind;
    int32_t x, y;
    // Centre and direction of the arc that starts at this point; straight points leave them at
    // zero.
    int32_t cx = 0, cy = 0;
    uint8_t cw = 0;
    // Centre and direction count just for the two arc kinds, so a straight point left with old arc
    // data still equals a plain one. The tab number is not part of Pt, and the tests that care
    // about it check it on the live point.
    bool operator==(const Pt& o) const
    {
        const bool arc = kind == kNcArc || kind == kNcPlungeArc;
        return kind == o.kind && x == o.x && y == o.y && (!arc || (cx == o.cx && cy == o.cy && cw == o.cw));
    }
};

// Gives the actual list as text for failure messages, with the kind as its number and the centre
// added for arcs.
std::string show(const std::vector<Pt>& v)
{
    std::string s;
    for (const Pt& p : v) {
        s += std::to_string(p.kind) + "(" + std::to_string(p.x) + "," + std::to_string(p.y);
        if (p.kind == kNcArc || p.kind == kNcPlungeArc)
            s += " c" + std::to_string(p.cx) + "," + std::to_string(p.cy) + (p.cw ? " cw" : "");
        s += ") ";
    }
    return s;
}

// Copies the nominal points by value, so the result stays valid as a before picture while the
// element is edited or undone.
std::vector<Pt> pointsOf(const NcElement* e)
{
    std::vector<Pt> out;
    for (const NcPoint* p = Nc_GetElementFirstPoint(e); p; p = p->next)
        out.push_back(Pt{p->kind, p->x, p->y, p->cx, p->cy, p->clockwise});
    return out;
}

constexpr int32_t K = 1000; // one unit of the cases

class NcVertexTest : public NcToolsTest {
protected:
    void SetUp() override
    {
        NcToolsTest::SetUp();
        // The paths built by path() use tool 2 unless told otherwise, so the tool has to exist in
        // the table before a path is made.
        addTool(table_, 2, kNcTypeMill, 10 * K);
        Nc_State(w_)->currentTool = 2;
        layer_->state = kLayerShown;
        w_->view->orthoMode = 2;
        tab_ = MillTab_AddNumbered(w_, MillTab_List(w_));
        tab_->style = kMillTabBreak;
        // The size sets the limits of the tab tests: half of it, 10 * K, is the least distance
        // from a segment end, and a segment shorter than 20 * K loses its tab.
        tab_->tabSize = 20 * K;
        // Missing selection lists are made here for the modes that pick; TearDown gives them back
        // through freeSelections().
        for (SelList*& list : w_->view->selections)
            if (!list)
                list = SelList_NewList();
    }
    // The order matters: a command still running is ended while its layer and selections exist,
    // then the journals are emptied and the selection lists freed, and the base takes the design
    // down last.
    void TearDown() override
    {
        // A test that failed halfway may leave its mode active. The checks run from left to right,
        // so a missing command or one without an id is not asked whether it is done.
        if (w_->command && w_->command->commandId && !w_->command->done)
            Cmd_SendEvent(w_, 0, 0, kCmdEventEnd);
        Undo_ResetJournals(w_);
        freeSelections();
        NcToolsTest::TearDown();
    }
    // Appends a mill path with just the points given: the caller must supply the plunge and
    // extract kinds. TAB points get the number of tab_, other points 0.
    NcElement* path(const std::vector<Pt>& pts, int32_t tool = 2)
    {
        NcElement* e = Nc_NewElement(kNcMillPath, tool, 0);
        for (const Pt& p : pts) {
            NcPoint* n = Nc_AddPoint(e, p.kind, p.x, p.y);
            n->cx = p.cx, n->cy = p.cy, n->clockwise = p.cw;
            n->tab = p.kind == kNcTab ? tab_->number : 0;
        }
        Nc_AppendElement(layer_, e);
        return e;
    }
    // Lists the mill paths in layer order and passes over other element types. A path split off by
    // a deletion shows up here as a further entry.
    std::vector<NcElement*> paths() const
    {
        std::vector<NcElement*> out;
        for (NcElement* e = Nc_FirstElement(layer_->ncElements); e; e = e->next)
            if (e->type == kNcMillPath)
                out.push_back(e);
        return out;
    }
    // Index 0 is the first point, and TAB points count too. Past the end of the list the result is
    // null.
    NcPoint* at(NcElement* e, int index)
    {
        NcPoint* p = Nc_GetElementFirstPoint(e);
        while (p && index-- > 0)
            p = p->next;
        return p;
    }
    // Call this after the path is built: the reset drops earlier entries and the closing EndStep
    // starts a new step, so undoing goes back to the finished path and no further.
    void startJournal()
    {
        Undo_ClearKinds();
        NcData_RegisterServices();
        Undo_ResetJournals(w_);
        Undo_SetTag(w_, 1);
        Undo_StoreEnabledSetting(w_, 1);
        Undo_EndStep(w_);
    }
    void click(int32_t x, int32_t y) { Cmd_SendEvent(w_, x, y, kCmdEventPoint); }
    std::vector<std::string> boxes() const { return UiResponder_Boxes(); }
    // Looks up the text of the given number in message group 772 and searches the boxes for it, so
    // the tests name messages by number and don't depend on their wording.
    static bool mentions(const std::vector<std::string>& boxes, int number)
    {
        const std::string text = Msg_GetText(772, number);
        for (const std::string& b : boxes)
            if (b.find(text) != std::string::npos)
                return true;
        return false;
    }
    MillTab* tab_ = nullptr;
};

// A square path from (0,0): right, up, left, down to (0,100).
std::vector<Pt> square()
{
    // Five points make four segments. The path is closed because the extract has the coordinates
    // of the plunge; nothing else marks it.
    return {{kNcPlunge, 0, 0}, {kNcPoint, 100 * K, 0}, {kNcPoint, 100 * K, 100 * K}, {kNcPoint, 0, 100 * K},
            {kNcExtract, 0, 0}};
}

struct RemoveCase {
    // Describes the rule under test and is printed when the case fails.
    const char* fault;
    std::vector<Pt> before;
    // Index into the whole list, TABs included: in the case that removes the last vertex it is 3,
    // because a TAB sits at index 2.
    int vertex;
    std::vector<Pt> after;
};

class NcRemoveVertex : public NcVertexTest, public testing::WithParamInterface<RemoveCase> {};

TEST_P(NcRemoveVertex, LeavesTheExpectedNominalList)
{
    const RemoveCase& c = GetParam();
    NcElement* e = path(c.before);
    // The vertex is found by index in the live list, since the operation needs the element's own
    // point and not a copy.
    ASSERT_EQ(NcTools_RemoveVertex(w_, layer_, e, at(e, c.vertex)), 1);
    EXPECT_EQ(pointsOf(e), c.after) << c.fault << ": " << show(pointsOf(e));
    EXPECT_EQ(e->regenerate, 1) << "the element is stale";
}

// Arc data sits on the point where the arc starts. Removing the start before an arc turns kNcArc
// into kNcPlungeArc with the same centre, while removing the arc's end at index 2 turns the arc's
// start into a plain point. A TAB lying exactly on the new start goes too, which is why the third
// case falls from six points to three.
INSTANTIATE_TEST_SUITE_P(
    Cases, NcRemoveVertex,
    testing::Values(
        RemoveCase{"the first vertex: the next point plunges",
                   {{kNcPlunge, 0, 0}, {kNcPoint, 50 * K, 0}, {kNcPoint, 50 * K, 50 * K}, {kNcExtract, 0, 50 * K}},
                   0,
                   {{kNcPlunge, 50 * K, 0}, {kNcPoint, 50 * K, 50 * K}, {kNcExtract, 0, 50 * K}}},
        RemoveCase{"the first vertex before an arc: a plunge-then-arc with the arc's data",
                   {{kNcPlunge, 0, 0}, {kNcArc, 50 * K, 0, 50 * K, 25 * K, 0}, {kNcPoint, 50 * K, 50 * K},
                    {kNcExtract, 0, 50 * K}},
                   0,
                   {{kNcPlungeArc, 50 * K, 0, 50 * K, 25 * K, 0}, {kNcPoint, 50 * K, 50 * K}, {kNcExtract, 0, 50 * K}}},
        RemoveCase{"the first vertex takes the tabs of its segment and one at the new start",
                   {{kNcPlunge, 0, 0}, {kNcTab, 20 * K, 0}, {kNcPoint, 50 * K, 0}, {kNcTab, 50 * K, 0},
                    {kNcPoint, 50 * K, 50 * K}, {kNcExtract, 0, 50 * K}},
                   0,
                   {{kNcPlunge, 50 * K, 0}, {kNcPoint, 50 * K, 50 * K}, {kNcExtract, 0, 50 * K}}},
        RemoveCase{"the last vertex: the last segment's start extracts",
                   {{kNcPlunge, 0, 0}, {kNcPoint, 50 * K, 0}, {kNcTab, 50 * K, 20 * K}, {kNcExtract, 50 * K, 50 * K}},
                   3,
                   {{kNcPlunge, 0, 0}, {kNcExtract, 50 * K, 0}}},
        RemoveCase{"a middle vertex ending an arc: the arc becomes straight",
                   {{kNcPlunge, 0, 0}, {kNcArc, 50 * K, 0, 50 * K, 25 * K, 0}, {kNcPoint, 50 * K, 50 * K},
                    {kNcExtract, 0, 50 * K}},
                   2,
                   {{kNcPlunge, 0, 0}, {kNcPoint, 50 * K, 0}, {kNcExtract, 0, 50 * K}}},
        RemoveCase{"a middle vertex takes the tabs of both segments",
                   {{kNcPlunge, 0, 0}, {kNcTab, 20 * K, 0}, {kNcPoint, 50 * K, 0}, {kNcTab, 50 * K, 20 * K},
                    {kNcExtract, 50 * K, 50 * K}},
                   2,
                   {{kNcPlunge, 0, 0}, {kNcExtract, 50 * K, 50 * K}}}));

TEST_F(NcVertexTest, APathOfOneSegmentKeepsItsVertices)
{
    // Three points are two segments. Removing the middle one leaves a single segment, and from
    // there both ends are refused with 0 and the list stays as it is.
    NcElement* e = path({{kNcPlunge, 0, 0}, {kNcPoint, 50 * K, 0}, {kNcExtract, 50 * K, 50 * K}});
    ASSERT_EQ(NcTools_RemoveVertex(w_, layer_, e, at(e, 1)), 1);
    EXPECT_EQ(NcTools_SegmentCount(e->points), 1);
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(NcTools_RemoveVertex(w_, layer_, e, at(e, i)), 0) << "vertex " << i;
    EXPECT_EQ(pointsOf(e), (std::vector<Pt>{{kNcPlunge, 0, 0}, {kNcExtract, 50 * K, 50 * K}}));
    NcElement* two = path({{kNcPlunge, 0, 0}, {kNcPoint, 50 * K, 0}, {kNcExtract, 50 * K, 50 * K}});
    EXPECT_EQ(NcTools_RemoveMiddleVertex(w_, layer_, two->points, nullptr), 0) << "no vertex: nothing to remove";
    EXPECT_EQ(NcTools_SegmentCount(two->points), 2);
}

TEST_F(NcVertexTest, MovingTheEndOfALineKeepsItsTabAtTheSameFractionFromTheEnd)
{
    // The tab lies 50 of 100 units from the end. At the new length of 200 the same half is 100
    // units from the end, which puts it at x = 100 * K.
    NcElement* e = path({{kNcPlunge, 0, 0}, {kNcTab, 50 * K, 0}, {kNcExtract, 100 * K, 0}});
    NcVertexHold h{layer_, e, at(e, 2), GeomPoint{100 * K, 0}, 1, 0};
    ASSERT_TRUE(NcTools_MoveVertexTo(w_, &h, GeomPoint{200 * K, 0}));
    EXPECT_EQ(pointsOf(e), (std::vector<Pt>{{kNcPlunge, 0, 0}, {kNcTab, 100 * K, 0}, {kNcExtract, 200 * K, 0}}))
        << show(pointsOf(e));
    EXPECT_EQ(at(e, 1)->tab, tab_->number) << "the TAB keeps its definition";
    // Read the vertex from the hold after a move instead of keeping an earlier pointer to the
    // point.
    EXPECT_EQ(h.point, at(e, 2)) << "the hold names the moved vertex";
    EXPECT_EQ(h.tabsRemoved, 0);
}

TEST_F(NcVertexTest, AMovedTabKeepsItsDefinitionAndItsSegment)
{
    NcElement* e = path({{kNcPlunge, 0, 0}, {kNcTab, 50 * K, 0}, {kNcExtract, 100 * K, 0}});
    // Here the hold is on the TAB itself, so it goes to the given position and the ends of its
    // segment stay where they are.
    NcVertexHold h{layer_, e, at(e, 1), GeomPoint{50 * K, 0}, 1, 0};
    ASSERT_TRUE(NcTools_MoveVertexTo(w_, &h, GeomPoint{30 * K, 0}));
    EXPECT_EQ(pointsOf(e), (std::vector<Pt>{{kNcPlunge, 0, 0}, {kNcTab, 30 * K, 0}, {kNcExtract, 100 * K, 0}}));
    EXPECT_EQ(at(e, 1)->tab, tab_->number);
}

TEST_F(NcVertexTest, TabsKeepHalfTheirSizeFromTheEndsAndGoWhenTheSegmentIsTooShort)
{
    // The distance is measured from the end of the segment. In the first row a raised distance of
    // 10 puts the tab at 30 - 10 = 20; in the second the distance is lowered to 30, so the tab is
    // at 40 - 30 = 10.
    struct Row {
        int32_t tab, to;
        std::vector<Pt> after;
        int removed;
    } rows[] = {
        // 30 long: the tab at 1/4 from the end scales to 7.5, truncated 7, raised to half its size.
        {75 * K, 30 * K, {{kNcPlunge, 0, 0}, {kNcTab, 20 * K, 0}, {kNcExtract, 30 * K, 0}}, 0},
        // 40 long: the tab near the start scales to 38 from the end, lowered to the length less half its size.
        {5 * K, 40 * K, {{kNcPlunge, 0, 0}, {kNcTab, 10 * K, 0}, {kNcExtract, 40 * K, 0}}, 0},
        // 15 long: under the tab's size.
        {75 * K, 15 * K, {{kNcPlunge, 0, 0}, {kNcExtract, 15 * K, 0}}, 1},
        // 9 long: under half of it.
        {75 * K, 9 * K, {{kNcPlunge, 0, 0}, {kNcExtract, 9 * K, 0}}, 1},
    };
    for (const Row& r : rows) {
        // A new path for each row, so that every row starts from a length of 100 * K and not from
        // the result of the row before.
        NcElement* e = path({{kNcPlunge, 0, 0}, {kNcTab, r.tab, 0}, {kNcExtract, 100 * K, 0}});
        NcVertexHold h{layer_, e, at(e, 2), GeomPoint{}, 1, 0};
        ASSERT_TRUE(NcTools_MoveVertexTo(w_, &h, GeomPoint{r.to, 0}));
        EXPECT_EQ(pointsOf(e), r.after) << r.to << ": " << show(pointsOf(e));
        EXPECT_EQ(h.tabsRemoved, r.removed) << r.to;
    }
}

TEST_F(NcVertexTest, AVertexAddedOnAnArcIsAnArcPointOfTheSameCircle)
{
    NcElement* e = path({{kNcPlungeArc, 100 * K, 0, 0, 0, 0}, {kNcExtract, 0, 100 * K}});
    // 70711 is 100000 times the cosine of 45 degrees, rounded, so the point lies on the circle. It
    // becomes an arc start with the same centre, and the plunge keeps its own arc data for the
    // first half.
    NcPoint* n = NcTools_InsertVertex(w_, layer_, e, at(e, 0), GeomPoint{70711, 70711});
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(pointsOf(e), (std::vector<Pt>{{kNcPlungeArc, 100 * K, 0, 0, 0, 0}, {kNcArc, 70711, 70711, 0, 0, 0},
                                           {kNcExtract, 0, 100 * K}}))
        << show(pointsOf(e));
}

TEST_F(NcVertexTest, DeletingTheMiddleSegmentLeavesTwoPathsWithTheSameSettings)
{
    NcElement* e = path({{kNcPlunge, 0, 0}, {kNcPoint, 50 * K, 0}, {kNcPoint, 50 * K, 50 * K}, {kNcExtract, 0, 50 * K}});
    // Values that are easy to recognise, so that the checks on the second path show they were
    // carried over and not left at a default.
    e->values.feedRate = 77;
    e->values.compSide = 1;
    // The segment is named by its starting vertex: index 1 means the one from (50,0) to (50,50).
    // Its start becomes the extract of the first path and its end the plunge of the second.
    ASSERT_TRUE(NcTools_DeleteSegment(w_, layer_, e, at(e, 1)));
    ASSERT_EQ(paths().size(), 2u);
    EXPECT_EQ(pointsOf(paths()[0]), (std::vector<Pt>{{kNcPlunge, 0, 0}, {kNcExtract, 50 * K, 0}}));
    EXPECT_EQ(pointsOf(paths()[1]), (std::vector<Pt>{{kNcPlunge, 50 * K, 50 * K}, {kNcExtract, 0, 50 * K}}));
    EXPECT_EQ(paths()[1]->tool, 2);
    EXPECT_EQ(paths()[1]->values.feedRate, 77);
    EXPECT_EQ(paths()[1]->values.compSide, 1);
}

TEST_F(NcVertexTest, ClosureKinds)
{
    // The first row has equal ends but one segment, and still counts as open. In the kind 3 row
    // the last segment runs from (0,100) to (0,-50) and passes over the start; in the kind 4 row
    // the path returns to its start and goes 20 units further along the first segment.
    struct Row {
        const char* what;
        std::vector<Pt> pts;
        int kind;
    } rows[] = {
        {"one straight segment", {{kNcPlunge, 0, 0}, {kNcExtract, 0, 0}}, 0},
        {"open", {{kNcPlunge, 0, 0}, {kNcPoint, 100 * K, 0}, {kNcExtract, 100 * K, 100 * K}}, 0},
        {"closed", square(), 1},
        {"ends on its first segment",
         {{kNcPlunge, 0, 0}, {kNcPoint, 100 * K, 0}, {kNcPoint, 100 * K, 100 * K}, {kNcExtract, 50 * K, 0}}, 2},
        {"starts on its last segment",
         {{kNcPlunge, 0, 0}, {kNcPoint, 100 * K, 0}, {kNcPoint, 100 * K, 100 * K}, {kNcPoint, 0, 100 * K},
          {kNcExtract, 0, -50 * K}},
         3},
        {"overlaps its start",
         {{kNcPlunge, 0, 0}, {kNcPoint, 100 * K, 0}, {kNcPoint, 100 * K, 100 * K}, {kNcPoint, 0, 100 * K},
          {kNcPoint, 0, 0}, {kNcExtract, 20 * K, 0}},
         4},
    };
    for (const Row& r : rows) {
        NcElement* e = path(r.pts);
        EXPECT_EQ(NcTools_ClosureKind(w_, e->points), r.kind) << r.what;
    }
}

TEST_F(NcVertexTest, RotatingASquareToTheMiddleOfItsTopEdge)
{
    NcElement* e = path(square());
    // Vertex 2 is (100,100), the start of the top edge, and the final argument is the closure
    // kind. The old plunge and extract, both at (0,0), become one plain point, and two new ends
    // are added: 5 - 1 + 2 = 6 points.
    ASSERT_TRUE(NcTools_MoveStart(w_, layer_, e, at(e, 2), 50 * K, 100 * K, 1));
    EXPECT_EQ(pointsOf(e), (std::vector<Pt>{{kNcPlunge, 50 * K, 100 * K}, {kNcPoint, 0, 100 * K}, {kNcPoint, 0, 0},
                                           {kNcPoint, 100 * K, 0}, {kNcPoint, 100 * K, 100 * K},
                                           {kNcExtract, 50 * K, 100 * K}}))
        << show(pointsOf(e));
    EXPECT_FALSE(NcTools_MoveStart(w_, layer_, e, at(e, 0), 50 * K, 100 * K, 1)) << "the start itself changes nothing";
}

TEST_F(NcVertexTest, AnOverlappingPathKeepsItsOverlapAfterTheRotation)
{
    NcElement* e = path({{kNcPlunge, 0, 0}, {kNcPoint, 100 * K, 0}, {kNcPoint, 100 * K, 100 * K},
                         {kNcPoint, 0, 100 * K}, {kNcPoint, 0, 0}, {kNcExtract, 20 * K, 0}});
    // The old path ran 20 * K past its start. The new one does the same past (50,100) in the
    // cutting direction, to 50 - 20 = 30, and needs no vertex at the new start because the top
    // edge is straight.
    ASSERT_TRUE(NcTools_MoveStart(w_, layer_, e, at(e, 2), 50 * K, 100 * K, 4));
    EXPECT_EQ(pointsOf(e), (std::vector<Pt>{{kNcPlunge, 50 * K, 100 * K}, {kNcPoint, 0, 100 * K}, {kNcPoint, 0, 0},
                                           {kNcPoint, 100 * K, 0}, {kNcPoint, 100 * K, 100 * K},
                                           {kNcExtract, 30 * K, 100 * K}}))
        << show(pointsOf(e));
}

TEST_F(NcVertexTest, CrossingPathsBothGetAVertexAndATouchingEndOnlyTheOther)
{
    NcElement* a = path({{kNcPlunge, 0, 0}, {kNcExtract, 100 * K, 100 * K}});
    NcElement* b = path({{kNcPlunge, 0, 100 * K}, {kNcExtract, 100 * K, 0}});
    // The second pair lies at x from 150 to 250, away from the first two, so each call meets a
    // single other path. The end of c lies in the middle of d, so d alone needs a vertex.
    NcElement* c = path({{kNcPlunge, 200 * K, 0}, {kNcExtract, 200 * K, 50 * K}});
    NcElement* d = path({{kNcPlunge, 150 * K, 50 * K}, {kNcExtract, 250 * K, 50 * K}});
    EXPECT_TRUE(NcTools_IntersectWithLayerPaths(w_, layer_, a));
    EXPECT_EQ(pointsOf(a), (std::vector<Pt>{{kNcPlunge, 0, 0}, {kNcPoint, 50 * K, 50 * K}, {kNcExtract, 100 * K, 100 * K}}));
    EXPECT_EQ(pointsOf(b), (std::vector<Pt>{{kNcPlunge, 0, 100 * K}, {kNcPoint, 50 * K, 50 * K}, {kNcExtract, 100 * K, 0}}));
    // The result is true although c itself stays the same: the vertex that d receives counts as a
    // change.
    EXPECT_TRUE(NcTools_IntersectWithLayerPaths(w_, layer_, c));
    EXPECT_EQ(pointsOf(c), (std::vector<Pt>{{kNcPlunge, 200 * K, 0}, {kNcExtract, 200 * K, 50 * K}})) << "its end touches";
    EXPECT_EQ(pointsOf(d), (std::vector<Pt>{{kNcPlunge, 150 * K, 50 * K}, {kNcPoint, 200 * K, 50 * K},
                                           {kNcExtract, 250 * K, 50 * K}}));
}

TEST_F(NcVertexTest, ArcsGetArcVerticesWhereTheyCrossLinesAndArcs)
{
    // A quarter circle about the origin, a diagonal line through it, and an upper half circle
    // about (100, 0) that meets the quarter circle at (50, 86.603).
    NcElement* arc = path({{kNcPlungeArc, 100 * K, 0, 0, 0, 0}, {kNcExtract, 0, 100 * K}});
    // The line crosses the quarter circle of radius 100 at 45 degrees, that is at (70711, 70711).
    // The arc gets an arc point there and the line a plain point.
    NcElement* line = path({{kNcPlunge, 0, 0}, {kNcExtract, 100 * K, 100 * K}});
    EXPECT_TRUE(NcTools_IntersectWithLayerPaths(w_, layer_, arc));
    EXPECT_EQ(pointsOf(arc), (std::vector<Pt>{{kNcPlungeArc, 100 * K, 0, 0, 0, 0}, {kNcArc, 70711, 70711, 0, 0, 0},
                                             {kNcExtract, 0, 100 * K}}))
        << show(pointsOf(arc));
    EXPECT_EQ(pointsOf(line), (std::vector<Pt>{{kNcPlunge, 0, 0}, {kNcPoint, 70711, 70711}, {kNcExtract, 100 * K, 100 * K}}));
    NcElement* half = path({{kNcPlungeArc, 200 * K, 0, 100 * K, 0, 0}, {kNcExtract, 0, 0}});
    EXPECT_TRUE(NcTools_IntersectWithLayerPaths(w_, layer_, half));
    // It also meets the line's end (100, 100): a vertex on the arc, none on the line.
    EXPECT_EQ(pointsOf(half), (std::vector<Pt>{{kNcPlungeArc, 200 * K, 0, 100 * K, 0, 0}, {kNcArc, 100 * K, 100 * K, 100 * K, 0, 0},
                                              {kNcArc, 50 * K, 86603, 100 * K, 0, 0}, {kNcExtract, 0, 0}}))
        << show(pointsOf(half));
    // The vertex at (50, 86.603) lies at 60 degrees on the quarter circle, after the one at 45
    // degrees from the first call, hence index 2.
    EXPECT_EQ(pointsOf(arc)[2], (Pt{kNcArc, 50 * K, 86603, 0, 0, 0})) << show(pointsOf(arc));
    // Still the three points of the first call: the half circle meets the line at its two ends,
    // where vertices exist already.
    EXPECT_EQ(pointsOf(line).size(), 3u);
}

TEST_F(NcVertexTest, APathCrossingItselfGetsAVertexOnBothSegments)
{
    // The first and third segments are the diagonals of the square and cross at (50,50). The same
    // position enters the list twice, once in each segment, so four points become six.
    NcElement* e = path({{kNcPlunge, 0, 0}, {kNcPoint, 100 * K, 100 * K}, {kNcPoint, 100 * K, 0}, {kNcExtract, 0, 100 * K}});
    EXPECT_TRUE(NcTools_AddSelfIntersections(w_, e));
    EXPECT_EQ(pointsOf(e), (std::vector<Pt>{{kNcPlunge, 0, 0}, {kNcPoint, 50 * K, 50 * K}, {kNcPoint, 100 * K, 100 * K},
                                           {kNcPoint, 100 * K, 0}, {kNcPoint, 50 * K, 50 * K}, {kNcExtract, 0, 100 * K}}))
        << show(pointsOf(e));
    // On a second run the segments that meet at (50,50) end there, so there is no inner crossing
    // left to split.
    EXPECT_FALSE(NcTools_AddSelfIntersections(w_, e)) << "nothing more to add";
}

// ---- the modes ----

TEST_F(NcVertexTest, DeleteVtxShowsItsMessageAtTheThirdEmptyClickOnly)
{
    path(square());
    Cmd_Start(w_, 1252);
    click(500 * K, 500 * K);
    click(500 * K, 500 * K);
    EXPECT_FALSE(mentions(boxes(), 4)) << "the first two misses show nothing";
    click(500 * K, 500 * K);
    EXPECT_TRUE(mentions(boxes(), 4));
    EXPECT_EQ(Nc_State(w_)->viewNominal, 1) << "the mode shows nominal lists";
    // The end event matters for the view as well: the mode switched to nominal lists and the end
    // must switch back.
    Cmd_SendEvent(w_, 0, 0, kCmdEventEnd);
    EXPECT_EQ(Nc_State(w_)->viewNominal, 0);
}

TEST_F(NcVertexTest, DeleteVtxDeletesUntilOneSegmentIsLeftThenRefuses)
{
    NcElement* e = path({{kNcPlunge, 0, 0}, {kNcPoint, 50 * K, 0}, {kNcExtract, 50 * K, 50 * K}});
    Cmd_Start(w_, 1252);
    // This click removes the middle vertex and leaves one segment. The next click hits the start
    // of the same path and brings message 3, with the list unchanged.
    click(50 * K, 0);
    EXPECT_EQ(pointsOf(e), (std::vector<Pt>{{kNcPlunge, 0, 0}, {kNcExtract, 50 * K, 50 * K}}));
    click(0, 0);
    EXPECT_TRUE(mentions(boxes(), 3));
    EXPECT_EQ(NcTools_SegmentCount(e->points), 1);
}

TEST_F(NcVertexTest, EachDeletionIsOneUndoStep)
{
    NcElement* e = path(square());
    // A copy by value; the undo checks compare the live element with it.
    const std::vector<Pt> before = pointsOf(e);
    startJournal();
    Cmd_Start(w_, 1252);
    // Five points go to four and then to three, so the first undo must show four again and the
    // second the whole square.
    click(100 * K, 0);
    click(100 * K, 100 * K);
    Cmd_SendEvent(w_, 0, 0, kCmdEventEnd);
    const std::vector<Pt> after = pointsOf(e);
    EXPECT_EQ(after, (std::vector<Pt>{{kNcPlunge, 0, 0}, {kNcPoint, 0, 100 * K}, {kNcExtract, 0, 0}})) << show(after);
    Undo_UndoStep(w_);
    EXPECT_EQ(pointsOf(e).size(), 4u) << "one deletion undone";
    Undo_UndoStep(w_);
    EXPECT_EQ(pointsOf(e), before);
    Undo_RedoStep(w_);
    Undo_RedoStep(w_);
    EXPECT_EQ(pointsOf(e), after);
}

// Regeneration empties the derived lists with recording off: that must not clear the journal.
TEST_F(NcVertexTest, RegeneratingAMillPathKeepsTheUndoJournal)
{
    NcElement* e = path(square());
    startJournal();
    // This first run fills the derived lists, so that the second run below has something to empty.
    NcEd_RegenerateElement(w_, layer_, e);
    ASSERT_NE(Nc_GetMillPathCompPoints(e), nullptr);
    // An edit made while recording is on puts an entry in the journal; with an empty journal the
    // comparison at the end would prove nothing.
    Nc_InsertPointAfter(w_, e->points, at(e, 0), kNcPoint, 50 * K, 0);
    const int entries = Undo_JournalInfo(w_, w_->editorMode).undoEntries;
    ASSERT_GT(entries, 0);
    NcEd_RegenerateElement(w_, layer_, e);
    EXPECT_EQ(Undo_JournalInfo(w_, w_->editorMode).undoEntries, entries);
}

TEST_F(NcVertexTest, MoveVtxPicksPlacesAndReleasesWithBack)
{
    NcElement* e = path(square());
    startJournal();
    Cmd_Start(w_, 1253);
    // The first click picks the corner and the second places it. The vertex stays held after being
    // placed, so the first Back releases it and the second ends the command.
    click(100 * K, 100 * K);
    click(120 * K, 130 * K);
    Cmd_SendEvent(w_, 0, 0, kCmdEventBack);
    EXPECT_EQ(w_->command->done, 0) << "Back released the vertex only";
    EXPECT_EQ(pointsOf(e)[2], (Pt{kNcPoint, 120 * K, 130 * K})) << show(pointsOf(e));
    Cmd_SendEvent(w_, 0, 0, kCmdEventBack);
    EXPECT_EQ(w_->command->done, 1);
    // The whole move is one step, so a single undo brings back the square.
    Undo_UndoStep(w_);
    EXPECT_EQ(pointsOf(e), square());
}

TEST_F(NcVertexTest, MoveVtxMovesAnArcEndAlongItsCircle)
{
    NcElement* e = path({{kNcPlungeArc, 100 * K, 0, 0, 0, 0}, {kNcExtract, 0, 100 * K}});
    Cmd_Start(w_, 1253);
    click(0, 100 * K);
    // The click gives just a direction: seen from the centre it lies at 180 degrees, and at the
    // arc's radius of 100 that is (-100,0), not the clicked (-50,0).
    click(-50 * K, 0);
    EXPECT_EQ(pointsOf(e)[1], (Pt{kNcExtract, -100 * K, 0})) << show(pointsOf(e));
}

TEST_F(NcVertexTest, MoveVtxOnASlotMakesTheSlotAnewWithThatEndMoved)
{
    NcElement* slot = Nc_NewElement(kNcMillSlot, 2, 0);
    // The slot's ends are kept in the body values, the start in 0 and 1 and the end in 2 and 3, so
    // this makes a slot from (0,0) to (100,0).
    slot->values.body[2] = 100 * K;
    slot->values.feedRate = 33;
    Nc_AppendElement(layer_, slot);
    NcEd_RegenerateElement(w_, layer_, slot);
    Cmd_Start(w_, 1253);
    click(100 * K, 0);
    click(150 * K, 0);
    // The moved slot is a new element, so it is read from the list; the pointer slot must not be
    // used after the second click.
    const NcElement* moved = Nc_FirstElement(layer_->ncElements);
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(moved->next, nullptr) << "the old slot went";
    EXPECT_EQ(moved->type, kNcMillSlot);
    EXPECT_EQ(moved->values.feedRate, 33);
    EXPECT_EQ(std::vector<int32_t>(moved->values.body, moved->values.body + 4),
              (std::vector<int32_t>{0, 0, 150 * K, 0}));
}

TEST_F(NcVertexTest, TheCompensationNoteComesOnlyWithCompensatedPathsInTheCompensatedView)
{
    // The settings go to a temporary directory. It is declared first so that it outlives the
    // settings base that points into it.
    TempDir dir;
    ScopedSettingsBase base(dir.path());
    Pref_InitStartup(dir.file("trazel32").c_str());
    NcElement* e = path(square());
    // The note is the own message box with its check box, a dialog the responder answers.
    auto noted = [] { return UiResponder_DefaultCount() > 0; };
    // The count of answered dialogs is not reset between the three starts, so the two cases that
    // expect no note must come before the one that expects it.
    Nc_State(w_)->viewWithComp = 1;
    Cmd_Start(w_, 1252);
    Cmd_SendEvent(w_, 0, 0, kCmdEventEnd);
    EXPECT_FALSE(noted()) << "no path has a compensation side";
    e->values.compSide = 1;
    Nc_State(w_)->viewWithComp = 0;
    Cmd_Start(w_, 1252);
    Cmd_SendEvent(w_, 0, 0, kCmdEventEnd);
    EXPECT_FALSE(noted()) << "the view shows no compensation";
    Nc_State(w_)->viewWithComp = 1;
    Cmd_Start(w_, 1252);
    EXPECT_TRUE(noted());
    Cmd_SendEvent(w_, 0, 0, kCmdEventEnd);
    char value[8] = "";
    Pref_ReadString("Show Messages", "NC_Edit_Compensation_Warning", "", value, sizeof value);
    EXPECT_STREQ(value, "YES") << "the key is written so that it exists";
    // Drops the startup settings while the directory holding their file still exists.
    Pref_ResetStartup();
}

TEST_F(NcVertexTest, AddVtxOnAVertexIsRefusedAndOnASegmentHoldsTheNewVertex)
{
    NcElement* e = path(square());
    // A range of 2 * K keeps the second click, 50 * K away from either corner, from being taken as
    // a click on a vertex.
    Snap_SetDbRange(w_, 2 * K);
    Cmd_Start(w_, 1254);
    click(100 * K, 0);
    EXPECT_TRUE(mentions(boxes(), 13));
    click(50 * K, 0);
    EXPECT_EQ(pointsOf(e)[1], (Pt{kNcPoint, 50 * K, 0})) << show(pointsOf(e));
    click(50 * K, -20 * K);
    EXPECT_EQ(pointsOf(e)[1], (Pt{kNcPoint, 50 * K, -20 * K})) << "the new vertex was held and moved";
}

TEST_F(NcVertexTest, DeleteSegSplitsAPathAndRefusesASingleSegment)
{
    path({{kNcPlunge, 0, 0}, {kNcPoint, 50 * K, 0}, {kNcPoint, 50 * K, 50 * K}, {kNcExtract, 0, 50 * K}});
    Cmd_Start(w_, 1255);
    // The click lies on the second segment, from (50,0) to (50,50), which is removed. The path
    // left in front has one segment, and the click at (20,0) on it is refused with message 17.
    click(50 * K, 20 * K);
    ASSERT_EQ(paths().size(), 2u);
    EXPECT_EQ(pointsOf(paths()[1]), (std::vector<Pt>{{kNcPlunge, 50 * K, 50 * K}, {kNcExtract, 0, 50 * K}}));
    click(20 * K, 0);
    EXPECT_TRUE(mentions(boxes(), 17));
    EXPECT_EQ(paths().size(), 2u);
    for (int i = 0; i < 3; ++i)
        click(500 * K, 500 * K);
    EXPECT_TRUE(mentions(boxes(), 28));
}

TEST_F(NcVertexTest, AddVtxAtIntersectionGivesTheClickedPathAndItsCrossingPathAVertex)
{
    NcElement* a = path({{kNcPlunge, 0, 0}, {kNcExtract, 100 * K, 100 * K}});
    NcElement* b = path({{kNcPlunge, 0, 100 * K}, {kNcExtract, 100 * K, 0}});
    Cmd_Start(w_, 1276);
    // Without the multiple or group mode a single click does the whole work at once, and no Back
    // is needed.
    click(20 * K, 20 * K);
    EXPECT_EQ(pointsOf(a).size(), 3u) << show(pointsOf(a));
    EXPECT_EQ(pointsOf(b)[1], (Pt{kNcPoint, 50 * K, 50 * K})) << show(pointsOf(b));
    Cmd_SendEvent(w_, 0, 0, kCmdEventEnd);
    EXPECT_EQ(w_->command->done, 1);
}

// With group selection switched on while the command waits, a window selects the paths inside
// it; Back completes the selection, which gets its vertices, and the command goes on.
TEST_F(NcVertexTest, AddVtxAtIntersectionTakesTheWindowsPathsOnBack)
{
    NcElement* a = path({{kNcPlunge, 0, 0}, {kNcExtract, 100 * K, 100 * K}});
    NcElement* b = path({{kNcPlunge, 0, 100 * K}, {kNcExtract, 100 * K, 0}});
    NcElement* c = path({{kNcPlunge, 200 * K, 0}, {kNcExtract, 200 * K, 100 * K}});
    NcElement* d = path({{kNcPlunge, 150 * K, 50 * K}, {kNcExtract, 250 * K, 50 * K}});
    Cmd_Start(w_, 1276);
    Cmd_SendEvent(w_, 0, 0, kCmdEventSuspend);
    // The selection mode is changed between suspend and resume, so that the waiting command picks
    // it up as it resumes.
    w_->view->cursorMode |= kEditModeGroup;
    Cmd_SendEvent(w_, 0, 0, kCmdEventResume);
    click(-10 * K, -10 * K);
    // The two clicks are opposite corners of a window from -10 to 110. It holds both diagonals,
    // while the other pair starts at x = 150.
    click(110 * K, 110 * K);
    EXPECT_EQ(pointsOf(a).size(), 2u) << "the window only selects";
    Cmd_SendEvent(w_, 0, 0, kCmdEventBack);
    EXPECT_EQ(pointsOf(a)[1], (Pt{kNcPoint, 50 * K, 50 * K})) << show(pointsOf(a));
    EXPECT_EQ(pointsOf(b)[1], (Pt{kNcPoint, 50 * K, 50 * K})) << show(pointsOf(b));
    EXPECT_EQ(pointsOf(a).size(), 3u) << "the second path adds no vertex again";
    EXPECT_EQ(pointsOf(c).size(), 2u) << "outside the window";
    EXPECT_EQ(pointsOf(d).size(), 2u);
    EXPECT_EQ(w_->command->done, 0) << "the command waits for the next selection";
    Cmd_SendEvent(w_, 0, 0, kCmdEventEnd);
    EXPECT_EQ(w_->command->done, 1);
    EXPECT_EQ(w_->view->cursorMode & kEditModeGroup, 0) << "group selection ends with the command";
}

// Multiple picks accumulate until Back: each picked path meets the other paths of its layer.
TEST_F(NcVertexTest, AddVtxAtIntersectionCollectsMultiplePicksUntilBack)
{
    NcElement* a = path({{kNcPlunge, 0, 0}, {kNcExtract, 100 * K, 100 * K}});
    NcElement* b = path({{kNcPlunge, 0, 100 * K}, {kNcExtract, 100 * K, 0}});
    NcElement* c = path({{kNcPlunge, 200 * K, 0}, {kNcExtract, 200 * K, 50 * K}});
    NcElement* d = path({{kNcPlunge, 150 * K, 50 * K}, {kNcExtract, 250 * K, 50 * K}});
    Cmd_Start(w_, 1276);
    Cmd_SendEvent(w_, 0, 0, kCmdEventSuspend);
    w_->view->cursorMode |= kEditModeMultiple;
    Cmd_SendEvent(w_, 0, 0, kCmdEventResume);
    click(20 * K, 20 * K);
    // The picks are one path of each crossing pair. On Back, b and d get their vertices without
    // having been picked themselves.
    click(200 * K, 20 * K);
    EXPECT_EQ(pointsOf(a).size(), 2u) << "picks only accumulate";
    Cmd_SendEvent(w_, 0, 0, kCmdEventBack);
    EXPECT_EQ(pointsOf(a).size(), 3u) << show(pointsOf(a));
    EXPECT_EQ(pointsOf(b).size(), 3u) << show(pointsOf(b));
    EXPECT_EQ(pointsOf(c).size(), 2u) << "its end touches d";
    EXPECT_EQ(pointsOf(d)[1], (Pt{kNcPoint, 200 * K, 50 * K})) << show(pointsOf(d));
    Cmd_SendEvent(w_, 0, 0, kCmdEventEnd);
    EXPECT_EQ(w_->command->done, 1);
}

// On a layer that is no NC layer a point is refused with message 21, and the command still ends.
TEST_F(NcVertexTest, AddVtxAtIntersectionRefusesPointsOffAnNcLayerButEnds)
{
    NcElement* a = path({{kNcPlunge, 0, 0}, {kNcExtract, 100 * K, 100 * K}});
    path({{kNcPlunge, 0, 100 * K}, {kNcExtract, 100 * K, 0}});
    Layer* other = Layer_GetOrCreate(w_->layers, 4);
    other->type = kLayerTypeTop;
    // The text shows the layer made with number 4 as 5, one higher, together with its type, so a
    // box about another layer wouldn't match.
    const auto refused = [this] {
        for (const std::string& b : boxes())
            if (b.find("5 Layer_5 (Top)") != std::string::npos)
                return true;
        return false;
    };
    Cmd_Start(w_, 1276);
    Cmd_SendEvent(w_, 0, 0, kCmdEventSuspend);
    w_->drawAttr->layer = other;
    Cmd_SendEvent(w_, 0, 0, kCmdEventResume);
    EXPECT_FALSE(refused()) << "not on resume";
    click(20 * K, 20 * K);
    EXPECT_TRUE(refused()) << "the message names the layer and its type";
    EXPECT_EQ(pointsOf(a).size(), 2u);
    Cmd_SendEvent(w_, 0, 0, kCmdEventSuspend);
    w_->drawAttr->layer = layer_;
    Cmd_SendEvent(w_, 0, 0, kCmdEventResume);
    click(20 * K, 20 * K);
    EXPECT_EQ(pointsOf(a).size(), 3u) << "the filter follows the layer back";
    Cmd_SendEvent(w_, 0, 0, kCmdEventSuspend);
    w_->drawAttr->layer = other;
    Cmd_SendEvent(w_, 0, 0, kCmdEventResume);
    // The command ends here while the layer that is no NC layer is still active, so the refusal of
    // points must not block the end event.
    Cmd_SendEvent(w_, 0, 0, kCmdEventEnd);
    EXPECT_EQ(w_->command->done, 1);
}

// A selection made before the active layer changed is dropped, so Back adds nothing.
TEST_F(NcVertexTest, AddVtxAtIntersectionDropsTheSelectionWhenTheLayerChanges)
{
    NcElement* a = path({{kNcPlunge, 0, 0}, {kNcExtract, 100 * K, 100 * K}});
    path({{kNcPlunge, 0, 100 * K}, {kNcExtract, 100 * K, 0}});
    Layer* other = Layer_GetOrCreate(w_->layers, 4);
    other->type = kLayerTypeNc;
    // The other layer needs an element list of its own, since it becomes the active NC layer while
    // the command goes on.
    if (!other->ncElements)
        other->ncElements = Node_NewList();
    Cmd_Start(w_, 1276);
    Cmd_SendEvent(w_, 0, 0, kCmdEventSuspend);
    w_->view->cursorMode |= kEditModeMultiple;
    Cmd_SendEvent(w_, 0, 0, kCmdEventResume);
    click(20 * K, 20 * K);
    Cmd_SendEvent(w_, 0, 0, kCmdEventSuspend);
    w_->drawAttr->layer = other;
    Cmd_SendEvent(w_, 0, 0, kCmdEventResume);
    // Had the pick survived, Back would add the crossing to a and leave the command running. With
    // nothing selected it ends the command.
    Cmd_SendEvent(w_, 0, 0, kCmdEventBack);
    EXPECT_EQ(pointsOf(a).size(), 2u) << show(pointsOf(a));
    EXPECT_EQ(w_->command->done, 1) << "Back on an empty multiple selection ends";
}

TEST_F(NcVertexTest, PlungeExtractOnAnOpenPathChangesNothing)
{
    NcElement* e = path({{kNcPlunge, 0, 0}, {kNcPoint, 100 * K, 0}, {kNcExtract, 100 * K, 100 * K}});
    Cmd_Start(w_, 1275);
    // The click does hit a segment, so the refusal comes from the path being open and not from a
    // miss.
    click(50 * K, 0);
    EXPECT_TRUE(mentions(boxes(), 24));
    EXPECT_EQ(pointsOf(e).size(), 3u);
}

TEST_F(NcVertexTest, PlungeExtractClicksGiveTheRecordedEvents)
{
    // Events and operations go into the same list, so the exact comparison at the end also shows
    // that no operation was recorded beside the events.
    std::vector<std::string>& events = RecordedOps();
    MacJournal journal{};
    journal.recordEvent = [](Workspace*, int32_t x, int32_t y, int32_t event) {
        RecordedOps().push_back(std::to_string(event) + " " + std::to_string(x) + "," + std::to_string(y));
    };
    journal.recordOp = RecordOp;
    Cmd_MacSetJournal(&journal);
    NcElement* e = path(square());
    Cmd_Start(w_, 1275);
    click(50 * K, 100 * K);
    Cmd_SendEvent(w_, 0, 0, kCmdEventEnd);
    EXPECT_EQ(pointsOf(e).front(), (Pt{kNcPlunge, 50 * K, 100 * K}));
    // The first number of an entry is the event code: 0 for the start, 1 for the click with its
    // position and 3 for the end.
    EXPECT_EQ(events, (std::vector<std::string>{"0 0,0", "1 50000,100000", "3 0,0"}));
}

} // namespace
