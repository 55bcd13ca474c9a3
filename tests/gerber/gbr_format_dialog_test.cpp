// The Data Format dialog, headless: the operations OK issues (only for what changed), the Barco
// DPF greying, the Fire-only controls of the import and export commands, and the warning for a
// two-digit metric export of a design beyond 99 mm.
#include <cstring>
#include <string>
#include <vector>

#include "apertures/ap_services.h"
#include "core/pref_settings.h"
#include "dialogs/dlg_support.h"
#include "dialogs/dlg_template.h"
#include "dispatch/mac_journal.h"
#include "gbr_test_env.h"
#include "gerber/gbr_format_dialog.h"
#include "model/design_data.h"
#include "platform/ui/headless/ui_responder.h"
#include "platform/ui/ui_messages.h"
#include "platform/ui/ui_msgbox.h"

namespace {

// Operations in the order they were issued, one string each. SetUp empties it, so a test sees only
// what its own dialog issued.
std::vector<std::string> g_ops;

// Formats an operation as "op a1 a2 a3", with the text in quotes when there is one: 10328 with
// "50,52" reads 10328 0 0 0 "50,52". The two unnamed arguments are dropped, so no test here checks
// them.
void recordOp(Workspace*, int32_t op, int32_t a1, int32_t a2, int32_t a3, int32_t, int32_t, const char* text)
{
    g_ops.push_back(std::to_string(op) + " " + std::to_string(a1) + " " + std::to_string(a2) + " " +
                    std::to_string(a3) + (text ? std::string(" \"") + text + "\"" : std::string()));
}

constexpr int kRs274X = 2671, kFire = 2672, kBarco = 2673, kIncremental = 2619, kMetric = 2621, kTrailing = 2623;
constexpr int kIntDigits = 2720, kDecDigits = 2721, kPoex = 2653, kPoin = 2654, kSwapAxes = 2681;
constexpr int kFilmSize = 2002, kOk = 1998, kCancel = 1999;

class GbrFormatDialogTest : public GbrDesignTest {
protected:
    // The base fixture comes first because it provides w. The values set here are the ones the
    // dialog compares with on OK, so a test that changes them also changes which operations are
    // expected.
    void SetUp() override
    {
        GbrDesignTest::SetUp();
        g_ops.clear();
        UiResponder_Clear();
        MacJournal journal{};
        journal.recordOp = recordOp;
        Cmd_MacSetJournal(&journal);
        Fmt_SetUnits(w, kMachinePhotoplotter, 0);
        Fmt_SetDigits(w, kMachinePhotoplotter, 2, 4);
        std::strcpy(w->settings->excellonPointEx, "50,51");
        std::strcpy(w->settings->excellonPointIn, "60");
    }
    // Answers that a failed test left unplayed are dropped here, so they cannot reach a dialog of
    // the next test.
    void TearDown() override
    {
        Cmd_MacSetJournal(nullptr);
        UiResponder_Clear();
        GbrDesignTest::TearDown();
    }
    // The dialog learns which command opened it from w->command, so the id is stored before the
    // call. The result is 1 after OK and 0 after Cancel.
    int run(int32_t command) const
    {
        w->command->commandId = command;
        return Gbr_FormatDialog(w, nullptr);
    }
    // A modeless copy of the dialog to look at its controls while it is open.
    UiWindow* open(int32_t command)
    {
        args_ = GbrFormatArgs{w, command};
        UiWindow* d = Ui_CreateDialogFrom(Gbr_FormatDialogTemplate(), nullptr, Gbr_FormatDialogProc,
                                          reinterpret_cast<UiLParam>(&args_));
        if (d)
            Ui_ShowWindow(d, 1);
        return d;
    }
    // A click on a radio button or check box while the answer plays.
    static void click(int answer, int id) { UiResponder_Send(answer, id, kBmClick, 0, 0); }
    // Same name, other timing: given an answer number, click() queues the click for a dialog still
    // to come; given a window, it clicks at once.
    static void click(UiWindow* d, int id) { Ui_SendDlgItem(d, id, kBmClick, 0, 0); }
    static bool enabled(UiWindow* d, int id) { return Ui_IsWindowEnabled(Ui_GetDlgItem(d, id)); }
    static bool shown(UiWindow* d, int id) { return Ui_IsWindowVisible(Ui_GetDlgItem(d, id)); }

    // Kept in the fixture because the dialog procedure is handed its address and the window
    // outlives open(). A second open() overwrites it, so destroy the first window before.
    GbrFormatArgs args_{};
};

TEST_F(GbrFormatDialogTest, OkWithoutChangesIssuesNoOperation)
{
    // The answer has to be queued before run(), which comes back only after the dialog has closed.
    UiResponder_Press(UiResponder_AnswerDialog("GBRFMT_DLG"), kOk);
    EXPECT_EQ(run(kGbrCmdImport), 1);
    EXPECT_TRUE(g_ops.empty());
}

TEST_F(GbrFormatDialogTest, CancelDropsEveryChange)
{
    int a = UiResponder_AnswerDialog("GBRFMT_DLG");
    click(a, kRs274X);
    click(a, kMetric);
    UiResponder_Press(a, kCancel);
    EXPECT_EQ(run(kGbrCmdImport), 0);
    EXPECT_TRUE(g_ops.empty());
    EXPECT_EQ(w->settings->machineType[0], kPlotRs274X); // the fixture's stored type
}

TEST_F(GbrFormatDialogTest, EachChangedValueIsOneOperationOnSlot0)
{
    // The fixture already stores RS-274-X, and clicking that again would be no change. Starting
    // from RS-274-D makes the click count.
    Fmt_SetType(w, kMachinePhotoplotter, kPlotRs274D);
    int a = UiResponder_AnswerDialog("GBRFMT_DLG");
    click(a, kRs274X);
    click(a, kMetric);
    // The list starts at one digit, so index 2 means 3 integer digits.
    UiResponder_Send(a, kIntDigits, kCbSetCurSel, 2, 0);
    click(a, kIncremental);
    click(a, kTrailing);
    UiResponder_Press(a, kOk);
    EXPECT_EQ(run(kGbrCmdImport), 1);
    // The first number after the operation is the slot. 10188 carries both digit counts, so the
    // unchanged 4 travels with the new 3. Whole vectors are compared, so the order of issue is
    // checked too.
    EXPECT_EQ(g_ops, (std::vector<std::string>{"10187 0 1 0", "10184 0 1 0", "10188 0 3 4", "10186 0 1 0",
                                               "10185 0 1 0"}));
}

// A change of units fills the tool bar's D-code list again (the fault: it kept the old list);
// no change, or a change while a macro runs, leaves it alone.
TEST_F(GbrFormatDialogTest, ChangeOfUnitsRefreshesTheToolBarDcodeList)
{
    struct Row {
        bool metric;
        int interactive;
        int refreshes;
    };
    const int32_t interactive = w->interactive;
    for (const Row row : {Row{true, 1, 1}, Row{false, 1, 0}, Row{true, 0, 0}}) {
        // Static, so that the lambda can count without a capture. It is initialised only once,
        // hence the reset for each row.
        static int s_refreshes;
        s_refreshes = 0;
        Ap_Services().refreshDcodeList = [](Workspace*) { ++s_refreshes; };
        // Puts the units back for each row, so that the click on kMetric is a change whatever the
        // row before left behind.
        Fmt_SetUnits(w, kMachinePhotoplotter, 0);
        w->interactive = row.interactive;
        int a = UiResponder_AnswerDialog("GBRFMT_DLG");
        if (row.metric)
            click(a, kMetric);
        UiResponder_Press(a, kOk);
        EXPECT_EQ(run(kGbrCmdImport), 1);
        EXPECT_EQ(s_refreshes, row.refreshes) << "metric " << row.metric << ", interactive " << row.interactive;
    }
    // The loop uses only EXPECT checks, so a failing row still gets here and the changed state
    // does not leak into later tests.
    w->interactive = interactive;
    Ap_Services().resetAll();
}

TEST_F(GbrFormatDialogTest, FireImportIssuesTheChangedPolygonDcodeTexts)
{
    int a = UiResponder_AnswerDialog("GBRFMT_DLG");
    click(a, kFire);
    UiResponder_SetText(a, kPoex, "50,52");
    UiResponder_Press(a, kOk);
    EXPECT_EQ(run(kGbrCmdImport), 1);
    // The interior list still reads "60" as stored, so it issues nothing.
    EXPECT_EQ(g_ops, (std::vector<std::string>{"10187 0 2 0", "10328 0 0 0 \"50,52\""}));
}

TEST_F(GbrFormatDialogTest, FireExportIssuesTheChangedExportOptions)
{
    // With Fire already stored, the export options can be changed without a change of type, and no
    // 10187 is expected.
    Fmt_SetType(w, kMachinePhotoplotter, kPlotFire9xxx);
    int a = UiResponder_AnswerDialog("GBRFMT_DLG");
    click(a, kSwapAxes);
    UiResponder_Press(a, kOk);
    EXPECT_EQ(run(kGbrCmdExport), 1);
    EXPECT_EQ(g_ops, (std::vector<std::string>{"10382 1 0 0"}));
}

TEST_F(GbrFormatDialogTest, BarcoGreysTheNumberFormatAndRs274XEnablesItAgain)
{
    UiWindow* d = open(kGbrCmdImport);
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(enabled(d, kMetric));
    click(d, kBarco);
    for (int id : {2618, 2619, 2620, 2621, 2622, 2623, 2624, kIntDigits, kDecDigits})
        EXPECT_FALSE(enabled(d, id)) << id;
    click(d, kRs274X);
    EXPECT_TRUE(enabled(d, kMetric));
    EXPECT_TRUE(enabled(d, kDecDigits));
    // Greying and enabling again must not lose the selection either.
    EXPECT_EQ(Ui_SendDlgItem(d, kIntDigits, kCbGetCurSel, 0, 0), 1); // 2 digits, as stored
    Ui_DestroyWindow(d);
}

TEST_F(GbrFormatDialogTest, FireControlsFollowTheCommandAndTheFormat)
{
    UiWindow* d = open(kGbrCmdImport);
    ASSERT_NE(d, nullptr);
    // The import command alone is not enough: the polygon fields stay hidden until Fire is chosen
    // as well.
    EXPECT_FALSE(shown(d, kPoex));
    click(d, kFire);
    EXPECT_TRUE(shown(d, kPoex));
    EXPECT_TRUE(shown(d, kPoin));
    EXPECT_FALSE(shown(d, kSwapAxes));
    char text[80] = "";
    Ui_GetDlgItemText(d, kPoex, text, sizeof text);
    EXPECT_STREQ(text, "50,51");
    Ui_DestroyWindow(d);

    d = open(kGbrCmdExportComposite);
    ASSERT_NE(d, nullptr);
    click(d, kFire);
    EXPECT_TRUE(shown(d, kSwapAxes));
    EXPECT_TRUE(shown(d, kFilmSize));
    EXPECT_FALSE(shown(d, kPoex));
    Ui_DestroyWindow(d);
}

TEST_F(GbrFormatDialogTest, TwoDigitMetricExportOfALargeDesignAsksFirst)
{
    // A line out to x = 120 mm, read as a Gerber file.
    Fmt_SetType(w, kMachinePhotoplotter, kPlotRs274X);
    // With four decimals, X1200000 is 120.0000 mm, one integer digit more than the 2.4 format set
    // below can hold.
    ASSERT_EQ(readText("%FSLAX24Y24*%%MOMM*%%ADD10C,0.1*%D10*X0Y0D02*X1200000Y0D01*M02*"), kGbrReadOk);
    Fmt_SetUnits(w, kMachinePhotoplotter, 1);
    Fmt_SetDigits(w, kMachinePhotoplotter, 2, 4);

    // Cancel at the warning keeps the dialog; the second OK is confirmed.
    UiResponder_AnswerBox("*", kIdCancel);
    UiResponder_AnswerBox("*", kIdOk);
    int a = UiResponder_AnswerDialog("GBRFMT_DLG");
    UiResponder_Press(a, kOk);
    UiResponder_Press(a, kOk);
    EXPECT_EQ(run(kGbrCmdExport), 1);
    // Nothing left over shows that the warning came up twice and that both presses of OK were
    // used.
    EXPECT_EQ(UiResponder_Pending(), 0);
    // The design already had this format, so confirming the warning issues no operation.
    EXPECT_TRUE(g_ops.empty());
}

// The format chosen last: OK keeps it and shut-down writes it; the next start reads it back and
// gives it to the design. A value the dialog could not have chosen keeps nothing.
TEST_F(GbrFormatDialogTest, OkKeepsTheFormatAndTheSettingsCarryIt)
{
    UiResponder_Press(UiResponder_AnswerDialog("GBRFMT_DLG"), kOk);
    ASSERT_TRUE(useOwnSettings());
    ASSERT_EQ(run(kGbrCmdImport), 1);
    GbrDataFormat kept {};
    ASSERT_EQ(Gbr_KeptDataFormat(w, &kept), 1);
    EXPECT_EQ(kept.type, kPlotRs274X);
    EXPECT_EQ(kept.decDigits, 4);
    Gbr_SaveKeptDataFormat(w);
    char text[64] = "";
    Pref_ReadString("Photoplotter", "DataFormat", "", text, sizeof text);
    // The type comes first, and the integer and decimal digits come last.
    EXPECT_STREQ(text, "1, 0, 0, 0, 2, 4");
    Pref_WriteString("Photoplotter", "DataFormat", nullptr);
}

// One stored text and what loading it must lead to. A refused text leaves the fixture's RS-274-X
// and 4 decimals in the slot, so those two values stand for "untouched".
struct KeptCase {
    const char* value;
    int kept;
    int32_t type, decDigits; // the design's slot afterwards
};

class GbrKeptFormatTest : public GbrFormatDialogTest, public testing::WithParamInterface<KeptCase> {};

TEST_P(GbrKeptFormatTest, SettingsValueIsTakenOnlyWhenTheDialogCouldHaveChosenIt)
{
    const KeptCase& c = GetParam();
    ASSERT_TRUE(useOwnSettings());
    Pref_WriteString("Photoplotter", "DataFormat", c.value);
    Gbr_LoadKeptDataFormat(w);
    // The text is already loaded, so the checks below look at the kept format and the design, not
    // at the stored entry.
    Pref_WriteString("Photoplotter", "DataFormat", nullptr);
    EXPECT_EQ(Gbr_KeptDataFormat(w, nullptr), c.kept) << c.value;
    EXPECT_EQ(w->settings->machineType[kMachinePhotoplotter], c.type) << c.value;
    EXPECT_EQ(w->settings->machineDecDigits[kMachinePhotoplotter], c.decDigits) << c.value;
}

// Spaces after the commas are optional. The refused rows are an empty text, three values instead
// of six, type 7, 9 decimals, a third value of 3 (2 is accepted in the first row) and a text that
// is no number.
INSTANTIATE_TEST_SUITE_P(Values, GbrKeptFormatTest, testing::Values(
    //       value                     kept  type          dec
    KeptCase{"0, 1, 2, 1, 3, 5",       1,    kPlotRs274D,  5},
    KeptCase{"2,0,0,0,6,0",            1,    kPlotFire9xxx, 0},
    KeptCase{"",                       0,    kPlotRs274X,  4},
    KeptCase{"0, 1, 2",                0,    kPlotRs274X,  4},
    KeptCase{"7, 0, 0, 0, 2, 4",       0,    kPlotRs274X,  4},
    KeptCase{"0, 0, 0, 0, 2, 9",       0,    kPlotRs274X,  4},
    KeptCase{"0, 0, 3, 0, 2, 4",       0,    kPlotRs274X,  4},
    KeptCase{"RS-274-X",               0,    kPlotRs274X,  4}));

} // namespace
