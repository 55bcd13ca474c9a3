// Explode Part (commands 338 and 344) through the command road on the fixture design: a picked
// component is exploded once the user confirms; Cancel lets the pick go; Back with nothing picked
// ends the command. The recorded session replays headless to the same design.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dispatch/cmd_command.h"
#include "dispatch/mac_journal.h"
#include "picking/snap_obj.h"
#include "edit/explode/explode.h"
#include "edit/explode/explode_cmd.h"
#include "edit/xform/xf_transform.h"
#include "edit_road_fixture.h"
#include "model/comp.h"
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
    EXPECT_TRUE(Sel_IsEmpty(Sel_CurrentList(w_)));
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

} // namespace
