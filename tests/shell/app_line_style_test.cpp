/*
 * Runs the line style operations 10148, 10149 and 10150, the LINE_DLG dialog and command 857
 * against the draw attributes of the test workspace. The fixture puts a known fill byte and width
 * into w_->drawAttr, so a test can tell the value that had to change from the one that had to
 * stay. Dialog answers are queued in UiResponder before the call that opens the dialog, because
 * that call returns only after the dialog has closed.
 */
#include "shell/app_line_style.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "app_test_support.h"
#include "model/draw_attr.h"
#include "support/test_paths.h"

namespace {

// Control ids in LINE_DLG: the width field, then the two check boxes.
constexpr int kWidth = 2500;
constexpr int kPositive = 2501;
constexpr int kRound = 2502;

class LineStyleTest : public ShellWindowTest {
protected:
    void SetUp() override
    {
        ShellWindowTest::SetUp();
        ASSERT_EQ(Msg_OpenCatalogFile(Test_BinPath("/trazel.msg").c_str(), kMsgMajorRevision, kMsgMinorRevision), 0);
        ASSERT_NE(w_->drawAttr, nullptr);
        Line_Register();
        // Gives 0x81: 0x01 for filled plus 0x80 for round ends. Positive has no bit of its own; it
        // is the absence of kFillClear, 0x02.
        w_->drawAttr->fill = kFillFilled | kFillRoundEnds; // positive, round, filled
        w_->drawAttr->width = 127000;
        // With unit 0 the dialog reads a typed width in mils: "20" becomes 20 * 12700 = 254000,
        // and the starting 127000 is 10 mils.
        w_->settings->unit = 0;
    }
    void TearDown() override
    {
        Cmd_ResetHandlers();
        ShellWindowTest::TearDown();
    }
    int32_t fill() const { return w_->drawAttr->fill; }
};

struct OpCase {
    int32_t op;
    int32_t argument;
    int32_t fill;
};
class LineStyleOpTest : public LineStyleTest, public testing::WithParamInterface<OpCase> {};

// Only the operation's own bit changes; any non-zero argument sets it.
TEST_P(LineStyleOpTest, FillBitAfterOperation)
{
    EXPECT_EQ(Cmd_RunOp(w_, GetParam().op, GetParam().argument, 0, 0, 0, 0, nullptr), 1);
    EXPECT_EQ(fill(), GetParam().fill);
    EXPECT_EQ(w_->drawAttr->width, 127000);
}
// Every case starts from 0x81. Operation 10148 drives bit 0x02, so 5 and 1 both give 0x83; 10149
// drives bit 0x80, so 0 leaves 0x01 and 128 keeps 0x81.
INSTANTIATE_TEST_SUITE_P(Operations, LineStyleOpTest,
                         testing::Values(OpCase {10148, 5, 0x83}, OpCase {10148, 1, 0x83}, OpCase {10148, 0, 0x81},
                                         OpCase {10149, 0, 0x01}, OpCase {10149, 128, 0x81}));

TEST_F(LineStyleTest, EndCapOffThenOnRestoresTheFillByte)
{
    w_->drawAttr->fill = 0x85; // other bits are carried along
    Cmd_RunOp(w_, 10149, 0, 0, 0, 0, 0, nullptr);
    EXPECT_EQ(fill(), 0x05);
    Cmd_RunOp(w_, 10149, 1, 0, 0, 0, 0, nullptr);
    EXPECT_EQ(fill(), 0x85);
}

TEST_F(LineStyleTest, SetWidthChangesOnlyTheWidth)
{
    Cmd_RunOp(w_, 10150, 254000, 0, 0, 0, 0, nullptr);
    EXPECT_EQ(w_->drawAttr->width, 254000);
    EXPECT_EQ(fill(), 0x81);
}

TEST_F(LineStyleTest, DialogAppliesWidthPolarityAndEndCap)
{
    int a = UiResponder_AnswerDialog("LINE_DLG");
    UiResponder_SetText(a, kWidth, "20");
    // Clearing this box sets 0x02 and clearing the next one drops 0x80, which takes the fill byte
    // from 0x81 to 0x03.
    UiResponder_SetCheck(a, kPositive, 0);
    UiResponder_SetCheck(a, kRound, 0);
    UiResponder_Press(a, kIdOk);
    EXPECT_EQ(Line_StyleDialog(w_, main_), 1);
    EXPECT_EQ(w_->drawAttr->width, 254000) << "20 mils";
    EXPECT_EQ(fill(), kFillFilled | kFillClear);
}

// An empty width field keeps the width; unchanged check boxes leave the fill byte alone.
TEST_F(LineStyleTest, EmptyWidthAndUnchangedBoxesChangeNothing)
{
    int a = UiResponder_AnswerDialog("LINE_DLG");
    UiResponder_SetText(a, kWidth, "");
    UiResponder_Press(a, kIdOk);
    EXPECT_EQ(Line_StyleDialog(w_, main_), 1);
    EXPECT_EQ(w_->drawAttr->width, 127000);
    EXPECT_EQ(fill(), 0x81);
}

TEST_F(LineStyleTest, CancelChangesNothing)
{
    int a = UiResponder_AnswerDialog("LINE_DLG");
    UiResponder_SetText(a, kWidth, "50");
    UiResponder_SetCheck(a, kPositive, 0);
    UiResponder_Press(a, kIdCancel);
    EXPECT_EQ(Line_StyleDialog(w_, main_), 0);
    EXPECT_EQ(w_->drawAttr->width, 127000);
    EXPECT_EQ(fill(), 0x81);
}

TEST_F(LineStyleTest, CommandEndsDone)
{
    UiResponder_Press(UiResponder_AnswerDialog("LINE_DLG"), kIdCancel);
    Cmd_Start(w_, 857);
    EXPECT_EQ(w_->command->commandId, 0);
}

} // namespace
