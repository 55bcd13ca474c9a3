// The drill and mill set-up dialogs, headless: OK issues the machine type of the chosen list entry
// for the right slot (types 5 to 7), nothing chosen keeps the dialog open, Cancel issues nothing;
// the report form dialog answers by the report kind.
#include <string>
#include <vector>

#include "dialogs/dlg_template.h"
#include "dispatch/cmd_registry.h"
#include "gbr_op_log.h"
#include "gbr_test_env.h"
#include "gerber/gbr_import.h"
#include "gerber/gbr_machine_setup.h"
#include "platform/ui/headless/ui_responder.h"
#include "platform/ui/ui_messages.h"
#include "platform/ui/ui_msgbox.h"

namespace machine_setup_test {

constexpr int kDrillList = 1007, kMillList = 1008, kHeader = 1023, kData = 1024, kOk = 1998, kCancel = 1999;
constexpr int kNonModal = 2302; // the data options' Non-Modal radio
constexpr int kEachImage = 1002, kFormOk = 1003, kFormCancel = 1004;

class GbrMachineSetupTest : public GbrDesignTest {
protected:
    void SetUp() override
    {
        GbrDesignTest::SetUp();
        UiResponder_Clear();
        Gbr_RegisterFormatOps();
        Gbr_RegisterMachineSetup();
    }
    void TearDown() override
    {
        UiResponder_Clear();
        Cmd_ResetHandlers();
        GbrDesignTest::TearDown();
    }
    GbrOpLog log_;
};

struct MachineCase {
    const char* dialog;
    int list;
    int32_t slot;
    int (*run)(Workspace*, UiWindow*);
};

class GbrMachineDialogTest : public GbrMachineSetupTest, public testing::WithParamInterface<MachineCase> {};

TEST_P(GbrMachineDialogTest, OkIssuesTheChosenMachineTypeForItsSlot)
{
    const MachineCase& c = GetParam();
    w->settings->machineType[c.slot] = 5;
    const int a = UiResponder_AnswerDialog(c.dialog);
    UiResponder_Send(a, c.list, kLbSetCurSel, 2, 0);
    UiResponder_Press(a, kOk);
    ASSERT_EQ(c.run(w, nullptr), 1);
    EXPECT_EQ(log_.ops(), std::vector<std::string>{"10187 " + std::to_string(c.slot) + " 7"});
    EXPECT_EQ(w->settings->machineType[c.slot], 7);
}

// Nothing chosen: OK keeps the dialog open and issues nothing; Cancel then ends it.
TEST_P(GbrMachineDialogTest, OkWithoutAMachineStaysOpenAndCancelIssuesNothing)
{
    const MachineCase& c = GetParam();
    w->settings->machineType[c.slot] = 0; // no NC machine: nothing is selected
    const int a = UiResponder_AnswerDialog(c.dialog);
    UiResponder_Press(a, kOk);
    UiResponder_Press(a, kCancel);
    EXPECT_EQ(c.run(w, nullptr), 0);
    EXPECT_TRUE(log_.ops().empty()) << ::testing::PrintToString(log_.ops());
}

// Data... opens the data options of the slot's output for the chosen machine; what its OK changes
// is issued as statements, and the machine dialog's Cancel issues nothing more.
TEST_P(GbrMachineDialogTest, OptionButtonOpensTheOutputsOptionDialog)
{
    const MachineCase& c = GetParam();
    w->settings->machineType[c.slot] = 6;
    w->settings->exportModal[c.slot] = 1;
    const int a = UiResponder_AnswerDialog(c.dialog);
    UiResponder_Press(a, kData);
    UiResponder_Press(a, kCancel);
    const int b = UiResponder_AnswerDialog("DRLDATA_DLG");
    UiResponder_Press(b, kNonModal);
    UiResponder_Press(b, kIdOk);
    UiResponder_AnswerBox("Design Defaults", kIdNo); // not kept as the design defaults
    EXPECT_EQ(c.run(w, nullptr), 0);
    EXPECT_EQ(log_.ops(), std::vector<std::string>{"10319 " + std::to_string(c.slot) + " 0"});
    EXPECT_EQ(UiResponder_Pending(), 0);
}

// Without a machine chosen the option buttons open nothing.
TEST_P(GbrMachineDialogTest, OptionButtonWithoutAMachineOpensNothing)
{
    const MachineCase& c = GetParam();
    w->settings->machineType[c.slot] = 0;
    const int a = UiResponder_AnswerDialog(c.dialog);
    UiResponder_Press(a, kHeader);
    UiResponder_Press(a, kCancel);
    UiResponder_AnswerDialog("DRLHDR_DLG");
    EXPECT_EQ(c.run(w, nullptr), 0);
    EXPECT_EQ(UiResponder_Pending(), 1) << "the header options were not shown";
    EXPECT_TRUE(log_.ops().empty());
}

INSTANTIATE_TEST_SUITE_P(Machines, GbrMachineDialogTest,
                         testing::Values(MachineCase{"SetupNCDrillDlg", kDrillList, 1, Gbr_SetupDrillDialog},
                                         MachineCase{"SetupRouterDlg", kMillList, 2, Gbr_SetupRouterDialog}));

struct FormCase {
    int kind;
    bool eachImage;
    int form;
};

class GbrReportFormTest : public GbrMachineSetupTest, public testing::WithParamInterface<FormCase> {};

TEST_P(GbrReportFormTest, ChoiceAnswersByTheReportKind)
{
    const FormCase& c = GetParam();
    const int a = UiResponder_AnswerDialog("SELECT_REPORT_DLG");
    if (c.eachImage)
        UiResponder_Send(a, kEachImage, kBmClick, 0, 0);
    UiResponder_Press(a, kFormOk);
    int form = -1;
    ASSERT_EQ(Gbr_SelectReportForm(nullptr, c.kind, &form), 1);
    EXPECT_EQ(form, c.form);
}

INSTANTIATE_TEST_SUITE_P(Kinds, GbrReportFormTest,
                         testing::Values(FormCase{1, false, 0}, FormCase{1, true, 1}, FormCase{2, false, 1},
                                         FormCase{2, true, 2}));

TEST_F(GbrMachineSetupTest, ReportFormCancelLeavesTheChoiceAlone)
{
    const int a = UiResponder_AnswerDialog("SELECT_REPORT_DLG");
    UiResponder_Press(a, kFormCancel);
    int form = -1;
    EXPECT_EQ(Gbr_SelectReportForm(nullptr, 1, &form), 0);
    EXPECT_EQ(form, -1);
}

} // namespace machine_setup_test
