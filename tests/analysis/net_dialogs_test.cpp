// The Net Check and Netlist Extract dialogs, answered by the headless responder.
#include "analysis/ana_board.h"
#include "analysis/ana_module.h"
#include "analysis/net_check.h"
#include "analysis/net_dialogs.h"
#include "analysis/net_extract.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "core/msg_catalog.h"
#include "dialogs/dlg_support.h"
#include "model/design_data.h"
#include "model/layer.h"
#include "model/lset.h"
#include "model/model_ops.h"
#include "model/model_services.h"
#include "model/net.h"
#include "model/steprpt.h"
#include "platform/ui/headless/ui_responder.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/ui/ui_window.h"

namespace {

class NetDialogsTest : public AnaBoardTest {
protected:
    void SetUp() override
    {
        AnaBoardTest::SetUp();
        Ana_RegisterModule();
        saved = NetCheck_Params(w);
    }
    void TearDown() override
    {
        NetCheck_Params(w) = saved;
        UiResponder_Clear();
        Cmd_ResetHandlers();
        Ui_Shutdown();
        Gdi_Shutdown();
        AnaBoardTest::TearDown();
    }
    NetCheckParams saved{};
};

// Choosing Center Line clears and disables the shorts switch; OK stores the method and switches
// through their macro operations.
TEST_F(NetDialogsTest, NetCheckCentreLineClearsShorts)
{
    NetCheck_Params(w) = NetCheckParams{0, 0, 1, 1};
    const int a = UiResponder_AnswerDialog("NET_CHECK_DLG");
    UiResponder_SetCheck(a, 3022, 0);
    UiResponder_SetCheck(a, 3021, 1);    // Center Line
    UiResponder_Press(a, 3021);
    UiResponder_SetCheck(a, 3026, 0);    // no antennas
    UiResponder_Press(a, 1998);
    EXPECT_EQ(NetCheck_Dialog(w), 1);
    const NetCheckParams& p = NetCheck_Params(w);
    EXPECT_EQ(p.centreLine, 1);
    EXPECT_EQ(p.shorts, 0);
    EXPECT_EQ(p.antennas, 0);
    EXPECT_EQ(p.allNets, 1); // All Nets is chosen at opening
}

TEST_F(NetDialogsTest, NetCheckCancelChangesNothing)
{
    NetCheck_Params(w) = NetCheckParams{0, 0, 1, 1};
    const int a = UiResponder_AnswerDialog("NET_CHECK_DLG");
    UiResponder_SetCheck(a, 3022, 0);
    UiResponder_SetCheck(a, 3021, 1);
    UiResponder_Press(a, 3021);
    UiResponder_Press(a, 1999);
    EXPECT_EQ(NetCheck_Dialog(w), 0);
    EXPECT_EQ(NetCheck_Params(w).centreLine, 0);
    EXPECT_EQ(NetCheck_Params(w).shorts, 1);
}

// A design without nets offers no treatment: the result is Explode Nets and Extract.
TEST_F(NetDialogsTest, ExtractWithoutNetsExplodes)
{
    const int a = UiResponder_AnswerDialog("NETL_EXTRACT_DLG");
    UiResponder_SetCheck(a, 3011, 1);
    UiResponder_Press(a, 1998);
    NetExtractChoice c{};
    ASSERT_EQ(NetExtract_Dialog(w, &c), 1);
    EXPECT_EQ(c.treatment, kExtractExplode);
    EXPECT_EQ(c.single, 1);
}

TEST_F(NetDialogsTest, ExtractAugmentsWhenChosen)
{
    Net_Create(w, Net_DesignList(w), "GND");
    const int a = UiResponder_AnswerDialog("NETL_EXTRACT_DLG");
    UiResponder_SetCheck(a, 3014, 0);
    UiResponder_SetCheck(a, 3013, 1);
    UiResponder_SetCheck(a, 3012, 1);
    UiResponder_Press(a, 1998);
    NetExtractChoice c{};
    ASSERT_EQ(NetExtract_Dialog(w, &c), 1);
    EXPECT_EQ(c.treatment, kExtractAugment);
    EXPECT_EQ(c.planesAsOneNet, 1);
}

// The advisory group, read when the Thru Hole Drill button asks for the layer: what the layer sets
// say about the technology, whether every copper layer is in a set, the action and the thru-hole
// drill layer.
struct AdviceCase {
    const char* name;
    int setType;    // a used layer set of this type holding `covering` layers; -1 none
    bool covering;  // the set holds every copper layer, else only the top
    bool ncDrill;   // an NC layer with drill data
    bool stepRepeat;
    int technology; // texts of module 678
    int status;
    int action;
    int thruHole;   // 204 names the NC layer
};

struct Advice {
    std::string technology, status, action, thruHole;
};
Advice g_advice;
int g_chooserAnswer = -2;

int readAdvice(Workspace*, UiWindow* dialog, int32_t)
{
    char text[200];
    for (auto [id, out] : {std::pair{3016, &g_advice.technology}, std::pair{3019, &g_advice.status},
                           std::pair{3020, &g_advice.action}, std::pair{3018, &g_advice.thruHole}}) {
        Ui_GetDlgItemText(dialog, id, text, sizeof text);
        *out = text;
    }
    return g_chooserAnswer;
}

class NetAdviceTest : public NetDialogsTest, public testing::WithParamInterface<AdviceCase> {
protected:
    void SetUp() override
    {
        NetDialogsTest::SetUp();
        Model_RegisterOps();
        saved_ = Model_Services().save();
        Model_Services().chooseDrillLayer = readAdvice;
        Model_Services().ncLayerHasDrillData = [](const Layer* l) { return Layer_GetType(l) == kLayerTypeNc ? 1 : 0; };
        g_advice = Advice{};
        g_chooserAnswer = -2;
    }
    void TearDown() override
    {
        Model_Services().restore(saved_);
        StepRpt_FreeAll(w);
        NetDialogsTest::TearDown();
    }
    std::string text(int n) { return Msg_GetText(678, n); }
    SvcTable::Saved saved_;
};

TEST_P(NetAdviceTest, AdvisoryFollowsTheLayerSets)
{
    const AdviceCase& c = GetParam();
    Layer* nc = c.ncDrill ? Layer_GetOrCreateTyped(Layer_CurrentList(w), kLayerTypeNc, 0) : nullptr;
    if (c.setType >= 0) {
        LayerSet* set = LSet_GetOrCreate(LSet_DesignList(w), 1);
        set->type = c.setType;
        int32_t position = 1;
        for (Layer* l : {top, inner, plane, bottom})
            if (l == top || c.covering)
                LSet_SetMember(set, position++, l);
    }
    if (c.stepRepeat)
        StepRpt_AddOffset(w, 1, 100000, 0);
    const int a = UiResponder_AnswerDialog("NETL_EXTRACT_DLG");
    UiResponder_Press(a, 3017);
    UiResponder_Press(a, 1999);
    NetExtractChoice choice{};
    EXPECT_EQ(NetExtract_Dialog(w, &choice), 0);
    EXPECT_EQ(g_advice.technology, text(c.technology));
    EXPECT_EQ(g_advice.status, text(c.status));
    EXPECT_EQ(g_advice.action, text(c.action));
    if (c.thruHole == 204) {
        char label[64];
        EXPECT_EQ(g_advice.thruHole, "Thru-hole drill: " + std::string(Layer_FormatLabel(nc, label, sizeof label)));
    } else {
        EXPECT_EQ(g_advice.thruHole, text(c.thruHole));
    }
}

INSTANTIATE_TEST_SUITE_P(Sets, NetAdviceTest,
    testing::Values(
        //         name               set cover  nc     S&R    tech status action thru
        AdviceCase{"ThroughHoleOnly",  -1, false, false, false, 203, 226,  223,   205},
        AdviceCase{"ThroughHoleDrill", -1, false, true,  false, 203, 227,  223,   204},
        AdviceCase{"BlindSetsCover",    1, true,  false, false, 202, 221,  223,   205},
        AdviceCase{"BlindSetsMissOne",  1, false, false, false, 202, 220,  222,   205},
        AdviceCase{"StackupMissesOne",  0, false, true,  false, 201, 220,  222,   225},
        AdviceCase{"StackupCovers",     0, true,  false, false, 201, 221,  223,   225},
        AdviceCase{"StepAndRepeat",    -1, false, false, true,  203, 226,  232,   205}),
    [](const testing::TestParamInfo<AdviceCase>& info) { return std::string(info.param.name); });

// The thru-hole drill layer chosen with the button is shown and stored on OK; "no layer" clears a
// stored one.
TEST_F(NetAdviceTest, ChosenThruHoleDrillIsStoredOnOk)
{
    Layer* nc = Layer_GetOrCreateTyped(Layer_CurrentList(w), kLayerTypeNc, 0);
    g_chooserAnswer = Layer_GetNumber(nc) + 1;
    int a = UiResponder_AnswerDialog("NETL_EXTRACT_DLG");
    UiResponder_Press(a, 3017);
    UiResponder_Press(a, 1998);
    NetExtractChoice choice{};
    ASSERT_EQ(NetExtract_Dialog(w, &choice), 1);
    EXPECT_EQ(LSet_DesignList(w)->thruDrill, nc);

    g_chooserAnswer = -1;
    a = UiResponder_AnswerDialog("NETL_EXTRACT_DLG");
    UiResponder_Press(a, 3017); // no layer
    UiResponder_Press(a, 3017); // reads the text the first choice left
    UiResponder_Press(a, 1998);
    ASSERT_EQ(NetExtract_Dialog(w, &choice), 1);
    EXPECT_EQ(g_advice.thruHole, text(205));
    EXPECT_EQ(LSet_DesignList(w)->thruDrill, nullptr);
}

// Assign Single Pt Nets on a design without nets asks whether to go on, then what it will do; OK
// to both gives every free via and top or bottom flash a net of its own. Cancel to either leaves
// the design as it was.
TEST_F(NetDialogsTest, AssignSinglePointNetsAsksTwiceThenGivesEachFreeRecordItsNet)
{
    flash("F1", top, 0, 0, pad);
    flash("F2", bottom, 1000000, 0, pad);
    via("V1", 2000000, 0, thermalVia);
    ASSERT_EQ(netTable(), "");
    for (int cancelled : {1, 2}) {
        UiResponder_Clear();
        UiResponder_AnswerBox("*", cancelled == 1 ? kIdCancel : kIdOk);
        if (cancelled == 2)
            UiResponder_AnswerBox("*", kIdCancel);
        Cmd_Start(w, 686);
        EXPECT_EQ(UiResponder_Boxes().size(), size_t(cancelled)) << "answered Cancel to question " << cancelled;
        EXPECT_EQ(netTable(), "");
    }
    UiResponder_Clear();
    Cmd_Start(w, 686); // the default answers: OK
    EXPECT_EQ(UiResponder_Boxes().size(), 2u);
    EXPECT_EQ(netTable(), "{F1}{F2}{V1}");
    UiResponder_Clear();
    flash("F3", top, 3000000, 0, pad);
    Cmd_Start(w, 686);
    EXPECT_EQ(UiResponder_Boxes().size(), 1u) << "with nets only what it will do is asked";
    EXPECT_EQ(netTable(), "{F1}{F2}{F3}{V1}");
}

} // namespace

