// The two composite conversion dialogs answered headless: OK records the conversion operation with
// the chosen composite and target, and replaying that record on a fresh design gives the same
// design as the dialog did; Cancel records nothing; a target layer with data asks first, and
// declining keeps the dialog open.
#include <string>
#include <vector>

#include "dialogs/dlg_meter.h"
#include "dialogs/dlg_services.h"
#include "dialogs/dlg_template.h"
#include "layers/cmp_convert.h"
#include "lyr_fixture.h"
#include "model/cmpst.h"
#include "platform/ui/ui_messages.h"
#include "platform/ui/ui_msgbox.h"

namespace cmp_convert_dialog_test {

constexpr int32_t kNo = -2; // "edit_compo@": leave the index, layer or polarity alone

struct Dialog {
    const char* name;
    int32_t command;
    int32_t op;
    int target; // the target combo
    int ok;
    int cancel;
};
const Dialog kClip{"C2LYR_DLG", kCmdCompositeToLayer, kOpCompositeToLayer, 4001, 4002, 4003};
const Dialog kAnalysis{"COMPO2LYR_DLG", kCmdConvertComposite, kOpConvertComposite, 4002, 4003, 4004};

class CompositeConvertDialogTest : public LayerCommandsTest, public testing::WithParamInterface<Dialog> {
protected:
    void SetUp() override
    {
        LayerCommandsTest::SetUp();
        CmpConv_Register();
    }
    // Composite 0: layer 0 dark under layer 3 clear, as the Composites dialog records it.
    void composite()
    {
        Cmd_DispatchOp(w_, 10037, 0, kNo, kNo, kNo, 0, "Films");
        Cmd_DispatchOp(w_, 10037, 0, 0, 0, 1, 0, nullptr);
        Cmd_DispatchOp(w_, 10037, 0, 1, 3, -1, 0, nullptr);
        LyrTest_Ops().clear();
    }
    std::vector<int32_t> recorded(const Dialog& d)
    {
        std::vector<int32_t> out;
        for (const LyrTestOp& r : LyrTest_Ops())
            if (r.op == d.op)
                out.insert(out.end(), {r.a[0], r.a[1]});
        return out;
    }
};

TEST_P(CompositeConvertDialogTest, OkRecordsTheOperationThatReplaysToTheSameDesign)
{
    const Dialog& d = GetParam();
    composite();
    const int a = UiResponder_AnswerDialog(d.name);
    UiResponder_Press(a, d.ok);
    EXPECT_EQ(Cmd_Start(w_, d.command), 1);
    EXPECT_EQ(UiResponder_Pending(), 0);
    EXPECT_EQ(recorded(d), (std::vector<int32_t>{0, -1}));
    // The replay starts from the fixture, so the composite is made again first.
    const std::string afterDialog = dump();
    std::vector<LyrTestOp> ops = LyrTest_Ops();
    Fixture_Destroy(&d_);
    build();
    composite();
    w_->interactive = 0;
    for (const LyrTestOp& r : ops)
        Cmd_DispatchOp(w_, r.op, r.a[0], r.a[1], r.a[2], r.a[3], r.a[4], r.hasText ? r.text.c_str() : nullptr);
    EXPECT_EQ(dump(), afterDialog);
}

TEST_P(CompositeConvertDialogTest, CancelRecordsNothing)
{
    const Dialog& d = GetParam();
    composite();
    const std::string before = dump();
    const int a = UiResponder_AnswerDialog(d.name);
    UiResponder_Press(a, d.cancel);
    Cmd_Start(w_, d.command);
    EXPECT_TRUE(recorded(d).empty());
    EXPECT_EQ(dump(), before);
}

// Layer 0 holds data: choosing it asks; declining keeps the dialog, whose Cancel then ends it.
TEST_P(CompositeConvertDialogTest, ATargetWithDataAsksAndDecliningKeepsTheDialog)
{
    const Dialog& d = GetParam();
    composite();
    const int a = UiResponder_AnswerDialog(d.name);
    UiResponder_Send(a, d.target, kCbSetCurSel, 1, 0); // L1, the first layer after the new-layer entry
    UiResponder_Press(a, d.ok);
    UiResponder_AnswerBox("*", kIdCancel);
    UiResponder_Press(a, d.cancel);
    Cmd_Start(w_, d.command);
    EXPECT_TRUE(recorded(d).empty());
    EXPECT_FALSE(UiResponder_Boxes().empty()) << "the question was asked";
}

// Without a target the analysis conversion makes a layer of its own, named after the composite
// as the Composites dialog numbers them (from 1).
TEST_F(CompositeConvertDialogTest, TheAnalysisConversionNamesItsNewLayerAfterTheComposite)
{
    composite();
    w_->interactive = 0;
    const std::string before = dump();
    Cmd_DispatchOp(w_, kOpConvertComposite, 0, -1, 0, 0, 0, nullptr);
    const std::string after = dump();
    EXPECT_EQ(before.find("Composite_1"), std::string::npos);
    EXPECT_NE(after.find("Composite_1"), std::string::npos) << after;
    EXPECT_EQ(after.find("Composite_2"), std::string::npos);
}

// A Cancel in the meter of the clipping conversion leaves the design as it was and says so.
TEST_F(CompositeConvertDialogTest, ACancelledClippingConversionLeavesTheDesign)
{
    composite();
    w_->interactive = 0;
    static Workspace* program;
    program = w_;
    Ui_DialogShell().programWorkspace = [] { return program; };
    const std::string before = dump();
    const int shown = Ui_MessageBoxesShown();
    UiResponder_Press(UiResponder_AnswerDialog("MeterDlgBox"), kIdCancel);
    EXPECT_EQ(CmpConv_FlattenByClipping(w_, 0, -1), 0);
    EXPECT_EQ(UiResponder_Pending(), 0) << "the meter was shown";
    EXPECT_EQ(dump(), before);
    EXPECT_EQ(Ui_MessageBoxesShown() - shown, 1);
    EXPECT_NE(std::string(Ui_LastMessageBoxText()).find("cancelled"), std::string::npos);
    Meter_Close();
    Meter_Reset();
    Ui_DialogShell().resetAll();
}

INSTANTIATE_TEST_SUITE_P(Dialogs, CompositeConvertDialogTest, testing::Values(kClip, kAnalysis),
                         [](const testing::TestParamInfo<Dialog>& info) {
                             return std::string(info.param.op == kOpCompositeToLayer ? "clip" : "analysis");
                         });

} // namespace cmp_convert_dialog_test
