// The layer commands' dialogs answered headless: Remove Layers runs one removal per marked layer
// after its question, its three-way button marks the empty layers, then all, then none, and a pair
// question answered Cancel skips only that layer; Scale Layer Data runs the scale operation with
// the typed factors (percent times 1,000,000), keeps them for the next use and refuses a target
// equal to the template; Copy To Layers names each checked layer for the copy in list order. The
// removals are followed by a started redraw command, so that a recorded macro redraws too.
#include "lyr_ops_fixture.h"

#include "layers/lyr_dialogs.h"
#include "edit/select/edit_options.h"
#include "edit/select/edit_sel_state.h"
#include "model/layer.h"
#include "platform/ui/ui_msgbox.h"

namespace {

constexpr int kOk = 1998;
constexpr int kCancel = 1999;
constexpr int kBox = 2630;
constexpr int kAllButton = 2651;

class LyrDialogsTest : public LayerOpsTest {
protected:
    // The operations run, as the macro journal got them.
    std::vector<std::vector<int32_t>> ops(int32_t op)
    {
        std::vector<std::vector<int32_t>> found;
        for (const EditRecordedOp& r : EditOps_RecordedOps())
            if (r.op == op)
                found.push_back({r.a[0], r.a[1], r.a[2], r.a[3]});
        return found;
    }
    bool has(int32_t n) { return Layer_Find(Layer_CurrentList(w_), n) != nullptr; }
    // Command 325 with layer 4 marked in its dialog and the question answered OK.
    void removeLayer4ThroughTheCommand()
    {
        const int a = UiResponder_AnswerDialog("LAYERREMOVE_DLG");
        UiResponder_SetCheck(a, kBox + 4, 1);
        UiResponder_Press(a, kOk);
        UiResponder_AnswerBox("Remove Layers", kIdOk);
        Cmd_Start(w_, kCmdRemoveLayers);
    }
};

TEST_F(LyrDialogsTest, RemoveLayersRunsOneRemovalPerMarkedLayerAfterItsQuestion)
{
    removeLayer4ThroughTheCommand();
    EXPECT_EQ(ops(kOpRemoveLayer), (std::vector<std::vector<int32_t>>{{4, 0, 0, 0}}));
    EXPECT_FALSE(has(4));
    EXPECT_EQ(UiResponder_Pending(), 0);
}

TEST_F(LyrDialogsTest, ThreeWayButtonMarksEmptyLayersThenAllThenNone)
{
    Layer_GetOrCreate(Layer_CurrentList(w_), 7);
    const struct {
        int presses;
        std::vector<std::vector<int32_t>> removed;
    } cases[] = {
        {1, {{5, 0, 0, 0}, {7, 0, 0, 0}}}, // the NC layer holds no elements
        {3, {}},
    };
    for (const auto& c : cases) {
        EditOps_RecordedOps().clear();
        const int a = UiResponder_AnswerDialog("LAYERREMOVE_DLG");
        for (int i = 0; i < c.presses; ++i)
            UiResponder_Press(a, kAllButton);
        UiResponder_Press(a, kOk);
        UiResponder_AnswerBox("Remove Layers", kIdOk);
        Lyr_RemoveLayersDialog(w_);
        EXPECT_EQ(ops(kOpRemoveLayer), c.removed) << c.presses;
        UiResponder_Clear();
    }
    EditOps_RecordedOps().clear();
    const int a = UiResponder_AnswerDialog("LAYERREMOVE_DLG");
    UiResponder_Press(a, kAllButton);
    UiResponder_Press(a, kAllButton);
    UiResponder_Press(a, kOk);
    UiResponder_AnswerBox("*", kIdOk);
    Lyr_RemoveLayersDialog(w_);
    EXPECT_EQ(ops(kOpRemoveLayer).size(), 5u) << "two presses mark every layer left";
}

TEST_F(LyrDialogsTest, PairQuestionAnsweredCancelSkipsOnlyThatLayer)
{
    const int a = UiResponder_AnswerDialog("LAYERREMOVE_DLG");
    UiResponder_SetCheck(a, kBox + 0, 1);
    UiResponder_SetCheck(a, kBox + 4, 1);
    UiResponder_Press(a, kOk);
    UiResponder_AnswerBox("Remove Layers", kIdOk);     // remove the marked layers?
    UiResponder_AnswerBox("Remove Layers", kIdCancel); // layer 1 is paired
    Lyr_RemoveLayersDialog(w_);
    EXPECT_TRUE(has(0));
    EXPECT_FALSE(has(4));
}

TEST_F(LyrDialogsTest, ScaleDialogRunsTheScaleWithTheTypedFactorsAndKeepsThem)
{
    UiResponder_AnswerBox("*", kIdOk);
    int a = UiResponder_AnswerDialog("LAYERSCALE_DLG");
    UiResponder_SetText(a, 1003, "L10:");
    UiResponder_SetText(a, 1004, "150");
    UiResponder_SetText(a, 1005, "-50");
    UiResponder_Press(a, kOk);
    Cmd_Start(w_, kCmdScaleLayer);
    EXPECT_EQ(ops(kOpScaleLayer), (std::vector<std::vector<int32_t>>{{0, 9, 150000000, -50000000}}));
    EXPECT_TRUE(has(9));
    EXPECT_EQ(Edit_SelState(w_)->scalePercent[0], 150.0);
    EXPECT_EQ(Edit_SelState(w_)->scalePercent[1], -50.0);
}

TEST_F(LyrDialogsTest, ScaleDialogRefusesATargetEqualToTheTemplate)
{
    int a = UiResponder_AnswerDialog("LAYERSCALE_DLG");
    UiResponder_SetText(a, 1003, "L1:");
    UiResponder_Press(a, kOk);
    UiResponder_Press(a, kCancel);
    UiResponder_AnswerBox("Scale Layer Data", kIdOk);
    EXPECT_EQ(Lyr_ScaleDialog(w_), 0);
    EXPECT_TRUE(ops(kOpScaleLayer).empty());
    ASSERT_EQ(UiResponder_Boxes().size(), 1u);
    EXPECT_EQ(UiResponder_Boxes()[0], std::string("[Scale Layer Data] ") + Msg_GetText(340, 9));
}

TEST_F(LyrDialogsTest, CopyToLayersNamesEveryCheckedLayerInListOrder)
{
    int a = UiResponder_AnswerDialog("LAYERCOPYTO_DLG");
    UiResponder_SetCheck(a, kBox + 3, 1);
    UiResponder_SetCheck(a, kBox + 1, 1);
    UiResponder_Press(a, kOk);
    EXPECT_EQ(Lyr_CopyToLayersDialog(w_), kIdOk);
    EXPECT_EQ(ops(kOpSetCopyLayer), (std::vector<std::vector<int32_t>>{{1, 1, 0, 0}, {3, 1, 0, 0}}));
    a = UiResponder_AnswerDialog("LAYERCOPYTO_DLG");
    UiResponder_Press(a, kAllButton);
    UiResponder_Press(a, kCancel);
    EXPECT_EQ(Lyr_CopyToLayersDialog(w_), 0);
}

TEST_F(LyrDialogsTest, RemoveLayersRedrawsTheViewAfterItsRemovals)
{
    removeLayer4ThroughTheCommand();
    std::vector<int32_t> order; // operations, and the commands started (negated)
    for (const EditRecordedOp& r : EditOps_RecordedOps())
        if (r.op != 0)
            order.push_back(r.op);
        else if (r.a[2] == kCmdEventStart)
            order.push_back(-r.a[3]);
    EXPECT_EQ(order, (std::vector<int32_t>{-kCmdRemoveLayers, kOpRemoveLayer, -kCmdRedraw}));
}

} // namespace
