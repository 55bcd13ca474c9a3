// The photoplotter set-up, headless: the plotter dialog issues one operation for each option that
// changed and nothing else, a strange end-of-block character is confirmed first, the option
// operations replay onto the settings (a slot out of range is refused), and the photoplotter
// dialog chooses the format through its operation.
#include <algorithm>
#include <string>
#include <vector>

#include "dialogs/dlg_template.h"
#include "dispatch/cmd_registry.h"
#include "gbr_op_log.h"
#include "gbr_test_env.h"
#include "gerber/gbr_export_driver.h"
#include "gerber/gbr_import.h"
#include "gerber/gbr_plotter_setup.h"
#include "platform/ui/headless/ui_responder.h"
#include "platform/ui/ui_messages.h"
#include "platform/ui/ui_msgbox.h"

namespace plotter_setup_test {

constexpr int kImpEob = 1000, kImpModal = 1002, kImpQuadrant = 1004, kImpPhoto = 1005, kImpIgnoreArc = 1006;
constexpr int kImpClear = 1007, kExpEob = 1010, kExpModal = 1012, kExpPhoto = 1013, kExpCr = 1014;
constexpr int kExpHeader = 1015, kExpStepRepeat = 1016, kOk = 1998, kCancel = 1999, kList = 1006;

class GbrPlotterSetupTest : public GbrDesignTest {
protected:
    void SetUp() override
    {
        GbrDesignTest::SetUp();
        UiResponder_Clear();
        Gbr_RegisterPlotterSetup();
        Gbr_RegisterExportOps();
        Gbr_RegisterFormatOps();
        s = w->settings;
        s->importEob[0] = '*';
        s->exportEob[0] = '*';
    }
    void TearDown() override
    {
        UiResponder_Clear();
        Cmd_ResetHandlers();
        GbrDesignTest::TearDown();
    }
    static void click(int answer, int id) { UiResponder_Send(answer, id, kBmClick, 0, 0); }
    WsSettings* s = nullptr;
    GbrOpLog log_;
};

TEST_F(GbrPlotterSetupTest, OnlyTheChangedEndOfBlockIsIssuedAndTheDefaultsQuestionAsked)
{
    const int a = UiResponder_AnswerDialog("PLTSETUP_DLG");
    UiResponder_SetText(a, kExpEob, "$");
    UiResponder_Press(a, kOk);
    UiResponder_AnswerBox("*", kIdNo);
    ASSERT_EQ(Gbr_PlotterSetupDialog(w, nullptr), 1);
    EXPECT_EQ(log_.ops(), std::vector<std::string>{"10324 0 36"});
    EXPECT_EQ(s->exportEob[0], '$');
    EXPECT_EQ(UiResponder_Pending(), 0) << "the defaults question was asked";
}

// 'X' is not an end-of-block character a plotter expects: No keeps the dialog open and nothing
// changes; Cancel then ends it.
TEST_F(GbrPlotterSetupTest, StrangeEndOfBlockRefusedKeepsTheDialogOpenAndChangesNothing)
{
    UiResponder_AnswerBox("*", kIdNo);
    const int a = UiResponder_AnswerDialog("PLTSETUP_DLG");
    UiResponder_SetText(a, kImpEob, "X");
    UiResponder_Press(a, kOk);
    UiResponder_Press(a, kCancel);
    EXPECT_EQ(Gbr_PlotterSetupDialog(w, nullptr), 0);
    EXPECT_TRUE(log_.ops().empty()) << ::testing::PrintToString(log_.ops());
    EXPECT_EQ(s->importEob[0], '*');
}

// Every control flipped: each option's operation runs once with the new value and the settings
// take it; opened again, the dialog shows them, and OK issues nothing.
TEST_F(GbrPlotterSetupTest, EveryOptionRoundTripsThroughItsOperation)
{
    s->importModal[0] = 0;
    s->exportModal[0] = 0;
    s->importQuadrant = 0;
    s->defaultImportPolarity = 1;
    s->importPhotoExtended = s->exportPhotoExtended = s->ignoreArcEnds = 0;
    s->exportIncludeCr = s->includeGerberHeader = s->useStepRepeat = 1;
    int a = UiResponder_AnswerDialog("PLTSETUP_DLG");
    for (int id : {kImpModal, kImpQuadrant, kImpClear, kExpModal, kImpPhoto, kExpPhoto, kImpIgnoreArc, kExpCr,
                   kExpHeader, kExpStepRepeat})
        click(a, id);
    UiResponder_Press(a, kOk);
    UiResponder_AnswerBox("*", kIdNo);
    ASSERT_EQ(Gbr_PlotterSetupDialog(w, nullptr), 1);
    EXPECT_EQ(log_.ops().size(), 10u) << ::testing::PrintToString(log_.ops());
    EXPECT_EQ(s->importModal[0], 1);
    EXPECT_EQ(s->exportModal[0], 1);
    EXPECT_EQ(s->importQuadrant, 1);
    EXPECT_EQ(s->defaultImportPolarity, -1);
    EXPECT_EQ(s->importPhotoExtended, 1);
    EXPECT_EQ(s->exportPhotoExtended, 1);
    EXPECT_EQ(s->ignoreArcEnds, 1);
    EXPECT_EQ(s->exportIncludeCr, 0);
    EXPECT_EQ(s->includeGerberHeader, 0);
    EXPECT_EQ(s->useStepRepeat, 0);
    log_.clear();
    a = UiResponder_AnswerDialog("PLTSETUP_DLG");
    UiResponder_Press(a, kOk);
    UiResponder_AnswerBox("*", kIdNo);
    ASSERT_EQ(Gbr_PlotterSetupDialog(w, nullptr), 1);
    EXPECT_TRUE(log_.ops().empty()) << ::testing::PrintToString(log_.ops());
}

TEST_F(GbrPlotterSetupTest, SlotOperationsRefuseASlotOutOfRange)
{
    EXPECT_EQ(Cmd_DispatchOp(w, 10324, 2, '$', 0, 0, 0, nullptr), 1);
    EXPECT_EQ(s->exportEob[2], '$');
    for (int32_t slot : {-1, 3, 1000})
        for (int32_t op : {10318, 10319, 10323, 10324})
            EXPECT_EQ(Cmd_DispatchOp(w, op, slot, 1, 0, 0, 0, nullptr), 0) << op << " " << slot;
}

TEST_F(GbrPlotterSetupTest, PhotoplotterDialogChoosesTheFormatThroughItsOperation)
{
    const int a = UiResponder_AnswerDialog("SETUPPHOTOPLOTTER_DLG");
    UiResponder_Send(a, kList, kLbSetCurSel, kPlotFire9xxx, 0);
    UiResponder_Press(a, kOk);
    EXPECT_EQ(Gbr_SetupPhotoplotterDialog(w, nullptr), 1);
    EXPECT_EQ(log_.ops(), std::vector<std::string>{"10187 0 2"});
    EXPECT_EQ(s->machineType[kMachinePhotoplotter], kPlotFire9xxx);
}

} // namespace plotter_setup_test
