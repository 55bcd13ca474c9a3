// Pin Number through the command road in the Part editor: picked pins take the running name in
// turn, a pin that carried the name takes the picked pin's old one, a pick on nothing changes
// nothing, and a name typed in the Pin: field goes on from there.
#include <gtest/gtest.h>

#include <string>

#include "dispatch/cmd_command.h"
#include "edit/change/chg_pin_name.h"
#include "edit_road_fixture.h"
#include "model/design_data.h"
#include "model/part_def.h"
#include "model/pin.h"

namespace {

class PinNameTest : public EditRoadTest {
protected:
    void registerCommands() override { Chg_RegisterPinNameCommand(); }
    void prepare() override
    {
        w_->editorMode = kEditorPart;
        PartDef* part = Dsn_Of(w_)->editPart;
        ASSERT_NE(part, nullptr);
        if (!part->pins)
            part->pins = Pin_NewList();
        for (const auto& [x, name] : {std::pair{0, "7"}, {10000, "3"}, {20000, "2"}})
            Pin_Create(w_, part->pins, nullptr, x, 0, 1, 1, 0, name);
    }
    void TearDown() override
    {
        w_->editorMode = kEditorCam;
        EditRoadTest::TearDown();
    }
    std::string names() const
    {
        std::string out;
        for (const Pin* p = Dsn_Of(w_)->editPart->pins->first; p; p = p->next)
            out += std::string(p->name) + " ";
        return out;
    }
    void click(int32_t x) { Cmd_SendEvent(w_, x, 0, kCmdEventPoint); }
};

TEST_F(PinNameTest, PickedPinsTakeTheRunningNameAndPassTheirOldOnes)
{
    Cmd_Start(w_, kChgCmdPinName);
    ASSERT_EQ(w_->command->commandId, kChgCmdPinName);
    EXPECT_STREQ(w_->settings->pinName, "1");
    click(0);
    EXPECT_EQ(names(), "1 3 2 ");
    click(10000); // "2" was the third pin's: it takes "3"
    EXPECT_EQ(names(), "1 2 3 ");
    click(20000); // already "3": nothing changes, the name still counts up
    EXPECT_EQ(names(), "1 2 3 ");
    EXPECT_STREQ(w_->settings->pinName, "4");
    click(5000); // nothing there
    EXPECT_EQ(names(), "1 2 3 ");
    EXPECT_STREQ(w_->settings->pinName, "4");
    Cmd_SendEvent(w_, 0, 0, kCmdEventBack);
    EXPECT_EQ(w_->command->commandId, 0) << "Back ends the command";
}

// A name typed in the tool bar's field while the command waits is taken up on resume.
TEST_F(PinNameTest, NameTypedInThePinFieldGoesOn)
{
    Cmd_Start(w_, kChgCmdPinName);
    Cmd_SuspendCurrent(w_);
    std::snprintf(w_->settings->pinName, sizeof w_->settings->pinName, "P9");
    Cmd_ResumeSuspended(w_);
    click(0);
    click(10000);
    EXPECT_EQ(names(), "P9 P10 2 ");
    EXPECT_STREQ(w_->settings->pinName, "P11");
    Cmd_SendEvent(w_, 0, 0, kCmdEventEnd);
}

// A name without digits is given to each picked pin in turn, the last one passing it on.
TEST_F(PinNameTest, NameWithoutDigitsMovesFromPinToPin)
{
    Cmd_Start(w_, kChgCmdPinName);
    Cmd_SuspendCurrent(w_);
    std::snprintf(w_->settings->pinName, sizeof w_->settings->pinName, "A");
    Cmd_ResumeSuspended(w_);
    click(0);
    EXPECT_EQ(names(), "A 3 2 ");
    click(20000);
    EXPECT_EQ(names(), "2 3 A ");
    Cmd_SendEvent(w_, 0, 0, kCmdEventEnd);
}

} // namespace
