// The Net Check and Netlist Extract dialogs, answered by the headless responder.
#include "analysis/ana_board.h"
#include "analysis/ana_module.h"
#include "analysis/net_check.h"
#include "analysis/net_dialogs.h"
#include "analysis/net_extract.h"
#include "dispatch/cmd_registry.h"
#include "model/net.h"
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
        saved = NetCheck_Params();
    }
    void TearDown() override
    {
        NetCheck_Params() = saved;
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
    NetCheck_Params() = NetCheckParams{0, 0, 1, 1};
    const int a = UiResponder_AnswerDialog("NET_CHECK_DLG");
    UiResponder_SetCheck(a, 3022, 0);
    UiResponder_SetCheck(a, 3021, 1);    // Center Line
    UiResponder_Press(a, 3021);
    UiResponder_SetCheck(a, 3026, 0);    // no antennas
    UiResponder_Press(a, 1998);
    EXPECT_EQ(NetCheck_Dialog(w), 1);
    const NetCheckParams& p = NetCheck_Params();
    EXPECT_EQ(p.centreLine, 1);
    EXPECT_EQ(p.shorts, 0);
    EXPECT_EQ(p.antennas, 0);
    EXPECT_EQ(p.allNets, 1); // All Nets is chosen at opening
}

TEST_F(NetDialogsTest, NetCheckCancelChangesNothing)
{
    NetCheck_Params() = NetCheckParams{0, 0, 1, 1};
    const int a = UiResponder_AnswerDialog("NET_CHECK_DLG");
    UiResponder_SetCheck(a, 3022, 0);
    UiResponder_SetCheck(a, 3021, 1);
    UiResponder_Press(a, 3021);
    UiResponder_Press(a, 1999);
    EXPECT_EQ(NetCheck_Dialog(w), 0);
    EXPECT_EQ(NetCheck_Params().centreLine, 0);
    EXPECT_EQ(NetCheck_Params().shorts, 1);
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

} // namespace
