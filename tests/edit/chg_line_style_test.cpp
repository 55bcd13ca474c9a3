// The line style Change commands through the command road: the picked lines get the width, the
// end cap or the polarity that LINE_DLG sets in the current drawing attribute, in one undo step;
// Cancel only lets the selection go; the operations replay from their macro lines.
#include <gtest/gtest.h>

#include <string>

#include "dialogs/dlg_template.h"
#include "dispatch/cmd_command.h"
#include "picking/snap_obj.h"
#include "edit/change/chg_line_style.h"
#include "edit_road_fixture.h"
#include "journal/undo_journal.h"
#include "model/draw_attr.h"
#include "model/padstack.h"
#include "platform/ui/ui_msgbox.h"
#include "support/design_dump.h"

namespace {

enum : int { kLineWidth = 2500, kLinePositive = 2501, kLineRound = 2502, kLineOk = 1998, kLineCancel = 1999 };

struct LineCase {
    const char* name;
    int32_t command;
    int control; // the control the answer sets
    const char* text; // for the width: its text; else null (the box is clicked)
    const char* expected; // the line's attribute after the change
};

class ChgLineStyleTest : public EditRoadTest, public ::testing::WithParamInterface<LineCase> {
protected:
    void registerCommands() override { Chg_RegisterLineStyle(); }
    void prepare() override { Snap_SetPixelRange(w_, 4); }
    void pickLineAndBack(int32_t command)
    {
        Cmd_Start(w_, command);
        Cmd_SendEvent(w_, 5000, 0, kCmdEventPoint);
        Cmd_SendEvent(w_, 0, 0, kCmdEventBack);
    }
    std::string line() const
    {
        const std::string dump = Dump_Design(w_);
        const size_t at = dump.find("items[0] LINE ");
        return at == std::string::npos ? "" : dump.substr(at, dump.find(" box=", at) - at);
    }
};

TEST_P(ChgLineStyleTest, DialogPropertyGoesToThePickedLineInOneUndoStep)
{
    const LineCase& c = GetParam();
    const std::string before = line();
    const int a = UiResponder_AnswerDialog("LINE_DLG");
    if (c.text)
        UiResponder_SetText(a, c.control, c.text);
    else
        UiResponder_Send(a, c.control, kBmClick, 0, 0);
    UiResponder_Press(a, kLineOk);
    pickLineAndBack(c.command);
    EXPECT_EQ(UiResponder_Pending(), 0) << "LINE_DLG was shown";
    EXPECT_EQ(line(), c.expected);
    EXPECT_TRUE(SelList_IsEmpty(Sel_CurrentList(w_)));
    Undo_UndoStep(w_);
    EXPECT_EQ(line(), before);
}

// The fixture's line: aperture 1, fill 0, width 2000; the current attribute's width is -1 (the
// aperture's size), which an empty width field leaves as it is.
// clang-format off
const LineCase kLineCases[] = {
    {"width",           kChgCmdLineWidth,    kLineWidth,    "2",     "items[0] LINE ap=1 L0 fill=0 span=0/31 w=25400"},
    {"empty_width",     kChgCmdLineWidth,    kLineWidth,    "",      "items[0] LINE ap=1 L0 fill=0 span=0/31 w=-1"},
    {"round_ends",      kChgCmdLineEndCap,   kLineRound,    nullptr, "items[0] LINE ap=1 L0 fill=128 span=0/31 w=2000"},
    {"clear_polarity",  kChgCmdLinePolarity, kLinePositive, nullptr, "items[0] LINE ap=1 L0 fill=2 span=0/31 w=2000"},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(LineStyle, ChgLineStyleTest, testing::ValuesIn(kLineCases),
                         [](const testing::TestParamInfo<LineCase>& info) { return std::string(info.param.name); });

TEST_F(ChgLineStyleTest, CancelOnlyLetsTheSelectionGo)
{
    Pstk_MarkUsed(w_); // as the frame's start does
    const std::string before = Dump_Design(w_);
    UiResponder_Press(UiResponder_AnswerDialog("LINE_DLG"), kLineCancel);
    pickLineAndBack(kChgCmdLineWidth);
    EXPECT_TRUE(SelList_IsEmpty(Sel_CurrentList(w_)));
    EXPECT_EQ(Dump_Design(w_), before);
}

// What a macro holds: the property of the current attribute, then the apply; no dialog opens.
TEST_F(ChgLineStyleTest, PolarityOperationsReplayWithoutTheDialog)
{
    w_->interactive = 0;
    Cmd_Start(w_, kChgCmdLinePolarity);
    Cmd_SendEvent(w_, 5000, 0, kCmdEventPoint);
    Cmd_SendEvent(w_, 0, 0, kCmdEventBack);
    EXPECT_EQ(UiResponder_DefaultCount(), 0);
    Cmd_RunOp(w_, kOpLinePolarity, 0, 0, 0, 0, 0, nullptr);
    Cmd_RunOp(w_, kOpLineApply, 3, 0, 0, 0, 0, nullptr);
    EXPECT_EQ(line(), "items[0] LINE ap=1 L0 fill=2 span=0/31 w=2000");
}

} // namespace
