// The dialogs of the check commands, answered by the headless responder: what they refuse, what
// they store through their set-parameters operations, and how the commands end.
#include <string>
#include <vector>

#include "analysis/ana_board.h"
#include "core/app_workspace.h"
#include "core/ws_blocks.h"
#include "dfm/dfm_module.h"
#include "dfm/dfm_state.h"
#include "dialogs/dlg_template.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "drc/err_panel.h"
#include "model/layer.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/ui/headless/ui_responder.h"
#include "platform/ui/ui_window.h"

namespace {

constexpr int32_t kCmdAcidTraps = 1000, kCmdMaskSlivers = 1002, kCmdBridges = 1003;

class DfmDialogsTest : public AnaBoardTest {
protected:
    void SetUp() override
    {
        AnaBoardTest::SetUp();
        Cmd_ResetHandlers();
        Dfm_RegisterModule();
        mask = Layer_GetOrCreate(w->layers, 4);
        Layer_SetType(mask, 11);
        for (Layer* l = w->layers->head; l; l = l->next)
            Layer_SetState(l, l == top || l == mask ? 0 : 1);
    }
    void TearDown() override
    {
        Cmd_ResetHandlers();
        ErrPanel_ResetRepairs();
        UiResponder_Clear();
        Ui_Shutdown();
        Gdi_Shutdown(); // the dialogs' fonts
        AnaBoardTest::TearDown();
    }
    std::vector<std::string> boxes() { return UiResponder_Boxes(); }
    Layer* mask = nullptr;
};

// The trap size must be above 0 and the angle within 1 to 89 degrees; OK stores all five values.
TEST_F(DfmDialogsTest, TheAcidTrapDialogRefusesBadSizesAndAnglesAndStoresTheRest)
{
    struct Row {
        const char* size;
        const char* angle;
        bool taken;
    };
    const Row rows[] = {{"0", "45", false}, {"abc", "45", false}, {"5", "0", false}, {"5", "90", false},
                        {"5", "1", true},   {"5", "89", true}};
    for (const Row& row : rows) {
        Dfm_State(w)->trap = DfmTrapParams{};
        UiResponder_Clear();
        const int a = UiResponder_AnswerDialog("AcidTrapDLG");
        UiResponder_SetText(a, 1001, row.size);
        UiResponder_SetText(a, 1003, row.angle);
        UiResponder_SetCheck(a, 1006, 0);
        UiResponder_Press(a, 1009);
        UiResponder_Press(a, 1010);
        Cmd_Start(w, kCmdAcidTraps);
        const DfmTrapParams& p = Dfm_State(w)->trap;
        EXPECT_EQ(p.size != 0, row.taken) << row.size << " " << row.angle;
        if (row.taken) {
            EXPECT_EQ(p.size, 5 * M);
            EXPECT_EQ(p.angle, std::stoi(row.angle));
            EXPECT_EQ(p.fix, 0);
            EXPECT_EQ(p.removeOld, 1) << "the first-use value";
        } else {
            ASSERT_FALSE(boxes().empty()) << row.size << " " << row.angle;
            EXPECT_NE(boxes()[0].find(std::string(row.size) == "5" ? "degrees" : "above 0"), std::string::npos)
                << boxes()[0];
        }
    }
}

// Mask slivers are sought only with the composite view off and a mask layer shown.
TEST_F(DfmDialogsTest, MaskSliversWithTheCompositeViewOnAreRefusedBeforeTheDialog)
{
    w->settings->compositeView = 1;
    Cmd_Start(w, kCmdMaskSlivers);
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_NE(boxes()[0].find("Mask Slivers"), std::string::npos) << boxes()[0];
    EXPECT_EQ(Dfm_State(w)->trap.size, 0) << "no run";
}

TEST_F(DfmDialogsTest, TheSliverDialogRefusesAWidthBelowOneUnit)
{
    int a = UiResponder_AnswerDialog("SliverDLG");
    UiResponder_SetText(a, 1001, "0");
    UiResponder_Press(a, 1008);
    UiResponder_Press(a, 1009);
    Cmd_Start(w, kCmdMaskSlivers);
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_NE(boxes()[0].find("sliver width"), std::string::npos) << boxes()[0];
    UiResponder_Clear();
    a = UiResponder_AnswerDialog("SliverDLG");
    UiResponder_SetText(a, 1001, "3");
    UiResponder_SetCheck(a, 1006, 1);
    UiResponder_SetCheck(a, 1005, 0);
    UiResponder_Press(a, 1008);
    Cmd_Start(w, kCmdMaskSlivers);
    const DfmTrapParams& p = Dfm_State(w)->trap;
    EXPECT_EQ(p.size, 3 * M);
    EXPECT_EQ(p.layerClass, 1) << "mask slivers";
    EXPECT_EQ(p.fix, 1) << "fixing is offered for mask slivers";
}

// No layers chosen, the same layer in a row that is on: refused; otherwise the pairs are stored.
TEST_F(DfmDialogsTest, TheSolderBridgeDialogRefusesBadLayerChoices)
{
    struct Row {
        int topMask, topCopper; // combo entries (0 none, n the n-th layer of the list)
        const char* refusal;
    };
    const int maskEntry = Layer_IndexOf(w->layers, mask) + 1, topEntry = Layer_IndexOf(w->layers, top) + 1;
    const Row rows[] = {{0, 0, "Choose the layers"}, {maskEntry, maskEntry, "two different layers"},
                        {maskEntry, topEntry, nullptr}};
    for (const Row& row : rows) {
        UiResponder_Clear();
        Dfm_State(w)->bridge = DfmBridgeParams{};
        const int a = UiResponder_AnswerDialog("SOLDER_BRIDGE_INIT");
        UiResponder_Send(a, 5003, kCbSetCurSel, static_cast<UiWParam>(row.topMask), 0);
        UiResponder_Send(a, 5005, kCbSetCurSel, static_cast<UiWParam>(row.topCopper), 0);
        UiResponder_Send(a, 5004, kCbSetCurSel, 0, 0);
        UiResponder_Send(a, 5006, kCbSetCurSel, 0, 0);
        UiResponder_SetCheck(a, 5001, 1);
        UiResponder_SetCheck(a, 5002, 0);
        UiResponder_SetCheck(a, 5010, 1);
        UiResponder_SetCheck(a, 5009, 0);
        UiResponder_Press(a, 5016);
        UiResponder_Press(a, 5017);
        Cmd_Start(w, kCmdBridges);
        const DfmBridgeParams& b = Dfm_State(w)->bridge;
        if (row.refusal) {
            ASSERT_FALSE(boxes().empty());
            EXPECT_NE(boxes()[0].find(row.refusal), std::string::npos) << boxes()[0];
            EXPECT_EQ(b.distance, 0);
        } else {
            EXPECT_EQ(b.distance, 10 * M) << "the first-use distance";
            EXPECT_EQ(b.topMask, mask->number);
            EXPECT_EQ(b.topCopper, top->number);
            EXPECT_EQ(b.bottomMask, -1);
            EXPECT_EQ(b.fix, 0) << "Build Error List";
        }
    }
}

} // namespace
#include <cmath>

#include "dfm/dfm_run.h"
#include "model/design_data.h"
#include "model/draw_attr.h"
#include "model/err_store.h"
#include "model/item.h"

namespace {

// Window Area to Process: each pair of points checks that window only, and the command stays for
// the next window until Back in its first step ends it; the panel opens after a run that found one.
TEST_F(DfmDialogsTest, AcidTrapWindowsCheckOnlyInsideAndTheCommandStaysForTheNext)
{
    const int32_t half = int32_t(std::lround(40.0 * std::tan(15.0 * 3.141592653589793 / 180.0) * M));
    const std::vector<GeomPoint> corners{{0, 0},           {100 * M, 0},        {100 * M, 60 * M}, {50 * M + half, 60 * M},
                                         {50 * M, 20 * M}, {50 * M - half, 60 * M}, {0, 60 * M},    {0, 0}};
    DrawAttr attr{top, -1, 1, 0};
    Item_CreatePolygon(w, Dsn_Items(w), Ana_TestPath(corners), &attr, 0, kPolyPlain, nullptr, 1);
    const int a = UiResponder_AnswerDialog("AcidTrapDLG");
    UiResponder_SetText(a, 1001, "5");
    UiResponder_SetCheck(a, 1006, 0);
    UiResponder_SetCheck(a, 1007, 0);
    UiResponder_SetCheck(a, 1008, 1);
    UiResponder_Press(a, 1009);
    Cmd_Start(w, 1000);
    ASSERT_EQ(w->command->done, 0) << "waiting for the first corner";
    // A window beside the trap, its corners in the other order.
    Cmd_SendEvent(w, 300 * M, 300 * M, kCmdEventPoint);
    Cmd_SendEvent(w, 200 * M, 200 * M, kCmdEventPoint);
    EXPECT_EQ(Err_CountResults(w, kErrKindAcidTraps), 0);
    EXPECT_EQ(w->command->done, 0) << "the next window may follow";
    Cmd_SendEvent(w, 120 * M, -10 * M, kCmdEventPoint);
    Cmd_SendEvent(w, -10 * M, 70 * M, kCmdEventPoint);
    EXPECT_EQ(Err_CountResults(w, kErrKindAcidTraps), 1);
    Cmd_SendEvent(w, 0, 0, kCmdEventBack);
    EXPECT_EQ(w->command->done, 1);
    EXPECT_EQ(ErrPanel_Of(w)->kind, kErrKindAcidTraps) << "the panel opened on the acid traps";
}

TEST_F(DfmDialogsTest, CornersInAnyOrderMakeOneBox)
{
    const Box b = Dfm_BoxOfCorners(10, -5, -20, 30);
    EXPECT_EQ(b.xmin, -20);
    EXPECT_EQ(b.ymax, 30);
    EXPECT_EQ(b.xmax, 10);
    EXPECT_EQ(b.ymin, -5);
}

} // namespace
#include "dfm/dfm_bridge.h"

namespace {

// Electrical layers are of types 0, 1, 3 and 14: with only a plane shown the acid-trap dialog
// refuses "Copper (Electrical) Layers Only"; an inner layer is electrical.
TEST_F(DfmDialogsTest, ElectricalOnlyNeedsAShownCopperLayer)
{
    for (Layer* l = w->layers->head; l; l = l->next)
        Layer_SetState(l, l == plane ? 0 : 1);
    int a = UiResponder_AnswerDialog("AcidTrapDLG");
    UiResponder_SetCheck(a, 1004, 1);
    UiResponder_Press(a, 1009);
    UiResponder_Press(a, 1010);
    Cmd_Start(w, 1000);
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_NE(boxes()[0].find("electrical"), std::string::npos) << boxes()[0];
    UiResponder_Clear();
    Layer_SetState(inner, 0);
    a = UiResponder_AnswerDialog("AcidTrapDLG");
    UiResponder_SetCheck(a, 1004, 1);
    UiResponder_SetCheck(a, 1006, 0);
    UiResponder_Press(a, 1009);
    Cmd_Start(w, 1000);
    EXPECT_EQ(Dfm_State(w)->trap.layerClass, 1) << "taken with the inner layer shown";
}

// Fixing with a plane shown asks first; No returns to the dialog. Without fixing nothing is asked.
TEST_F(DfmDialogsTest, PinHoleFixingWithAPlaneShownAsksFirst)
{
    Layer_SetState(plane, 0);
    UiResponder_AnswerBox("*", kIdNo);
    int a = UiResponder_AnswerDialog("PINHOLEDLG");
    UiResponder_SetCheck(a, 1006, 1);
    UiResponder_Press(a, 1009);
    UiResponder_Press(a, 1010);
    Cmd_Start(w, 1005);
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_NE(boxes()[0].find("never fixed"), std::string::npos) << boxes()[0];
    EXPECT_EQ(Dfm_State(w)->pinHole.size, 0) << "No kept the dialog open";
    UiResponder_Clear();
    a = UiResponder_AnswerDialog("PINHOLEDLG");
    UiResponder_SetCheck(a, 1006, 0);
    UiResponder_Press(a, 1009);
    Cmd_Start(w, 1005);
    for (const std::string& b : boxes())
        EXPECT_EQ(b.find("never fixed"), std::string::npos) << b;
    EXPECT_EQ(Dfm_State(w)->pinHole.size, 4 * M) << "the first-use size";
}

// A pair whose layers and window share no box checks nothing and shows no summary.
TEST_F(DfmDialogsTest, ABridgeWindowOutsideBothLayersChecksNothing)
{
    polygon("pad", top, Box{0, 20 * M, 20 * M, 0}, Box{0, 0, 0, 0});
    polygon("opening", mask, Box{-5 * M, 25 * M, 60 * M, -5 * M}, Box{0, 0, 0, 0});
    Dfm_State(w)->bridge.distance = 5 * M;
    Dfm_State(w)->pick.first = GeomPoint{500 * M, 500 * M};
    Dfm_State(w)->pick.second = GeomPoint{600 * M, 600 * M};
    EXPECT_EQ(SolderBridge_RunPair(w, mask->number, top->number, 1), 0);
    EXPECT_TRUE(boxes().empty());
}

} // namespace
