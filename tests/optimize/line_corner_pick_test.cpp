// The picking of the line corner commands: what the pick filter lets through (the current drawing
// layer, the D-code and tool filters, the mill path point kinds), points that toggle picks,
// multiple picking and windows that gather until "back" acts, windows outside, the drawing layer
// changed while the command is suspended, the question at a pad or a junction on a single pick,
// and a recorded run replayed as a macro.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "conv_fixture.h"
#include "core/mem_alloc.h"
#include "dispatch/mac_journal.h"
#include "edit/select/edit_options.h"
#include "edit/select/edit_select.h"
#include "edit/select/edit_toolbar.h"
#include "journal/undo_journal.h"
#include "model/design_data.h"
#include "model/item_ops.h"
#include "model/item_ref.h"
#include "model/net_node.h"
#include "model/vertex.h"
#include "nc_mill_path.h"
#include "ncdata/nc_data.h"
#include "optimize/d2f.h"
#include "optimize/line_corner.h"
#include "support/temp_dir.h"

namespace line_corner_pick_test {

using namespace conv_test;

constexpr int32_t kChamfer = 1271;
constexpr int32_t kFillet = 1272;
constexpr int32_t kNcChamfer = 1273;

class CornerPicks : public ConvTest {
protected:
    void SetUp() override
    {
        ConvTest::SetUp();
        ASSERT_NE(getcwd(here, sizeof here), nullptr);
        ASSERT_EQ(chdir(dir.path().c_str()), 0);
        D2f_RegisterCommands();
        Edit_RegisterSelectionModes();
        prepare();
    }
    void TearDown() override
    {
        EXPECT_EQ(chdir(here), 0);
        ConvTest::TearDown();
    }
    // The design's settings and view for a run: a 50 mil chamfer, 2 mil a pixel with a snap range
    // of 5 pixels (picks reach 10 mil), plain single selection.
    void prepare()
    {
        D2f_State(w)->lineCorners = LineCornerParams{};
        D2f_State(w)->lineCorners.chamferDistance = 50 * kMil;
        for (int e = 0; e < kWsEditors; ++e) {
            w->view->worldSize[e].x = 2000 * kMil;
            w->view->screenSize[e].x = 1000;
        }
        Snap_SetPixelRange(w, 5);
        w->view->cursorMode = kEditModeSingle;
        pen = Dcode_Define(table, 1, 10 * kMil, 0, 0, nullptr, nullptr);
    }
    Item* line(Layer* on, std::initializer_list<GeomPoint> points, int32_t aperture = -1)
    {
        SList* v = Node_NewList();
        for (const GeomPoint& p : points)
            Vtx_Append(v, p.x, p.y, 0);
        const DrawAttr attr{on, aperture < 0 ? pen : aperture, 0, -1};
        return Item_CreateLine(w, Dsn_Of(w)->items, v, &attr, nullptr, 1);
    }
    // A right angle at (x + 500, y) on the layer.
    Item* corner(Layer* on, int32_t x, int32_t y)
    {
        return line(on, {{x, y}, {x + 500 * kMil, y}, {x + 500 * kMil, y + 500 * kMil}});
    }
    // The vertex count of every LINE of the layer, by the place of its first vertex (y, then x).
    std::vector<int> counts(Layer* on) const
    {
        std::vector<std::pair<std::pair<int32_t, int32_t>, int>> lines;
        for (ItemRef* r = Item_FirstRef(on->itemRefs); r; r = r->next)
            if (Item_GetKind(r->item) == kItemLine) {
                const Vertex* v = Vtx_First(r->item->line.vertices);
                lines.push_back({{v->y, v->x}, r->item->line.vertices->count});
            }
        std::sort(lines.begin(), lines.end());
        std::vector<int> out;
        for (const auto& l : lines)
            out.push_back(l.second);
        return out;
    }
    void point(int32_t x, int32_t y) { Cmd_SendEvent(w, x, y, kCmdEventPoint); }
    void back() { Cmd_SendEvent(w, 0, 0, kCmdEventBack); }
    void end() { Cmd_SendEvent(w, 0, 0, kCmdEventEnd); }
    bool running() const { return w->command && !w->command->done; }
    // A selection mode command given while the corner command runs (it suspends and resumes it).
    void mode(int32_t command) { Cmd_Start(w, command); }

    TempDir dir;
    char here[4096] = "";
    int32_t pen = 0;
};

// Process-wide for the captureless tool bar services: the controls of the last bar built, and
// whether the editor's own bar came back.
std::vector<int32_t>& barControls()
{
    static std::vector<int32_t> ids;
    return ids;
}
bool& barRestored()
{
    static bool restored = false;
    return restored;
}

// Picking singly, a point acts at once on the corner at it; a point where nothing is picks
// nothing and shows nothing. The command's tool bar holds the set-back and the two angle lists
// while it runs.
TEST_F(CornerPicks, ASinglePickActsAtOnce)
{
    corner(layer, 0, 0);
    barControls().clear();
    barRestored() = false;
    Edit_Services().buildToolBar = [](Workspace*, const EditToolBarEntry* entries, int count) {
        barControls().clear();
        for (int i = 0; i < count; ++i)
            if (entries[i].kind == kEditTbControl)
                barControls().push_back(entries[i].id);
    };
    Edit_Services().restoreToolBar = [](Workspace*) { barRestored() = true; };
    Cmd_Start(w, kChamfer);
    EXPECT_EQ(barControls(), (std::vector<int32_t>{1104, 1208, 1209, 1212, 1213, 1214, 1215, 1128, 1153}));
    point(100 * kMil, 300 * kMil);
    EXPECT_TRUE(UiResponder_Boxes().empty());
    point(500 * kMil + 4 * kMil, 3 * kMil);
    EXPECT_EQ(counts(layer), std::vector<int>{4});
    EXPECT_TRUE(running()) << "the command goes on after acting";
    EXPECT_TRUE(SelList_IsEmpty(Sel_CurrentList(w)));
    EXPECT_FALSE(barRestored());
    end();
    EXPECT_FALSE(running());
    EXPECT_TRUE(barRestored());
    Edit_Services().buildToolBar.reset();
    Edit_Services().restoreToolBar.reset();
}

// Without memory for its pick filter the command ends at once.
TEST_F(CornerPicks, WithoutMemoryForTheFilterTheCommandEnds)
{
    corner(layer, 0, 0);
    Mem_FailAllocationAfter(1);
    Cmd_Start(w, kChamfer);
    Mem_FailAllocationAfter(0);
    EXPECT_FALSE(running());
    point(500 * kMil, 0);
    EXPECT_EQ(counts(layer), std::vector<int>{3});
}

// Multiple picking: points gather corners (a second point on a picked corner drops it again) and
// only "back" acts; "back" with nothing picked ends the command.
TEST_F(CornerPicks, MultiplePicksToggleAndGatherUntilBack)
{
    corner(layer, 0, 0);
    corner(layer, 0, 1000 * kMil);
    corner(layer, 0, 2000 * kMil);
    Cmd_Start(w, kChamfer);
    mode(kEditCmdMultiple);
    point(500 * kMil, 0);
    point(500 * kMil, 1000 * kMil);
    point(500 * kMil, 2000 * kMil);
    point(500 * kMil + 2 * kMil, 1000 * kMil); // the second corner again: dropped
    EXPECT_EQ(counts(layer), (std::vector<int>{3, 3, 3})) << "nothing acts before back";
    back();
    EXPECT_EQ(counts(layer), (std::vector<int>{4, 3, 4}));
    EXPECT_TRUE(running());
    back();
    EXPECT_FALSE(running());
    EXPECT_EQ(w->view->cursorMode & kEditModeMultiple, 0) << "the end turns multiple picking off";
}

// Group mode turned on while the command runs: windows gather the corners inside, "back" acts on
// them all; a "back" between the window's corners only drops the first corner.
TEST_F(CornerPicks, WindowsGatherAndBackActs)
{
    corner(layer, 0, 0);
    corner(layer, 0, 1000 * kMil);
    corner(layer, 2000 * kMil, 0);
    Cmd_Start(w, kChamfer);
    mode(kEditCmdGroup);
    point(-10 * kMil, -10 * kMil);
    back(); // the first corner dropped
    EXPECT_TRUE(running());
    point(400 * kMil, -10 * kMil);
    point(600 * kMil, 1100 * kMil);
    EXPECT_EQ(counts(layer), (std::vector<int>{3, 3, 3}));
    back();
    EXPECT_EQ(counts(layer), (std::vector<int>{4, 3, 4}));
    EXPECT_FALSE(std::filesystem::exists(dir.file("chamfer.err"))) << "a log without lines is removed";
    end();
}

// Only the current drawing layer's lines of the D-code filter's pens are picked.
TEST_F(CornerPicks, TheFilterTakesTheDrawingLayerAndTheDcodeFilter)
{
    Layer* other = Layer_AppendNew(w->layers);
    Layer_SetState(other, kLayerShown);
    corner(other, 0, 0);
    const int32_t wide = Dcode_Define(table, 2, 20 * kMil, 0, 0, nullptr, nullptr);
    line(layer, {{0, 1000 * kMil}, {500 * kMil, 1000 * kMil}, {500 * kMil, 1500 * kMil}}, wide);
    ASSERT_EQ(Edit_SetDcodeText(w, std::to_string(ApBase_DcodeIndexToNumber(pen)).c_str()), 1);
    Cmd_Start(w, kChamfer);
    point(500 * kMil, 0);
    point(500 * kMil, 1000 * kMil);
    end();
    EXPECT_EQ(counts(other), std::vector<int>{3}) << "another layer";
    EXPECT_EQ(counts(layer), std::vector<int>{3}) << "a pen the D-code filter leaves out";
    ASSERT_EQ(Edit_SetDcodeText(w, ""), 1);
    Cmd_Start(w, kChamfer);
    point(500 * kMil, 1000 * kMil);
    end();
    EXPECT_EQ(counts(layer), std::vector<int>{4});
}

// A drawing layer changed while the command is suspended: the picks so far are dropped and the
// new layer's corners are picked.
TEST_F(CornerPicks, AnotherDrawingLayerAtResumeDropsThePicks)
{
    Layer* other = Layer_AppendNew(w->layers);
    Layer_SetState(other, kLayerShown);
    corner(layer, 0, 0);
    corner(other, 0, 1000 * kMil);
    Cmd_Start(w, kChamfer);
    mode(kEditCmdMultiple);
    point(500 * kMil, 0);
    EXPECT_FALSE(SelList_IsEmpty(Sel_CurrentList(w)));
    Cmd_SendEvent(w, 0, 0, kCmdEventSuspend);
    w->drawAttr->layer = other;
    Cmd_SendEvent(w, 0, 0, kCmdEventResume);
    EXPECT_TRUE(SelList_IsEmpty(Sel_CurrentList(w)));
    point(500 * kMil, 0); // the first layer's corner: no longer picked
    point(500 * kMil, 1000 * kMil);
    back();
    end();
    EXPECT_EQ(counts(layer), std::vector<int>{3});
    EXPECT_EQ(counts(other), std::vector<int>{4});
}

// A single pick of a corner at a pad or where another line meets it asks whether to treat it all
// the same (795/7, 795/8): No leaves it, Yes treats it. In a window it would be logged instead.
TEST_F(CornerPicks, ASinglePickAtAPadOrAJunctionAsks)
{
    const int32_t pad = Dcode_Define(table, 3, 60 * kMil, 0, 0, nullptr, nullptr);
    for (int answer : {kIdNo, kIdYes}) {
        SCOPED_TRACE(answer == kIdYes ? "Yes" : "No");
        for (ItemRef* r = Item_FirstRef(layer->itemRefs); r; r = Item_FirstRef(layer->itemRefs))
            Item_Delete(w, Dsn_Of(w)->items, r->item, 1);
        corner(layer, 0, 0);
        Node_Create(w, Dsn_Of(w)->freeNodes, 500 * kMil, 0, layer, pad, nullptr, 1);
        line(layer, {{0, 1000 * kMil}, {500 * kMil, 1000 * kMil}, {500 * kMil, 1500 * kMil}});
        line(layer, {{500 * kMil, 1000 * kMil}, {900 * kMil, 1000 * kMil}}, pad);
        UiResponder_Clear();
        UiResponder_AnswerBox("*", answer);
        UiResponder_AnswerBox("*", answer);
        Cmd_Start(w, kChamfer);
        point(500 * kMil, 0);
        point(500 * kMil, 1000 * kMil);
        end();
        const std::vector<std::string> boxes = UiResponder_Boxes();
        ASSERT_EQ(boxes.size(), 2u);
        EXPECT_NE(boxes[0].find(Msg_GetText(795, 3)), std::string::npos) << boxes[0];
        EXPECT_NE(boxes[1].find(Msg_GetText(795, 3)), std::string::npos) << boxes[1];
        const int treated = answer == kIdYes ? 4 : 3;
        EXPECT_EQ(counts(layer), (std::vector<int>{treated, treated, 2}));
    }
    EXPECT_FALSE(std::filesystem::exists(dir.file("chamfer.err"))) << "a single pick writes no log";
}

// A single pick of a corner that does not qualify says so (795/14); the fillet command likewise.
TEST_F(CornerPicks, ASinglePickThatDoesNotQualifySaysSo)
{
    line(layer, {{0, 0}, {500 * kMil, 0}, {0, 500 * kMil}}); // 45 degrees
    for (int32_t command : {kChamfer, kFillet}) {
        UiResponder_Clear();
        Cmd_Start(w, command);
        point(500 * kMil, 0);
        end();
        ASSERT_EQ(UiResponder_Boxes().size(), 1u);
        EXPECT_NE(UiResponder_Boxes()[0].find(Msg_GetText(795, command == kChamfer ? 3 : 4)), std::string::npos);
    }
    EXPECT_EQ(counts(layer), std::vector<int>{3});
}

// The macro statements of a run: a command started (its id) or an event at a point.
struct Statement {
    int32_t command; // 0 for an event
    int32_t x, y, event;
};
std::vector<Statement>& statements()
{
    static std::vector<Statement> s;
    return s;
}

// A recorded run (multiple picks with one toggled off, a window, back) replayed as a macro on a
// second design does what the run did.
TEST_F(CornerPicks, ARecordedRunReplaysTheSame)
{
    auto data = [&] {
        corner(layer, 0, 0);
        corner(layer, 0, 1000 * kMil);
        corner(layer, 0, 2000 * kMil);
        corner(layer, 2000 * kMil, 0);
    };
    data();
    statements().clear();
    MacJournal journal{};
    journal.recordEvent = [](Workspace* at, int32_t x, int32_t y, int32_t event) {
        statements().push_back({event == kCmdEventStart ? at->command->commandId : 0, x, y, event});
    };
    Cmd_MacSetJournal(&journal);
    Cmd_Start(w, kChamfer);
    mode(kEditCmdMultiple);
    point(500 * kMil, 0);
    point(500 * kMil, 1000 * kMil);
    point(500 * kMil, 1000 * kMil);
    mode(kEditCmdGroup);
    point(2400 * kMil, -10 * kMil);
    point(2600 * kMil, 10 * kMil);
    back();
    end();
    Cmd_MacSetJournal(nullptr);
    const std::vector<int> wanted = counts(layer);
    EXPECT_EQ(wanted, (std::vector<int>{4, 4, 3, 3}));
    secondDesign();
    prepare();
    data();
    w->interactive = 0;
    for (const Statement& st : statements()) {
        if (st.command)
            Cmd_Start(w, st.command);
        else
            Cmd_SendEvent(w, st.x, st.y, st.event);
    }
    EXPECT_EQ(counts(layer), wanted);
}

// The NC editor's commands pick POINT and PLUNGE points of the drawing layer's mill paths; an
// outside window treats the corners outside it.
class NcCornerPicks : public CornerPicks {
protected:
    void SetUp() override
    {
        CornerPicks::SetUp();
        NcData_RegisterUndoKinds();
        if (!Nc_State(w))
            Core_SetRecord(w, kWsSlotNcState, &state, nullptr);
        ncLayer = Layer_AppendNew(w->layers);
        Layer_SetType(ncLayer, kLayerTypeNc);
        ncLayer->ncTable = Nc_NewToolTable(w, 1);
        Nc_AddTool(ncLayer->ncTable, 1, 10 * kMil);
        for (Layer* l = w->layers->head; l; l = l->next)
            Layer_SetState(l, l == ncLayer ? kLayerShown : kLayerHidden);
        w->drawAttr->layer = ncLayer;
    }
    void TearDown() override
    {
        Undo_ResetJournals(w);
        Nc_FreeElementList(w, ncLayer, &ncLayer->ncElements);
        Nc_FreeToolTables(w);
        if (Nc_State(w) == &state)
            Core_TakeRecord(w, kWsSlotNcState);
        CornerPicks::TearDown();
    }
    NcElement* millPath(std::initializer_list<GeomPoint> points)
    {
        return Test_AppendMillPath(ncLayer, points);
    }
    static int count(const NcElement* e)
    {
        int n = 0;
        for (auto* p = static_cast<const NcPoint*>(e->points->head); p; p = p->next)
            ++n;
        return n;
    }
    Layer* ncLayer = nullptr;
    NcState state;
};

TEST_F(NcCornerPicks, AnOutsideWindowTreatsTheCornersOutsideIt)
{
    NcElement* a = millPath({{0, 0}, {500 * kMil, 0}, {500 * kMil, 500 * kMil}});
    NcElement* b = millPath({{0, 1000 * kMil}, {500 * kMil, 1000 * kMil}, {500 * kMil, 1500 * kMil}});
    NcElement* c = millPath({{2000 * kMil, 0}, {2500 * kMil, 0}, {2500 * kMil, 500 * kMil}});
    Cmd_Start(w, kNcChamfer);
    mode(kEditCmdGroup);
    mode(kEditCmdOutside);
    point(400 * kMil, -100 * kMil);
    point(600 * kMil, 100 * kMil);
    back();
    end();
    EXPECT_EQ(count(a), 3) << "inside the window";
    EXPECT_EQ(count(b), 4);
    EXPECT_EQ(count(c), 4);
    EXPECT_EQ(w->view->cursorMode & (kEditModeOutside | kEditModeGroup), 0) << "the end turns the modes off";
}

// A window whose edge passes 3 mil from a corner (the tool is 10 mil): without crossing the
// corner is not inside, with crossing it is picked.
TEST_F(NcCornerPicks, ACrossingWindowTakesTheCornersItTouches)
{
    NcElement* a = millPath({{0, 0}, {500 * kMil, 0}, {500 * kMil, 500 * kMil}});
    for (bool crossing : {false, true}) {
        Cmd_Start(w, kNcChamfer);
        mode(kEditCmdGroup);
        if (crossing)
            mode(kEditCmdCross);
        point(400 * kMil, -100 * kMil);
        point(497 * kMil, 100 * kMil);
        back();
        end();
        EXPECT_EQ(count(a), crossing ? 4 : 3) << (crossing ? "crossing" : "inside");
    }
}

// The path's EXTRACT point is no corner to pick; the tool filter leaves out other tools' paths.
TEST_F(NcCornerPicks, OnlyCornerPointsOfTheToolFilterArePicked)
{
    Nc_AddTool(ncLayer->ncTable, 2, 20 * kMil);
    NcElement* a = millPath({{0, 0}, {500 * kMil, 0}, {500 * kMil, 500 * kMil}});
    NcElement* b = millPath({{0, 1000 * kMil}, {500 * kMil, 1000 * kMil}, {500 * kMil, 1500 * kMil}});
    b->tool = 2;
    ASSERT_EQ(Edit_SetToolRefText(w, "1"), 1);
    Cmd_Start(w, kNcChamfer);
    point(500 * kMil, 500 * kMil); // the extract point
    EXPECT_TRUE(UiResponder_Boxes().empty()) << "nothing picked, nothing refused";
    point(500 * kMil, 1000 * kMil);
    point(500 * kMil, 0);
    end();
    EXPECT_EQ(count(a), 4);
    EXPECT_EQ(count(b), 3);
}

} // namespace line_corner_pick_test
