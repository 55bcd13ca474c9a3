// The Explode commands through the command road on the fixture design: a picked component is
// exploded once the user confirms; Cancel lets the pick go; Back with nothing picked ends the
// command; each entry picks only what its kind explodes and warns before what cannot be undone.
// The recorded session replays headless to the same design.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dispatch/cmd_command.h"
#include "dispatch/mac_journal.h"
#include "picking/snap_obj.h"
#include "edit/explode/explode.h"
#include "edit/explode/explode_cmd.h"
#include "edit/select/edit_select.h"
#include "edit/xform/xf_transform.h"
#include "edit_road_fixture.h"
#include "model/comp.h"
#include "model/net_node.h"
#include "model/padstack.h"
#include "model/via.h"
#include "platform/ui/ui_msgbox.h"
#include "support/design_dump.h"

namespace {

struct Recorded {
    bool isOp;
    int32_t a[3]; // x, y, event / op, a1, unused
};
std::vector<Recorded>* gLines = nullptr;

class ExplodeCmdTest : public EditRoadTest {
protected:
    void registerCommands() override
    {
        Explode_RegisterOps();
        Explode_RegisterPartCommands();
    }
    void prepare() override
    {
        Edit_RegisterUndoKinds();
        Snap_SetPixelRange(w_, 4);
    }
    void SetUp() override
    {
        EditRoadTest::SetUp();
        journal_.recordEvent = [](Workspace*, int32_t x, int32_t y, int32_t event) {
            if (gLines)
                gLines->push_back({false, {x, y, event}});
        };
        journal_.recordOp = [](Workspace*, int32_t op, int32_t a1, int32_t, int32_t, int32_t, int32_t, const char*) {
            if (gLines)
                gLines->push_back({true, {op, a1, 0}});
        };
        Cmd_MacSetJournal(&journal_);
        gLines = &lines_;
    }
    void TearDown() override
    {
        gLines = nullptr;
        Cmd_MacSetJournal(nullptr);
        EditRoadTest::TearDown();
    }
    bool placed(const PlacedComp* c)
    {
        for (const PlacedComp* p = Comp_DesignList(w_)->head; p; p = p->next)
            if (p == c)
                return true;
        return false;
    }
    std::string dump() { return Dump_Design(w_); }

    MacJournal journal_{};
    std::vector<Recorded> lines_;
};

// The component under the pick is exploded after OK, for either command id; the command stays for
// the next pick and the end event finishes it.
TEST_F(ExplodeCmdTest, PickedComponentIsExplodedAfterOk)
{
    for (int32_t id : {338, 344}) {
        rebuild();
        UiResponder_AnswerBox("Explode Part", kIdOk);
        Cmd_Start(w_, id);
        Cmd_SendEvent(w_, 100000, 0, kCmdEventPoint);
        EXPECT_EQ(UiResponder_Pending(), 0) << "the question was asked";
        EXPECT_FALSE(placed(d_.r1)) << id;
        EXPECT_TRUE(placed(d_.r2));
        EXPECT_EQ(w_->command->commandId, id) << "the command stays for the next pick";
        Cmd_SendEvent(w_, 0, 0, kCmdEventEnd);
        EXPECT_EQ(w_->command->commandId, 0);
    }
}

// Cancel lets the pick go and changes nothing; a pick on nothing asks nothing; Back with nothing
// picked ends the command.
TEST_F(ExplodeCmdTest, CancelKeepsTheDesignAndBackEnds)
{
    const std::string before = dump();
    UiResponder_AnswerBox("Explode Part", kIdCancel);
    Cmd_Start(w_, 338);
    Cmd_SendEvent(w_, 100000, 0, kCmdEventPoint);
    EXPECT_TRUE(placed(d_.r1));
    EXPECT_TRUE(SelList_IsEmpty(Sel_CurrentList(w_)));
    Cmd_SendEvent(w_, 9000000, 9000000, kCmdEventPoint);
    EXPECT_EQ(UiResponder_Boxes().size(), 1u) << "an empty pick asks nothing";
    EXPECT_EQ(dump(), before);
    Cmd_SendEvent(w_, 0, 0, kCmdEventBack);
    EXPECT_EQ(w_->command->commandId, 0) << "Back with nothing picked ends the command";
}

// The session's events and its recorded operation, played on a fresh design as a macro plays them
// (no question), give the same design.
TEST_F(ExplodeCmdTest, RecordedSessionReplaysToTheSameDesign)
{
    UiResponder_AnswerBox("Explode Part", kIdOk);
    Cmd_Start(w_, 338);
    Cmd_SendEvent(w_, 100000, 0, kCmdEventPoint);
    Cmd_SendEvent(w_, 0, 0, kCmdEventEnd);
    const std::string exploded = dump();
    const std::vector<Recorded> session = lines_;
    ASSERT_TRUE(std::any_of(session.begin(), session.end(), [](const Recorded& r) { return r.isOp && r.a[0] == kOpExplodeFill; }));

    gLines = nullptr;
    rebuild();
    w_->interactive = 0;
    Cmd_Start(w_, 338);
    for (const Recorded& r : session) {
        if (r.isOp)
            Cmd_RunOp(w_, r.a[0], r.a[1], 0, 0, 0, 0, nullptr);
        else if (r.a[2] != kCmdEventStart)
            Cmd_SendEvent(w_, r.a[0], r.a[1], r.a[2]);
    }
    EXPECT_EQ(UiResponder_Boxes().size(), 1u) << "the replay asked nothing";
    EXPECT_EQ(dump(), exploded);
}

struct KindPick {
    int32_t command;
    int32_t x, y;
    const char* caption; // of the question; null: the pick finds nothing of the kind, nothing is asked
};

// Each entry picks what its kind explodes and nothing else: a via for PadStack but not a flash, no
// flash of a standard aperture for Custom, a net by its line for Net (with the warning that it
// cannot be undone), a polygon for Vector Polygon (the same warning), a text for Text.
TEST_F(ExplodeCmdTest, EachEntryPicksOnlyItsKind)
{
    const KindPick rows[] = {
        {336, 70000, 0, "Explode"},       {336, 60000, 0, nullptr},
        {334, 60000, 0, nullptr},         {335, 5000, -10000, "Explode Net"},
        {335, 70000, 0, nullptr},         {339, 40000, 30000, "Explode Polygon"},
        {339, 60000, 0, nullptr},         {340, 70000, 0, nullptr},
        {340, 5000, 20000, "Explode"},    {339, 5000, 20000, nullptr},
        {333, 70000, 0, "Explode"},       {333, 5000, -10000, "Explode Net"},
    };
    for (const KindPick& r : rows) {
        rebuild();
        UiResponder_Clear();
        UiResponder_AnswerBox("*", kIdCancel);
        Cmd_Start(w_, r.command);
        Cmd_SendEvent(w_, r.x, r.y, kCmdEventPoint);
        const std::vector<std::string> boxes = UiResponder_Boxes();
        if (!r.caption) {
            EXPECT_TRUE(boxes.empty()) << r.command << " at " << r.x << "," << r.y << ": " << boxes.front();
        } else {
            ASSERT_EQ(boxes.size(), 1u) << r.command << " at " << r.x << "," << r.y;
            EXPECT_EQ(boxes[0].rfind(std::string("[") + r.caption + "]", 0), 0u) << r.command << ": " << boxes[0];
        }
        Cmd_SendEvent(w_, 0, 0, kCmdEventEnd);
        EXPECT_EQ(w_->command->commandId, 0);
    }
}

// With multiple selection each pick adds to the selection and Back explodes them together; with
// group selection the two corners of a window pick what lies inside it (not U1 beyond it).
TEST_F(ExplodeCmdTest, MultipleAndGroupSelectionExplodeTogetherOnBack)
{
    for (bool group : {false, true}) {
        rebuild();
        UiResponder_Clear();
        UiResponder_AnswerBox("Explode Part", kIdOk);
        group ? EditSel_GroupModeOn(w_) : EditSel_MultipleModeOn(w_);
        Cmd_Start(w_, 338);
        if (group) {
            Cmd_SendEvent(w_, 90000, -30000, kCmdEventPoint);
            EXPECT_TRUE(placed(d_.r1)) << "a first corner picks nothing";
            Cmd_SendEvent(w_, 130000, 30000, kCmdEventPoint);
        } else {
            Cmd_SendEvent(w_, 100000, 0, kCmdEventPoint);
            Cmd_SendEvent(w_, 120000, 0, kCmdEventPoint);
        }
        EXPECT_TRUE(UiResponder_Boxes().empty()) << "nothing is exploded before Back";
        EXPECT_EQ(SelList_Count(Sel_CurrentList(w_)), 2) << group;
        Cmd_SendEvent(w_, 0, 0, kCmdEventBack);
        EXPECT_EQ(UiResponder_Boxes().size(), 1u);
        EXPECT_FALSE(placed(d_.r1)) << group;
        EXPECT_FALSE(placed(d_.r2)) << group;
        EXPECT_TRUE(placed(d_.u1)) << group;
        EXPECT_EQ(w_->command->step, group ? 2 : 1) << "the pick starts again";
        Cmd_SendEvent(w_, 0, 0, kCmdEventEnd);
        EXPECT_EQ(w_->command->commandId, 0);
        EXPECT_EQ(w_->view->cursorMode & (kEditModeGroup | kEditModeMultiple), 0) << "the end turns the modes off";
    }
}

// Back between the window's corners drops the first corner and keeps the command.
TEST_F(ExplodeCmdTest, BackAfterTheFirstCornerDropsIt)
{
    EditSel_GroupModeOn(w_);
    Cmd_Start(w_, 338);
    Cmd_SendEvent(w_, 90000, -30000, kCmdEventPoint);
    ASSERT_EQ(w_->command->step, 3);
    Cmd_SendEvent(w_, 0, 0, kCmdEventBack);
    EXPECT_EQ(w_->command->step, 2);
    EXPECT_EQ(w_->command->commandId, 338);
    EXPECT_TRUE(UiResponder_Boxes().empty());
    Cmd_SendEvent(w_, 0, 0, kCmdEventEnd);
}

// Explode PadStack: after OK the picked free via is gone and its pads stand as free flashes there.
TEST_F(ExplodeCmdTest, PickedViaBecomesItsFlashes)
{
    auto countAt = [&](int32_t x) {
        int n = 0;
        for (const NetNode* node = Node_First(Node_DesignList(w_)); node; node = Node_Next(node))
            n += node->x == x && node->y == 0 && !Node_IsDeleted(node);
        return n;
    };
    ASSERT_EQ(countAt(70000), 0);
    UiResponder_AnswerBox("Explode", kIdOk);
    Cmd_Start(w_, 336);
    Cmd_SendEvent(w_, 70000, 0, kCmdEventPoint);
    Cmd_SendEvent(w_, 0, 0, kCmdEventEnd);
    for (const Via* v = Via_First(Via_DesignList(w_)); v; v = v->next)
        EXPECT_FALSE(v->x == 70000 && v->y == 0) << "the via stays";
    int pads = 0;
    for (const PadstackPad* p = d_.viaPad->firstPad; p; p = p->next)
        pads += p->aperture >= 0;
    EXPECT_GT(pads, 0);
    EXPECT_EQ(countAt(70000), pads);
}

} // namespace
