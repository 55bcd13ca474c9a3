// The NC path editing operations: reversing point lists and selected paths, the path-property
// operations on the picked target (with their undo), the Path Properties dialogs issuing the same
// operations a macro would, and the selection changes.
#include "nc_tools_fixture.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/app_workspace.h"
#include "core/ws_blocks.h"
#include "core/ws_settings.h"
#include "dispatch/cmd_command.h"
#include "picking/pick.h"
#include "picking/sel_current.h"
#include "edit/select/edit_options.h"
#include "edit/select/edit_select.h"
#include "picking/snap_obj.h"
#include "journal/undo_journal.h"
#include "ncdata/nc_points.h"
#include "ncdata/nc_regen.h"
#include "nctools/nc_path_edit.h"
#include "support/undo_round_trip.h"

namespace {

// One point of a path written as a literal. The last three members have defaults, so a straight
// point needs only its kind and place, while an arc adds its centre and its direction.
struct PathPt {
    uint8_t kind;
    int32_t x, y, cx = 0, cy = 0;
    uint8_t cw = 0;
};

// Fixture with four tools that the tests name by number: 1 drills, 2 and 3 mill, and 4 is of
// either type. Tool 4 therefore appears in both the mill and the drill list of a dialog, and list
// positions used below count it.
class NcPathEditTest : public NcToolsTest {
protected:
    // The base SetUp runs first, because the tool table, the layer and the workspace used below
    // come from it.
    void SetUp() override
    {
        NcToolsTest::SetUp();
        // Sizes are in the internal unit, where 12,700 is 1 mil and 500,000 is 1 mm. Half of the
        // size is the offset the tests expect: 50,000 for tool 1 and 100,000 for tool 2.
        addTool(table_, 1, kNcTypeDrill, 100000);
        addTool(table_, 2, kNcTypeMill, 200000);
        addTool(table_, 3, kNcTypeMill, 300000);
        addTool(table_, 4, kNcTypeEither, 400000);
        // Undo starts with empty journals and switched on, so a round trip takes back only what
        // the test itself did.
        Undo_ResetJournals(w_);
        Undo_SetTag(w_, 1);
        Undo_StoreEnabledSetting(w_, 1);
        // Tests whose command has to open a dialog set this to 1 themselves, after building their
        // elements.
        w_->interactive = 0;
        layer_->state = kLayerShown;
        // Only the empty slots get a list, so one that is already there is not overwritten and
        // lost.
        for (SelList*& list : w_->view->selections)
            if (!list)
                list = SelList_NewList();
    }
    // Runs against the order of SetUp: journals and selections go while the workspace and the
    // layer still exist, and the base fixture comes last.
    void TearDown() override
    {
        Undo_ResetJournals(w_);
        freeSelections();
        NcToolsTest::TearDown();
    }
    // Builds a mill path from literal points and appends it to the layer. Tests keep the returned
    // pointer to look at the element afterwards. The tool defaults to 2, a mill tool.
    NcElement* path(const std::vector<PathPt>& pts, int32_t tool = 2)
    {
        NcElement* e = Nc_NewElement(kNcMillPath, tool, 0);
        for (const PathPt& p : pts) {
            NcPoint* n = Nc_AddPoint(e, p.kind, p.x, p.y);
            n->cx = p.cx;
            n->cy = p.cy;
            n->clockwise = p.cw;
        }
        return Nc_AppendElement(layer_, e);
    }
    // For elements described by numbers instead of points. A slot takes x, y of one end and x, y
    // of the other; a circle takes centre x, y, radius, side and direction; a drilled text has its
    // direction in the third value. The count is not checked against the size of the array, so a
    // caller must not pass more than it holds.
    NcElement* body(int32_t type, int32_t tool, std::initializer_list<int32_t> values)
    {
        NcElement* e = Nc_NewElement(type, tool, 0);
        int i = 0;
        for (int32_t v : values)
            e->values.body[i++] = v;
        return Nc_AppendElement(layer_, e);
    }
    // Text form of a point list, compared with the literals in the tests. Each point ends in a
    // space, the last one too, so expected strings need that trailing space. A null list gives the
    // same empty string as an empty one. The leading digit is the kind: 0 point, 1 hit, 2 arc, 3
    // tab, 4 extract, 5 plunge, 6 plunge with arc.
    static std::string points(const SList* list)
    {
        std::string s;
        for (const NcPoint* p = list ? static_cast<const NcPoint*>(list->head) : nullptr; p; p = p->next) {
            s += std::to_string(p->kind) + "(" + std::to_string(p->x) + "," + std::to_string(p->y);
            // Centre and direction are printed for the arc kinds only, so values left in the other
            // kinds cannot fail a comparison.
            if (p->kind == kNcArc || p->kind == kNcPlungeArc)
                s += " c" + std::to_string(p->cx) + "," + std::to_string(p->cy) + " d" + std::to_string(p->clockwise);
            if (p->kind == kNcTab)
                s += " t" + std::to_string(p->tab);
            s += ") ";
        }
        return s;
    }
    // Every element of the layer: type, tool, header values, body, text and nominal points.
    std::string dump() const
    {
        std::string s;
        for (const NcElement* e = Nc_FirstElement(layer_->ncElements); e; e = e->next) {
            const NcElementValues& v = e->values;
            s += std::to_string(e->type) + " T" + std::to_string(e->tool) + " f" + std::to_string(v.feedRate) +
                 " c" + std::to_string(v.compSide) + "/" + std::to_string(v.compIndex) + " p" +
                 std::to_string(v.pilot) + "/" + std::to_string(v.pilotTool);
            for (int32_t b : v.body)
                s += " " + std::to_string(b);
            s += e->text ? std::string(" '") + e->text + "'" : std::string();
            // Only mill and drill paths have their nominal points printed; other types show empty
            // brackets, as their shape is in the body values. Links between points and compensated
            // lists are not part of the text, so a test that cares about them has to check them
            // separately.
            s += " [" + (e->type == kNcMillPath || Nc_IsDrillType(e->type) ? points(e->points) : std::string()) + "]\n";
        }
        return s;
    }
    // Puts the element in the current selection the way a pick would, with the layer and the
    // element as the first two data entries. A successful selection operation empties the list, so
    // tests select again before each further run.
    void select(NcElement* e)
    {
        SelList_Append(Sel_CurrentList(w_), SelList_NewItem(kSelNcElement, layer_, e, nullptr, nullptr));
    }
    // Takes the place of the click in the properties command, so the property functions and
    // operations can be run without a dialog.
    void target(NcElement* e) { NcTools_SetPropertyTarget(w_, layer_, e); }
};

// An arc is stored on the point where it starts and runs to the next point. Reversed, it must move
// to the point that used to end it and turn the other way: the arc at 10 about 20 ending at 30
// becomes an arc at 30 with direction 1 instead of 0, and the point at 10 becomes a plain one.
TEST_F(NcPathEditTest, ReversingAPointListRebuildsArcsOnTheirOtherEnd)
{
    // The first member names the rule the row holds and is printed when the row fails. The two tab
    // rows sit on either side of the limit: 12,700 is exactly 1 mil and still counts as near,
    // 12,701 does not.
    struct Row {
        const char* fault;
        std::vector<PathPt> in;
        std::string out;
    } rows[] = {
        {"the arc runs the other way from its other end",
         {{kNcPlunge, 0, 0}, {kNcArc, 10, 0, 20, 0, 0}, {kNcPoint, 30, 0}, {kNcExtract, 40, 0}},
         "5(40,0) 2(30,0 c20,0 d1) 0(10,0) 4(0,0) "},
        {"an extract ending an arc becomes a plunge-then-arc",
         {{kNcPlungeArc, 0, 0, 5, 0, 1}, {kNcExtract, 10, 0}},
         "6(10,0 c5,0 d0) 4(0,0) "},
        {"a hit stays a hit, pilot and link points are dropped",
         {{kNcHit, 1, 1}, {kNcPairA, 2, 2}, {kNcHit, 3, 3}, {kNcLinkedCopy, 4, 4}},
         "1(3,3) 1(1,1) "},
        {"a tab within 1 mil of the plunge goes to the head",
         {{kNcPlunge, 0, 0}, {kNcTab, 12700, 0}, {kNcPoint, 50000, 0}, {kNcExtract, 50000, 50000}},
         "3(12700,0 t0) 5(50000,50000) 0(50000,0) 4(0,0) "},
        {"a tab farther than 1 mil stays in its place",
         {{kNcPlunge, 0, 0}, {kNcTab, 12701, 0}, {kNcPoint, 50000, 0}, {kNcExtract, 50000, 50000}},
         "5(50000,50000) 0(50000,0) 3(12701,0 t0) 4(0,0) "},
        {"a tab between the arc and its end does not hide the arc",
         {{kNcPlunge, 0, 0}, {kNcArc, 10, 0, 20, 0, 1}, {kNcTab, 25, 0}, {kNcExtract, 30, 0}},
         "6(30,0 c20,0 d0) 3(25,0 t0) 0(10,0) 4(0,0) "},
    };
    for (const Row& r : rows) {
        NcElement* e = path(r.in);
        // The list is reversed in place, so the element keeps its list and only the order and the
        // kinds of its points change.
        NcTools_ReversePointList(w_, e->points);
        EXPECT_EQ(points(e->points), r.out) << r.fault;
        // Each printed point has one closing bracket, so counting them gives the expected length.
        // This catches a stored count that was not lowered when points were dropped, as in the row
        // where four points become two.
        EXPECT_EQ(e->points->count, static_cast<int>(std::count(r.out.begin(), r.out.end(), ')'))) << r.fault;
    }
}

TEST_F(NcPathEditTest, ReverseOperationTurnsMillPathsSlotsAndCirclesAndUndoes)
{
    NcElement* mill = path({{kNcPlunge, 0, 0}, {kNcPoint, 1000000, 0}, {kNcExtract, 1000000, 1000000}});
    NcElement* slot = body(kNcMillSlot, 2, {0, 0, 2000000, 0});
    NcElement* circle = body(kNcMillCircle, 2, {5000000, 0, 1000000, 1, 0});
    // Selected along with the others to show that the operation passes over a drill path without
    // failing for the rest.
    NcElement* drill = addElement(kNcPlatedDrill, 1, 2);
    for (NcElement* e : {mill, slot, circle, drill})
        select(e);
    const std::string drillBefore = points(drill->points);
    // The helper compares the dump around the action and its undo, and leaves the layer undone.
    // That is why the operation is run once more below before single values are checked; without
    // the undo the second run would turn the path back again.
    Undo_ExpectRoundTrip(w_, [&] { return dump(); }, [&] {
        EXPECT_EQ(Cmd_RunOp(w_, 10766, 0, 0, 0, 0, 0, nullptr), 1);
    });
    // The operation emptied the selection and the undo is not relied on to refill it, so the
    // elements are selected anew.
    for (NcElement* e : {mill, slot, circle, drill})
        select(e);
    EXPECT_EQ(Cmd_RunOp(w_, 10766, 0, 0, 0, 0, 0, nullptr), 1);
    EXPECT_EQ(points(mill->points), "5(1000000,1000000) 0(1000000,0) 4(0,0) ");
    EXPECT_EQ(slot->values.body[0], 2000000) << "the slot's ends swap";
    EXPECT_EQ(slot->values.body[2], 0);
    EXPECT_EQ(circle->values.body[4], 1) << "the circle's direction flips";
    EXPECT_EQ(points(drill->points), drillBefore) << "a drill path is not reversed";
    EXPECT_TRUE(SelList_IsEmpty(Sel_CurrentList(w_)));
    EXPECT_EQ(Cmd_RunOp(w_, 10766, 0, 0, 0, 0, 0, nullptr), 0) << "nothing selected: nothing to do";
}

TEST_F(NcPathEditTest, PathPropertyOperationsChangeOnlyWhatDiffersAndUndoTogether)
{
    NcElement* e = path({{kNcPlunge, 0, 0}, {kNcPoint, 1000000, 0}, {kNcExtract, 1000000, 1000000}});
    // Starts with a side and an index set, so that clearing them is a visible change.
    e->values.compSide = 1;
    e->values.compIndex = 5;
    target(e);
    EXPECT_EQ(NcTools_SetPathTool(w_, 2), 0) << "the same tool changes nothing";
    Undo_ExpectRoundTrip(w_, [&] { return dump(); }, [&] {
        EXPECT_EQ(Cmd_RunOp(w_, kOpSetPathTool, 3, 0, 0, 0, 0, nullptr), 1);
        // Asks for side None together with index 7. The index is expected to end as 0, unlike in
        // the selection operation 10885, which keeps the index it is given.
        EXPECT_EQ(Cmd_RunOp(w_, kOpSetPathComp, 0, 7, 0, 0, 0, nullptr), 1);
        EXPECT_EQ(Cmd_RunOp(w_, kOpSetPathFeed, 250000, 0, 0, 0, 0, nullptr), 1);
    });
    target(e);
    Cmd_RunOp(w_, kOpSetPathTool, 3, 0, 0, 0, 0, nullptr);
    Cmd_RunOp(w_, kOpSetPathComp, 0, 7, 0, 0, 0, nullptr);
    Cmd_RunOp(w_, kOpSetPathFeed, 250000, 0, 0, 0, 0, nullptr);
    // One argument sets two fields: tool 1 turns the pilot holes on and is stored as their tool.
    EXPECT_EQ(Cmd_RunOp(w_, kOpSetPathPilot, 1, 0, 0, 0, 0, nullptr), 1);
    EXPECT_EQ(e->tool, 3);
    EXPECT_EQ(e->values.compSide, 0);
    EXPECT_EQ(e->values.compIndex, 0) << "no side stores index 0 whatever was asked";
    EXPECT_EQ(e->values.feedRate, 250000);
    EXPECT_EQ(e->values.pilot, 1);
    EXPECT_EQ(e->values.pilotTool, 1);
    EXPECT_EQ(NcTools_SetPathPilotTool(w_, 0), 1);
    EXPECT_EQ(e->values.pilot, 0) << "pilot tool 0 clears the pilot holes";
}

// A type may change within its pair: plated and unplated drill, mill slot and drill slot, mill
// circle and drill circle. Becoming a mill path is open to slots and circles, but not to a drill
// path.
TEST_F(NcPathEditTest, TypeChangesOnlyBetweenPairsAndIntoMillPaths)
{
    struct Row {
        int32_t from, to;
        bool changes;
    } rows[] = {
        {kNcPlatedDrill, kNcUnplatedDrill, true}, {kNcUnplatedDrill, kNcPlatedDrill, true},
        {kNcMillSlot, kNcDrillSlot, true},        {kNcDrillCircle, kNcMillCircle, true},
        {kNcPlatedDrill, kNcMillPath, false},     {kNcMillSlot, kNcMillCircle, false},
        {kNcMillPath, kNcMillSlot, false},        {kNcDrilledText, kNcPlatedDrill, false},
    };
    for (const Row& r : rows) {
        // Drill paths need a real point list and come from addElement; the other types are
        // described by body values. The mill path row also gets a body without points, which does
        // no harm because its change is refused.
        const bool drillPath = r.from == kNcPlatedDrill || r.from == kNcUnplatedDrill;
        NcElement* e = drillPath ? addElement(r.from, 1) : body(r.from, 2, {0, 0, 100000, 0});
        target(e);
        // The result and the stored type are both checked, so a refusal that still altered the
        // element, or a change reported as none, fails the row.
        EXPECT_EQ(NcTools_SetPathType(w_, r.to) != 0, r.changes) << r.from << " to " << r.to;
        EXPECT_EQ(e->type, r.changes ? r.to : r.from) << r.from << " to " << r.to;
    }
}

// The path runs a full circle from one point back to itself, starting at the left. With radius
// 1,000,000 and tool 1 of 100,000, side 1 cuts outside at 1,000,000 + 50,000 = 1,050,000, so x is
// 5,000,000 - 1,050,000 = 3,950,000. Side 0 cuts inside at 950,000 and starts at 4,050,000.
TEST_F(NcPathEditTest, ADrillCircleBecomesAClosedMillPathAboutItsLeftmostPoint)
{
    struct Row {
        int32_t side, pathRadius;
        const char* points;
    } rows[] = {
        {1, 1050000, "5(3950000,1000000) 2(3950000,1000000 c5000000,1000000 d0) 4(3950000,1000000) "},
        {0, 950000, "5(4050000,1000000) 2(4050000,1000000 c5000000,1000000 d0) 4(4050000,1000000) "},
    };
    for (const Row& r : rows) {
        NcElement* circle = body(kNcDrillCircle, 1, {5000000, 1000000, 1000000, r.side, 0});
        circle->values.feedRate = 333;
        target(circle);
        Undo_ExpectRoundTrip(w_, [&] { return dump(); }, [&] {
            EXPECT_EQ(Cmd_RunOp(w_, kOpSetPathType, kNcMillPath, 0, 0, 0, 0, nullptr), 1);
        });
        // The undo has to bring back the same element, not a copy, since the old pointer is made
        // the target again.
        target(circle);
        Cmd_RunOp(w_, kOpSetPathType, kNcMillPath, 0, 0, 0, 0, nullptr);
        Layer* layer = nullptr;
        // The change makes a new element in place of the circle, so the result is fetched through
        // the target and not through the old pointer.
        NcElement* made = NcTools_PropertyTarget(w_, &layer);
        ASSERT_NE(made, nullptr) << "the new path is the target";
        EXPECT_EQ(made->type, kNcMillPath);
        EXPECT_EQ(made->values.feedRate, 333);
        EXPECT_EQ(points(made->points), r.points) << "tool 100,000: path radius " << r.pathRadius;
        // Removes the new path so that the next row starts without it.
        Nc_DeleteElement(w_, layer_, layer_->ncElements, &made);
    }
}

TEST_F(NcPathEditTest, AStaleTargetChangesNothing)
{
    NcElement* e = addElement(kNcPlatedDrill, 1);
    target(e);
    // The target is left naming an element that is gone. The property functions must notice this
    // before they touch it, and report no change.
    Nc_DeleteElement(w_, layer_, layer_->ncElements, &e);
    EXPECT_EQ(NcTools_SetPathTool(w_, 4), 0);
    // The layer is an optional result, and null may be passed for it.
    EXPECT_EQ(NcTools_PropertyTarget(w_, nullptr), nullptr);
}

// Stored rates are internal units per second. One metre per minute is 1000 * 500,000 / 60 =
// 8,333,333, and 0.060 gives 500,000, which is 1 mm/s. Text that is no number, has trailing
// letters or is negative gives -1; a rate too large to store gives -2, so the dialog can tell the
// two cases apart.
TEST_F(NcPathEditTest, FeedRateTextsReadBackAsTheDialogsShowThem)
{
    w_->settings->unit = 1;
    w_->settings->machineType[2] = 6; // metres per minute
    struct Row {
        const char* text;
        int64_t stored;
    } rows[] = {
        {"", 0},       {"1", 8333333}, {"0.060", 500000}, {"-1", -1},
        {"abc", -1},   {"1x", -1},     {"300000", -2},
    };
    for (const Row& r : rows)
        EXPECT_EQ(NcTools_ParseFeedRate(w_, r.text), r.stored) << r.text;
    // The text shown for a stored 0 need not be a number, but it must parse back to 0, or an
    // untouched dialog would look changed.
    EXPECT_EQ(NcTools_ParseFeedRate(w_, NcTools_FeedRateText(w_, 0).c_str()), 0) << "the tool's own rate";
    EXPECT_EQ(NcTools_FeedRateText(w_, 500000), "0.060");
}

// The mill dialog's OK issues, in its order, the operations a hand-written macro would.
TEST_F(NcPathEditTest, MillDialogOkIssuesTheOperationsOfTheChangedFields)
{
    NcElement* e = path({{kNcPlunge, 0, 0}, {kNcPoint, 5000000, 0}, {kNcExtract, 5000000, 5000000}});
    // The answers are queued before the command starts, because the dialog opens and is played
    // through inside the event that picks the path.
    const int answer = UiResponder_AnswerDialog("NC_MILL_PATH_PROP_DLG");
    UiResponder_Send(answer, 1001, kCbSetCurSel, 1, 0); // the second mill tool: 3
    // The button of the old side is cleared explicitly before the new one is set, so that only one
    // of the group is on.
    UiResponder_SetCheck(answer, 1005, 0);
    UiResponder_SetCheck(answer, 1007, 1); // Left
    UiResponder_SetText(answer, 1002, "");              // the tool's own rate: unchanged
    UiResponder_Press(answer, 1021);
    // A stored 0 is what the empty field reads as, so the two compare equal and no feed operation
    // is expected.
    e->values.feedRate = 0;
    w_->interactive = 1;
    Cmd_Start(w_, 1202);
    // The click lands on the middle of the first segment, which runs from 0 to 5,000,000.
    Cmd_SendEvent(w_, 2500000, 0, kCmdEventPoint);
    Cmd_SendEvent(w_, 0, 0, kCmdEventEnd);
    EXPECT_EQ(opsNumbered(10757), std::vector<std::string>{"10757 3 0 0 0 0"});
    EXPECT_EQ(opsNumbered(10759), std::vector<std::string>{"10759 1 0 0 0 0"});
    EXPECT_TRUE(opsNumbered(10760).empty()) << "an unchanged feed rate issues nothing";
    EXPECT_EQ(e->tool, 3);
    // This test expects no message at all, so any box that did appear is reported with its text.
    EXPECT_EQ(e->values.compSide, 1);
    for (const std::string& b : UiResponder_Boxes())
        ADD_FAILURE() << b;
}

TEST_F(NcPathEditTest, SelectionChangesApplyToTheirTypesOnly)
{
    NcElement* mill = path({{kNcPlunge, 0, 0}, {kNcExtract, 1000000, 0}});
    NcElement* slot = body(kNcMillSlot, 2, {0, 0, 2000000, 0});
    NcElement* drill = addElement(kNcPlatedDrill, 1, 2);
    for (NcElement* e : {mill, slot, drill})
        select(e);
    Undo_ExpectRoundTrip(w_, [&] { return dump(); }, [&] {
        // Side 0 with index 9: the index is stored as given, so the mill path does change although
        // its side stays None.
        EXPECT_EQ(Cmd_RunOp(w_, 10885, 0, 9, 0, 0, 0, nullptr), 1);
    });
    for (NcElement* e : {mill, slot, drill})
        select(e);
    Cmd_RunOp(w_, 10885, 0, 9, 0, 0, 0, nullptr);
    EXPECT_EQ(mill->values.compIndex, 9) << "side None keeps the index given";
    EXPECT_EQ(slot->values.compIndex, 0) << "only mill paths take a compensation";
    EXPECT_TRUE(SelList_IsEmpty(Sel_CurrentList(w_)));
    for (NcElement* e : {mill, slot, drill})
        select(e);
    // Pilot holes apply to the slot as well as to the mill path, which is wider than the
    // compensation above.
    EXPECT_EQ(Cmd_RunOp(w_, 10886, 1, 0, 0, 0, 0, nullptr), 1);
    EXPECT_EQ(mill->values.pilotTool, 1);
    EXPECT_EQ(slot->values.pilot, 1);
    EXPECT_EQ(drill->values.pilot, 0) << "drill paths have no pilot holes";
    for (NcElement* e : {mill, drill})
        select(e);
    // Tool 4 is of either type and so suits the mill path and the drill path in one operation.
    EXPECT_EQ(Cmd_RunOp(w_, 10887, 4, 0, 0, 0, 0, nullptr), 1);
    EXPECT_EQ(mill->tool, 4);
    EXPECT_EQ(drill->tool, 4);
}

// A mixed selection of mill paths and drill hits lists only the tools of either type.
TEST_F(NcPathEditTest, ToolDialogOfAMixedSelectionListsEitherTools)
{
    NcElement* mill = path({{kNcPlunge, 0, 0}, {kNcExtract, 1000000, 0}});
    NcElement* drill = addElement(kNcPlatedDrill, 1, 1);
    const int answer = UiResponder_AnswerDialog("NC_PATH_TOOL");
    // OK is pressed without choosing a tool. Tool 4 is the only one of either type, so the
    // operation expected below also proves what the list held.
    UiResponder_Press(answer, 1021);
    w_->interactive = 1;
    Cmd_Start(w_, 1262);
    Cmd_SendEvent(w_, 0, 0, kCmdEventSuspend);
    EditSel_GroupModeOn(w_); // switched while the command is suspended
    Cmd_SendEvent(w_, 0, 0, kCmdEventResume);
    // Two clicks give opposite corners of a window. It spans -500,000 to 3,000,000 in x and holds
    // the mill path from 0 to 1,000,000 and the hit at the origin.
    Cmd_SendEvent(w_, -500000, -500000, kCmdEventPoint);
    Cmd_SendEvent(w_, 3000000, 500000, kCmdEventPoint);
    EXPECT_EQ(SelList_Count(Sel_CurrentList(w_)), 2) << "the window takes both";
    Cmd_SendEvent(w_, 0, 0, kCmdEventBack);
    Cmd_SendEvent(w_, 0, 0, kCmdEventEnd);
    EXPECT_EQ(opsNumbered(10887), std::vector<std::string>{"10887 4 0 0 0 0"});
    EXPECT_EQ(mill->tool, 4);
    EXPECT_EQ(drill->tool, 4);
}

// The linked points of a drill path (here a mill path's pilot hole) stay with the old tool.
TEST_F(NcPathEditTest, ADrillPathsNewToolLeavesItsLinkedPointsWithTheOldTool)
{
    NcElement* mill = path({{kNcPlunge, 0, 0}, {kNcExtract, 1000000, 0}});
    NcElement* drill = addElement(kNcPlatedDrill, 1, 1);
    // The drill path now has one hit of its own and one point linked to the start of the mill
    // path.
    ASSERT_NE(Nc_AppendLinkedPoint(w_, drill->points, kNcPairA, Nc_GetElementFirstPoint(mill)), nullptr);
    target(drill);
    Undo_ExpectRoundTrip(w_, [&] { return dump(); }, [&] {
        EXPECT_EQ(Cmd_RunOp(w_, kOpSetPathTool, 4, 0, 0, 0, 0, nullptr), 1);
        // These checks sit inside the action because the helper undoes the change afterwards. The
        // hit stays in the original element, which takes tool 4, and the linked point goes to a
        // new element right behind it with tool 1.
        EXPECT_EQ(points(drill->points), "1(0,0) ") << "the hit goes with the new tool";
        const NcElement* kept = drill->next;
        ASSERT_NE(kept, nullptr);
        EXPECT_EQ(kept->type, kNcPlatedDrill);
        EXPECT_EQ(kept->tool, 1);
        ASSERT_EQ(Nc_CountPoints(kept), 1);
        EXPECT_EQ(Nc_GetElementFirstPoint(kept)->kind, kNcPairA);
        // Compares the pointers themselves, since the dump does not show links.
        EXPECT_EQ(Nc_GetElementFirstPoint(kept)->link, Nc_GetElementFirstPoint(mill)) << "the link survives";
    });
}

// Hits on nothing, in a design without nets, move to the drill path of the new tool and plating
// without a question; a hit already so stays.
TEST_F(NcPathEditTest, DrillHitChangeMovesTheHitsToTheirNewPath)
{
    // Two plated hits at x 0 and 1,000 with tool 1. The second element is already what the
    // operation asks for, an unplated path of tool 4, and has one hit at the origin.
    NcElement* plated = addElement(kNcPlatedDrill, 1, 2);
    NcElement* already = addElement(kNcUnplatedDrill, 4, 1);
    SelList* list = Sel_CurrentList(w_);
    // Hits are selected one by one, each item naming its point as well as its element, unlike the
    // whole paths that select adds.
    for (NcPoint* p = Nc_GetElementFirstPoint(plated); p; p = p->next)
        SelList_Append(list, SelList_NewItem(kSelNcPoint, layer_, plated, p, nullptr));
    SelList_Append(list, SelList_NewItem(kSelNcPoint, layer_, already, Nc_GetElementFirstPoint(already), nullptr));
    Undo_ExpectRoundTrip(w_, [&] { return dump(); }, [&] {
        // The first argument is the new tool and the second the plating, where 0 means unplated.
        EXPECT_EQ(Cmd_RunOp(w_, 10773, 4, 0, 0, 0, 0, nullptr), 1);
    });
    for (NcPoint* p = Nc_GetElementFirstPoint(plated); p; p = p->next)
        SelList_Append(list, SelList_NewItem(kSelNcPoint, layer_, plated, p, nullptr));
    Cmd_RunOp(w_, 10773, 4, 0, 0, 0, 0, nullptr);
    EXPECT_EQ(points(plated->points), "");
    // The moved hits join the existing path behind its own hit: first its (0,0), then (0,0) and
    // (1000,0) from the plated path. Two hits on the same place are both kept.
    EXPECT_EQ(points(already->points), "1(0,0) 1(0,0) 1(1000,0) ");
    EXPECT_TRUE(UiResponder_Boxes().empty()) << "no nets: nothing is asked";
}

TEST_F(NcPathEditTest, PilotHolesDialogWithoutDrillToolsWarnsAndChangesNothing)
{
    NcTool* drillTool = NcTool_FindTool(table_, 1);
    // Turning tools 1 and 4 into mill tools leaves the table without one that can drill, so the
    // dialog has nothing to offer.
    drillTool->type = kNcTypeMill;
    NcTool_FindTool(table_, 4)->type = kNcTypeMill;
    NcElement* mill = path({{kNcPlunge, 0, 0}, {kNcExtract, 1000000, 0}});
    w_->interactive = 1;
    Cmd_Start(w_, 1261);
    Cmd_SendEvent(w_, 500000, 0, kCmdEventPoint);
    Cmd_SendEvent(w_, 0, 0, kCmdEventEnd);
    EXPECT_TRUE(opsNumbered(10886).empty());
    EXPECT_EQ(mill->values.pilot, 0);
    ASSERT_EQ(UiResponder_Boxes().size(), 1u);
    EXPECT_NE(UiResponder_Boxes()[0].find("Mill Path Pilot Holes"), std::string::npos) << UiResponder_Boxes()[0];
    EXPECT_TRUE(SelList_IsEmpty(Sel_CurrentList(w_))) << "the cancelled selection is emptied";
}

// The Pilot Holes command with a drill tool to choose: a click selects the mill path, and OK in its
// dialog issues the operation a macro writes, which gives the path its pilot holes.
TEST_F(NcPathEditTest, PilotHolesDialogOkIssuesTheOperationTheMacroWrites)
{
    NcElement* mill = path({{kNcPlunge, 0, 0}, {kNcExtract, 1000000, 0}});
    const int answer = UiResponder_AnswerDialog("NC_PILOT_HOLES");
    // Entry 1 gives tool 1 here, so the tools of this list start at entry 1 and not at 0 as in the
    // properties dialogs.
    UiResponder_Send(answer, 1004, kCbSetCurSel, 1, 0);
    UiResponder_Press(answer, 1021);
    w_->interactive = 1;
    Cmd_Start(w_, 1261);
    Cmd_SendEvent(w_, 500000, 0, kCmdEventPoint);
    Cmd_SendEvent(w_, 0, 0, kCmdEventEnd);
    EXPECT_EQ(opsNumbered(10886), std::vector<std::string>{"10886 1 0 0 0 0"});
    EXPECT_EQ(mill->values.pilot, 1);
    EXPECT_EQ(mill->values.pilotTool, 1);
}

TEST_F(NcPathEditTest, SlotsAndMillCirclesBecomeMillPathsInTheirPlace)
{
    NcElement* first = addElement(kNcPlatedDrill, 1, 1);
    NcElement* slot = body(kNcDrillSlot, 1, {0, 0, 2000000, 500000});
    NcElement* circle = body(kNcMillCircle, 2, {5000000, 0, 1000000, 1, 0});
    target(slot);
    EXPECT_EQ(NcTools_SetPathType(w_, kNcMillPath), 1);
    NcElement* fromSlot = first->next;
    EXPECT_EQ(fromSlot->type, kNcMillPath) << "in the slot's place";
    // A slot becomes a plain plunge and extract at its two ends, with no offset for the tool.
    EXPECT_EQ(points(fromSlot->points), "5(0,0) 4(2000000,500000) ");
    target(circle);
    EXPECT_EQ(NcTools_SetPathType(w_, kNcMillPath), 1);
    NcElement* fromCircle = fromSlot->next;
    ASSERT_NE(fromCircle, nullptr);
    EXPECT_EQ(fromCircle->type, kNcMillPath);
    // Side 1 is outside: 1,000,000 plus half of 200,000 gives radius 1,100,000, so the circle
    // starts at x 3,900,000. Unlike a drill circle, a mill circle gets a lead-in: the plunge lies
    // 100,000, one tool radius, above the start of the arc.
    EXPECT_EQ(points(fromCircle->points),
              "5(3900000,100000) 2(3900000,0 c5000000,0 d0) 4(3900000,0) ")
        << "the circle's own outside cut for the 200,000 tool";
}

// Path Direction: a click completes a single selection, which the recorded operation reverses;
// the view's NC words are the command's while it runs and back to 511 and 1023 after.
TEST_F(NcPathEditTest, PathDirectionReversesThePickedPathThroughItsOperation)
{
    NcElement* mill = path({{kNcPlunge, 0, 0}, {kNcPoint, 1000000, 0}, {kNcExtract, 1000000, 1000000}});
    Cmd_Start(w_, 1203);
    EXPECT_EQ(w_->view->optionMasks[0], 1536);
    // In single mode this one click selects the path and issues the operation, with no dialog
    // between them.
    Cmd_SendEvent(w_, 500000, 0, kCmdEventPoint);
    EXPECT_EQ(opsNumbered(10766), std::vector<std::string>{"10766 0 0 0 0 0"});
    EXPECT_EQ(points(mill->points), "5(1000000,1000000) 0(1000000,0) 4(0,0) ");
    // The path must stay as it was left, since a second reversal of it would restore the original
    // order.
    Cmd_SendEvent(w_, 9000000, 9000000, kCmdEventPoint);
    EXPECT_EQ(points(mill->points), "5(1000000,1000000) 0(1000000,0) 4(0,0) ") << "a click on nothing reverses nothing";
    // With nothing selected, stepping back ends the command, and that is when the masks are put
    // back.
    Cmd_SendEvent(w_, 0, 0, kCmdEventBack);
    EXPECT_EQ(w_->command->done, 1);
    EXPECT_EQ(w_->view->optionMasks[0], 511);
    EXPECT_EQ(w_->view->optionMasks[1], 1023);
}

// The drill dialog: a new tool and the other plating are two operations, in that order.
TEST_F(NcPathEditTest, DrillDialogOkIssuesToolThenType)
{
    // Adds a third entry to the drill list, so the choice below is neither the first tool nor the
    // one of either type.
    addTool(table_, 5, kNcTypeDrill, 150000);
    NcElement* drill = addElement(kNcPlatedDrill, 1, 1);
    const int answer = UiResponder_AnswerDialog("NC_DRILL_PATH_PROP_DLG");
    UiResponder_Send(answer, 1001, kCbSetCurSel, 2, 0); // drill tools 1, 4 (either), 5
    UiResponder_SetCheck(answer, 1024, 0);
    UiResponder_SetCheck(answer, 1025, 1);
    UiResponder_Press(answer, 1021);
    w_->interactive = 1;
    Cmd_Start(w_, 1202);
    Cmd_SendEvent(w_, 0, 0, kCmdEventPoint);
    Cmd_SendEvent(w_, 0, 0, kCmdEventEnd);
    // The whole record is compared, not just one operation number, so the order is tested and an
    // extra operation would fail. Type 3 is the unplated drill path.
    EXPECT_EQ(RecordedOps(), (std::vector<std::string>{"10757 5 0 0 0 0", "10761 3 0 0 0 0"}));
    EXPECT_EQ(drill->tool, 5);
    EXPECT_EQ(drill->type, kNcUnplatedDrill);
}

// An operator message's empty text is refused and the dialog stays open with the old text.
TEST_F(NcPathEditTest, OperatorMessageDialogRefusesAnEmptyText)
{
    NcElement* message = body(kNcOperatorMessage, 0, {0, 0});
    Nc_SetElementText(message, "CHANGE BIT");
    // Both attempts belong to one answer. The first OK does not close the dialog, so the steps
    // after it are played into the same one.
    const int answer = UiResponder_AnswerDialog("NC_OPMSG_PATH_PROP_DLG");
    UiResponder_SetText(answer, 1020, "");
    UiResponder_Press(answer, 1021);
    UiResponder_SetText(answer, 1020, "TURN BOARD");
    UiResponder_Press(answer, 1021);
    w_->interactive = 1;
    Cmd_Start(w_, 1202);
    Cmd_SendEvent(w_, 0, 0, kCmdEventPoint);
    Cmd_SendEvent(w_, 0, 0, kCmdEventEnd);
    // Only the second text appears in the record, which shows that the refused one never became an
    // operation.
    EXPECT_EQ(RecordedOps(), (std::vector<std::string>{"10825 0 0 0 0 0 \"TURN BOARD\""}));
    EXPECT_STREQ(message->text, "TURN BOARD");
    ASSERT_EQ(UiResponder_Boxes().size(), 1u);
    EXPECT_NE(UiResponder_Boxes()[0].find("needs a text"), std::string::npos) << UiResponder_Boxes()[0];
}

// The text dialog tests the text as the Drill Text command does: nothing drillable is refused, a
// character the font cannot drill asks, and OK keeps the text in capitals.
TEST_F(NcPathEditTest, DrilledTextDialogTestsTheTextAsDrillTextDoes)
{
    NcElement* text = body(kNcDrilledText, 1, {0, 0, 0});
    Nc_SetElementText(text, "AB");
    // The helper only appends the element, so its drilled points are generated here before a click
    // has to find the text.
    NcEd_RegenerateLayer(w_, layer_);
    const int answer = UiResponder_AnswerDialog("NC_TEXT_PATH_PROP_DLG");
    // Three attempts in one dialog. "<<" has nothing to drill and is refused; "x<" brings a
    // question that is answered with Cancel, so the dialog stays; "a<b" brings the same question,
    // is confirmed and ends as "A<B".
    UiResponder_SetText(answer, 1020, "<<");
    UiResponder_Press(answer, 1021);
    UiResponder_SetText(answer, 1020, "x<");
    UiResponder_Press(answer, 1021);
    UiResponder_SetText(answer, 1020, "a<b");
    UiResponder_Press(answer, 1021);
    // Box answers are used in the order the boxes appear: the warning for the first text, then one
    // question for each of the other two.
    UiResponder_AnswerBox("NC Path Properties", kIdOk); // the warning
    UiResponder_AnswerBox("NC Path Properties", kIdCancel);
    UiResponder_AnswerBox("NC Path Properties", kIdOk);
    w_->interactive = 1;
    Cmd_Start(w_, 1202);
    Cmd_SendEvent(w_, 0, 0, kCmdEventPoint);
    Cmd_SendEvent(w_, 0, 0, kCmdEventEnd);
    ASSERT_EQ(UiResponder_Boxes().size(), 3u);
    EXPECT_NE(UiResponder_Boxes()[0].find("no character"), std::string::npos) << UiResponder_Boxes()[0];
    EXPECT_NE(UiResponder_Boxes()[1].find("'<', "), std::string::npos) << UiResponder_Boxes()[1];
    EXPECT_EQ(RecordedOps(), (std::vector<std::string>{"10764 0 0 0 0 0 \"A<B\""}));
    EXPECT_STREQ(text->text, "A<B");
}

// Operation arguments outside their ranges change nothing.
TEST_F(NcPathEditTest, SelectionOperationsRefuseArgumentsOutOfRange)
{
    NcElement* mill = path({{kNcPlunge, 0, 0}, {kNcExtract, 1000000, 0}});
    struct Row {
        // Taken with the accepted call at the end, the rows mark the limits: side 0 to 2 and index
        // 0 to 99. Tool 0 and tool 101 are refused.
        int32_t op, a1, a2;
    } rows[] = {{10885, 3, 0}, {10885, -1, 0}, {10885, 1, 100}, {10885, 1, -1}, {10887, 0, 0}, {10887, 101, 0}};
    for (const Row& r : rows) {
        select(mill);
        EXPECT_EQ(Cmd_RunOp(w_, r.op, r.a1, r.a2, 0, 0, 0, nullptr), 0) << r.op << " " << r.a1 << " " << r.a2;
        // A refused operation may leave the selection as it was, so it is emptied here to keep the
        // path from being added again by the next row.
        SelList_Clear(Sel_CurrentList(w_));
    }
    EXPECT_EQ(mill->values.compSide, 0);
    EXPECT_EQ(mill->tool, 2);
    select(mill);
    EXPECT_EQ(Cmd_RunOp(w_, 10885, 2, 99, 0, 0, 0, nullptr), 1) << "the last index";
    EXPECT_EQ(mill->values.compIndex, 99);
}

// Each selection operation is an undo step of its own: one Undo takes back only the last.
TEST_F(NcPathEditTest, EachSelectionOperationUndoesOnItsOwn)
{
    NcElement* mill = path({{kNcPlunge, 0, 0}, {kNcExtract, 1000000, 0}});
    NcElement* drill = addElement(kNcPlatedDrill, 1, 1);
    select(mill);
    Cmd_RunOp(w_, 10885, 1, 0, 0, 0, 0, nullptr);
    // The state after the first operation is what both undos below must return to. Going back
    // further would mean that two operations had shared one step.
    const std::string compensated = dump();
    SelList_Append(Sel_CurrentList(w_), SelList_NewItem(kSelNcPoint, layer_, drill, Nc_GetElementFirstPoint(drill), nullptr));
    Cmd_RunOp(w_, 10773, 4, 1, 0, 0, 0, nullptr);
    // Makes sure the hit really moved. If it had not, the undo would have no change of its own to
    // take back and the comparison would prove nothing.
    ASSERT_NE(dump(), compensated);
    Undo_UndoStep(w_);
    EXPECT_EQ(dump(), compensated) << "the hit's change alone is undone";
    select(mill);
    Cmd_RunOp(w_, 10887, 3, 0, 0, 0, 0, nullptr);
    Undo_UndoStep(w_);
    EXPECT_EQ(dump(), compensated) << "the tool's change alone is undone";
}

// Multiple selection: a second pick of a selected path drops it; the tool range leaves out the
// paths of other tools; the object snap is back as it was when the command ends.
TEST_F(NcPathEditTest, MultiplePicksToggleAndTheToolRangeFilters)
{
    NcElement* two = path({{kNcPlunge, 0, 0}, {kNcExtract, 1000000, 0}}, 2);
    NcElement* three = path({{kNcPlunge, 0, 2000000}, {kNcExtract, 1000000, 2000000}}, 3);
    Snap_SetObjectSnap(w_, 0);
    Cmd_Start(w_, 1260);
    Cmd_SendEvent(w_, 0, 0, kCmdEventSuspend);
    // The mode is switched while the command is suspended, as a user would do from another
    // command, and takes effect when it resumes.
    EditSel_MultipleModeOn(w_);
    Cmd_SendEvent(w_, 0, 0, kCmdEventResume);
    Cmd_SendEvent(w_, 500000, 0, kCmdEventPoint);
    Cmd_SendEvent(w_, 500000, 2000000, kCmdEventPoint);
    EXPECT_EQ(SelList_Count(Sel_CurrentList(w_)), 2);
    Cmd_SendEvent(w_, 500000, 0, kCmdEventPoint);
    ASSERT_EQ(SelList_Count(Sel_CurrentList(w_)), 1) << "the second pick drops the path";
    // The second data entry is the element, so this shows that the path left in the list is the
    // one of tool 3.
    EXPECT_EQ(Sel_CurrentList(w_)->first->data[1], three);
    // Emptied first, so that the check after the next click can only be about that click.
    SelList_Clear(Sel_CurrentList(w_));
    Edit_SetToolRefText(w_, "3");
    Cmd_SendEvent(w_, 500000, 0, kCmdEventPoint);
    EXPECT_TRUE(SelList_IsEmpty(Sel_CurrentList(w_))) << "tool 2 is outside the range";
    Cmd_SendEvent(w_, 0, 0, kCmdEventEnd);
    EXPECT_EQ(Snap_IsObjectSnapOn(w_), 0) << "snap as before the command";
    // The command ends with nothing selected, so no compensation was applied along the way.
    EXPECT_EQ(two->values.compSide, 0);
}

// The compensation dialog over a table with compensation values: OK issues the side and the
// listed index chosen, and remembers them for the next time.
TEST_F(NcPathEditTest, CompensationDialogIssuesSideAndIndexAndRemembersThem)
{
    table_->useComp = 1;
    NcElement* mill = path({{kNcPlunge, 0, 0}, {kNcExtract, 1000000, 0}});
    const int answer = UiResponder_AnswerDialog("NC_COMPENSATION_DLG");
    UiResponder_SetCheck(answer, 1005, 0);
    UiResponder_SetCheck(answer, 1006, 1); // Right
    // Entry 7 gives index 7, so the list starts with index 0.
    UiResponder_Send(answer, 1009, kCbSetCurSel, 7, 0);
    UiResponder_Press(answer, 1021);
    w_->interactive = 1;
    Cmd_Start(w_, 1260);
    Cmd_SendEvent(w_, 500000, 0, kCmdEventPoint);
    EXPECT_EQ(opsNumbered(10885), std::vector<std::string>{"10885 2 7 0 0 0"});
    EXPECT_EQ(mill->values.compSide, 2);
    EXPECT_EQ(mill->values.compIndex, 7);
    // The second dialog is confirmed untouched. It can only give side 2 and index 7 again if the
    // first choice was remembered.
    const int again = UiResponder_AnswerDialog("NC_COMPENSATION_DLG");
    UiResponder_Press(again, 1021);
    Cmd_SendEvent(w_, 500000, 0, kCmdEventPoint);
    Cmd_SendEvent(w_, 0, 0, kCmdEventEnd);
    EXPECT_EQ(opsNumbered(10885), (std::vector<std::string>{"10885 2 7 0 0 0", "10885 2 7 0 0 0"}))
        << "the dialog offers the values used last";
}

TEST_F(NcPathEditTest, ToolDialogWithoutAFittingToolWarnsAndChangesNothing)
{
    // Leaves tool 1 for drilling and 2, 3 and 4 for milling, so no tool suits both kinds of path
    // in the selection.
    NcTool_FindTool(table_, 4)->type = kNcTypeMill;
    path({{kNcPlunge, 0, 0}, {kNcExtract, 1000000, 0}});
    addElement(kNcPlatedDrill, 1, 1);
    w_->interactive = 1;
    Cmd_Start(w_, 1262);
    Cmd_SendEvent(w_, 0, 0, kCmdEventSuspend);
    EditSel_GroupModeOn(w_);
    Cmd_SendEvent(w_, 0, 0, kCmdEventResume);
    Cmd_SendEvent(w_, -500000, -500000, kCmdEventPoint);
    Cmd_SendEvent(w_, 3000000, 500000, kCmdEventPoint);
    Cmd_SendEvent(w_, 0, 0, kCmdEventBack);
    Cmd_SendEvent(w_, 0, 0, kCmdEventEnd);
    EXPECT_TRUE(opsNumbered(10887).empty()) << "a mixed selection and no tool of either type";
    ASSERT_EQ(UiResponder_Boxes().size(), 1u);
    EXPECT_NE(UiResponder_Boxes()[0].find("Path Tool"), std::string::npos) << UiResponder_Boxes()[0];
}

// A property change regenerates the element: the compensated list follows the new side.
TEST_F(NcPathEditTest, ACompensationChangeRegeneratesTheCompensatedPath)
{
    NcElement* mill = path({{kNcPlunge, 0, 0}, {kNcExtract, 1000000, 0}});
    target(mill);
    ASSERT_EQ(NcTools_SetPathCompensation(w_, 1, 0), 1);
    ASSERT_NE(Nc_GetMillPathCompPoints(mill), nullptr);
    // The path runs towards larger x, so its left is towards larger y. Half of 200,000 moves both
    // ends to y 100,000, and side 2 below moves them to -100,000.
    EXPECT_EQ(points(Nc_GetMillPathCompPoints(mill)), "5(0,100000) 4(1000000,100000) ")
        << "left of the path by the 200,000 tool's radius";
    ASSERT_EQ(NcTools_SetPathCompensation(w_, 2, 0), 1);
    EXPECT_EQ(points(Nc_GetMillPathCompPoints(mill)), "5(0,-100000) 4(1000000,-100000) ");
}

// A feed rate the field cannot hold gives its own message (not the number-format one) and
// nothing is applied; the side None clears the compensation.
TEST_F(NcPathEditTest, MillDialogRefusesAFeedRateTooLargeAndAppliesSideNone)
{
    w_->settings->unit = 1;
    NcElement* mill = path({{kNcPlunge, 0, 0}, {kNcExtract, 5000000, 0}});
    mill->values.compSide = 1;
    const int answer = UiResponder_AnswerDialog("NC_MILL_PATH_PROP_DLG");
    // The stored rate is a 32-bit number of internal units per second. Its largest value,
    // 2,147,483,647, divided by 500,000 per mm is the 4294.967 mm/s quoted in the message.
    UiResponder_SetText(answer, 1002, "9999999");
    UiResponder_Press(answer, 1021);
    // The dialog is still open with the refused rate, so the field is emptied to mean the tool's
    // own rate, which matches the stored 0 and issues nothing.
    UiResponder_SetText(answer, 1002, "");
    UiResponder_SetCheck(answer, 1007, 0);
    UiResponder_SetCheck(answer, 1005, 1);
    UiResponder_Press(answer, 1021);
    w_->interactive = 1;
    Cmd_Start(w_, 1202);
    Cmd_SendEvent(w_, 2500000, 0, kCmdEventPoint);
    Cmd_SendEvent(w_, 0, 0, kCmdEventEnd);
    ASSERT_EQ(UiResponder_Boxes().size(), 1u);
    EXPECT_NE(UiResponder_Boxes()[0].find("too large. The largest feed rate is 4294.967 mm/s"), std::string::npos)
        << UiResponder_Boxes()[0];
    EXPECT_EQ(RecordedOps(), std::vector<std::string>{"10759 0 0 0 0 0"});
    EXPECT_EQ(mill->values.compSide, 0);
}

TEST_F(NcPathEditTest, TextDirectionStoresVerticalAsOne)
{
    NcElement* text = body(kNcDrilledText, 1, {0, 0, 0});
    Nc_SetElementText(text, "AB");
    target(text);
    // Any nonzero argument means vertical and is stored as 1, so asking with 1 afterwards finds no
    // difference and reports no change.
    EXPECT_EQ(NcTools_SetPathTextDirection(w_, 5), 1);
    EXPECT_EQ(text->values.body[2], 1);
    EXPECT_EQ(NcTools_SetPathTextDirection(w_, 1), 0) << "already vertical";
    EXPECT_EQ(NcTools_SetPathText(w_, ""), 0) << "an empty text is refused";
    EXPECT_EQ(NcTools_SetPathText(w_, "CD"), 1);
    EXPECT_STREQ(text->text, "CD");
}

// The slot dialog's OK issues exactly the operations of the fields that changed: an untouched OK
// issues nothing, a feed rate its operation, another form its type; a drilled slot's tool comes
// before its type.
TEST_F(NcPathEditTest, SlotDialogOkIssuesOnlyTheChangedFields)
{
    w_->settings->unit = 1;
    w_->settings->machineType[2] = 6; // metres per minute
    addTool(table_, 5, kNcTypeDrill, 150000);
    // Null, 0 and -1 leave a field as the dialog shows it, so each row touches just the fields
    // whose operations it expects.
    struct Row {
        const char* fault;
        const char* feed; // null: the field as shown
        int form;         // 0: the form as shown
        int toolIndex;    // -1: the tool as shown
        std::vector<std::string> ops;
    } rows[] = {
        {"an untouched OK issues nothing", nullptr, 0, -1, {}},
        {"a new feed rate is one operation", "0.060", 0, -1, {"10760 500000 0 0 0 0"}},
        {"the path form is a type change", nullptr, 1013, -1, {"10761 " + std::to_string(kNcMillPath) + " 0 0 0 0"}},
        {"a drilled slot: the drill tool, then the type", nullptr, 1012, 2,
         {"10757 5 0 0 0 0", "10761 " + std::to_string(kNcDrillSlot) + " 0 0 0 0"}},
    };
    int32_t y = 0;
    for (const Row& r : rows) {
        // Earlier slots stay in the layer, so each row is set 5,000,000 away from the last and its
        // click at the slot's middle finds only its own.
        y += 5000000; // each row picks its own slot
        body(kNcMillSlot, 2, {0, y, 2000000, y});
        const int answer = UiResponder_AnswerDialog("NC_SLOT_PATH_PROP_DLG");
        if (r.feed)
            UiResponder_SetText(answer, 1002, r.feed);
        if (r.form) {
            UiResponder_SetCheck(answer, 1011, 0);
            UiResponder_SetCheck(answer, r.form, 1);
            // Pressing the form button makes the dialog switch its controls to that form. This
            // must come before the tool is chosen, as entry 2 is tool 5 only in the drill list of
            // 1, 4 and 5.
            UiResponder_Press(answer, r.form); // the form's controls follow it
        }
        if (r.toolIndex >= 0)
            UiResponder_Send(answer, 1001, kCbSetCurSel, r.toolIndex, 0);
        UiResponder_Press(answer, 1021);
        // The record builds up over the rows, so it is emptied here to compare this row's
        // operations alone.
        RecordedOps().clear();
        w_->interactive = 1;
        Cmd_Start(w_, 1202);
        Cmd_SendEvent(w_, 1000000, y, kCmdEventPoint);
        Cmd_SendEvent(w_, 0, 0, kCmdEventEnd);
        EXPECT_EQ(RecordedOps(), r.ops) << r.fault;
        for (const std::string& b : UiResponder_Boxes())
            ADD_FAILURE() << r.fault << ": " << b;
        // Drops the boxes and answers of this row, so that they cannot be counted or played in the
        // next one.
        UiResponder_Clear();
    }
}

} // namespace
