// The AutoImport wizard's pages driven headless as a user would: the folder page's Finish, a
// type changed on the file page, a format applied to every file of a type, and the pairing page.
#include <gtest/gtest.h>

#include <string>

#include "autoimp/autoimp_test_env.h"
#include "apertures/dcode_table.h"
#include "autoimp/autoimp_dialogs.h"
#include "autoimp/autoimp_job.h"
#include "autoimp/internal/autoimp_internal.h"
#include "core/msg_catalog.h"
#include "core/pref_settings.h"
#include "dialogs/dlg_template.h"
#include "model/layer.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/ui/headless/ui_responder.h"
#include "platform/ui/ui_messages.h"
#include "platform/ui/ui_msgbox.h"
#include "polyengine/poly_items.h"
#include "support/design_fixture.h"
#include "support/temp_dir.h"
#include "support/test_paths.h"

namespace {

// Drives the wizard's pages by queueing the user's answers with UiResponder, then opening a page
// or running the whole operation and checking what is left in the job or the workspace. The
// answers must be queued first, because the dialog call returns only once the page is closed.
// Tests of single pages start from a recognised job, find a file's row by its name and aim at
// controls numbered from a base plus that row. The job is passed by pointer, so changes made on a
// page carry over to its next opening.
class AutoImpDialogTest : public AutoImpFixture {
protected:
    AutoImpJob recognised() { return recognise(1); }
    static int rowOf(const AutoImpJob& job, const char* name)
    {
        for (size_t i = 0; i < job.files.size(); i++)
            if (AutoImp_FileName(job.files[i].path) == name)
                return static_cast<int>(i);
        return -1;
    }
    // Setting a combo box's selection by message does not notify its parent, so the change
    // notification is sent as well; without it the page would not learn of the new choice.
    static void choose(int answer, int control, uint32_t setMessage, uint32_t notification, int row)
    {
        UiResponder_Send(answer, control, setMessage, static_cast<UiWParam>(row), 0);
        UiResponder_Send(answer, control, kWmCommand, static_cast<UiWParam>(Ui_MakeParam(control, notification)), 0);
    }
};

TEST_F(AutoImpDialogTest, FinishOnTheFolderPageRunsTheOperationAndKeepsTheChoices)
{
    AutoImp_RegisterOps();
    const int answer = UiResponder_AnswerDialog("AIGetDirectory");
    UiResponder_SetText(answer, 1152, jobDir().c_str());
    UiResponder_SetCheck(answer, 1200, 1);
    UiResponder_Press(answer, 1204);
    // Finish and Cancel both return 0, so the layers checked afterwards are what tells an import
    // from none.
    EXPECT_EQ(AutoImp_Run(w, 0), 0);
    EXPECT_EQ(AutoImp_RememberedChoices(w).scanEachGerber, 1);
    EXPECT_NE(Layer_FindByName(w->layers, "top"), nullptr);
    EXPECT_NE(Layer_FindByName(w->layers, "art"), nullptr);
}

TEST_F(AutoImpDialogTest, CancelOnTheFolderPageImportsNothing)
{
    const int layers = Layer_Count(w->layers);
    UiResponder_Press(UiResponder_AnswerDialog("AIGetDirectory"), 2);
    EXPECT_EQ(AutoImp_Run(w, 0), 0);
    EXPECT_EQ(Layer_Count(w->layers), layers);
}

// A file changed to NC data in a metric job becomes an Excellon drill file of 3.3 digits; a file
// detected as NC data and changed back keeps its detected format.
TEST_F(AutoImpDialogTest, TypeChangedToNcData)
{
    AutoImpJob job = recognised();
    const int readme = rowOf(job, "readme"), drill = rowOf(job, "drill.drl");
    // The control ids leave room for ten rows: 1010 + 10 would be 1020, which is where the next
    // column of controls starts.
    ASSERT_TRUE(readme >= 0 && readme < 10 && drill >= 0 && drill < 10);
    // Copied before the page runs, since the type changes below work on the job itself.
    const AutoImpFormat detected = job.files[static_cast<size_t>(drill)].format;
    job.defaultFormat.units = 1; // a metric job (this folder's first complete guess is in inches)
    int answer = UiResponder_AnswerDialog("AIMainDlg");
    choose(answer, 1010 + readme, kCbSetCurSel, kCbnSelChange, kAiNcData);
    choose(answer, 1010 + drill, kCbSetCurSel, kCbnSelChange, kAiAscii);
    UiResponder_Press(answer, 1998);
    EXPECT_EQ(AutoImp_MainDialog(nullptr, &job), 4);
    // The second opening starts with the drill file as ASCII, so its detected digits can come back
    // only if the job kept them through the first change.
    answer = UiResponder_AnswerDialog("AIMainDlg");
    choose(answer, 1010 + drill, kCbSetCurSel, kCbnSelChange, kAiNcData);
    UiResponder_Press(answer, 1998);
    EXPECT_EQ(AutoImp_MainDialog(nullptr, &job), 4);
    const AutoImpFile& r = job.files[static_cast<size_t>(readme)];
    EXPECT_EQ(r.type, kAiNcData);
    EXPECT_EQ(AutoImp_FormatText(job, r), "Excellon - Drill");
    EXPECT_EQ(r.format.integerDigits, 3);
    EXPECT_EQ(r.format.decimalDigits, 3);
    const AutoImpFile& d = job.files[static_cast<size_t>(drill)];
    EXPECT_EQ(d.format.integerDigits, detected.integerDigits);
    EXPECT_EQ(d.format.decimalDigits, detected.decimalDigits);
}

TEST_F(AutoImpDialogTest, ApplyToAllChangesEveryFileOfTheTypeOnly)
{
    AutoImpJob job = recognised();
    const int bot = rowOf(job, "bot.gbr");
    ASSERT_TRUE(bot >= 0 && bot < 10);
    // This dialog opens from inside the main one, when the file's format button is pressed, so its
    // answer has to be waiting before the main dialog runs.
    const int format = UiResponder_AnswerDialog("AIGerberFmtDlg");
    UiResponder_SetCheck(format, 2620, 1);
    UiResponder_SetCheck(format, 2621, 0);
    UiResponder_SetCheck(format, 3000, 1);
    UiResponder_Press(format, 1);
    const int main = UiResponder_AnswerDialog("AIMainDlg");
    UiResponder_Press(main, 1020 + bot);
    UiResponder_Press(main, 1998);
    EXPECT_EQ(AutoImp_MainDialog(nullptr, &job), 4);
    for (const AutoImpFile& file : job.files) {
        if (file.type == kAiRs274d) {
            // The check has something to find: bot.gbr and inner1.gbr are recognised as metric,
            // and only one row's button was pressed.
            EXPECT_EQ(file.format.units, 0) << file.path;
        } else if (file.type == kAiRs274x) {
            EXPECT_EQ(AutoImp_FormatText(job, file), "ELA2.4") << "an RS-274-X file keeps its format";
        }
    }
}

// Finishing the pairing page with a Gerber file that has no aperture file asks first; Yes
// leaves it without one.
TEST_F(AutoImpDialogTest, PairingPageAsksAboutAnUnmappedFile)
{
    AutoImpJob job = recognised();
    AutoImp_PairApertureFiles(&job);
    // Cleared after the pairing, which would otherwise fill it again; the other Gerber files keep
    // their aperture files, so exactly one is unmapped.
    job.files[static_cast<size_t>(rowOf(job, "small.gbr"))].mappedAperture.clear();
    UiResponder_AnswerBox("AutoImport", kIdYes);
    UiResponder_Press(UiResponder_AnswerDialog("AutoImportAsgnDlg"), 1998);
    EXPECT_EQ(AutoImp_AssignDialog(nullptr, &job), 1);
    int unmapped = 0;
    // The range test relies on the Gerber types standing together in the enumeration, from
    // kAiRs274d to kAiFire.
    for (const AutoImpFile& file : job.files)
        unmapped += file.type >= kAiRs274d && file.type <= kAiFire && file.mappedAperture.empty() ? 1 : 0;
    EXPECT_EQ(unmapped, 1);
    EXPECT_EQ(AutoImp_FileName(job.files[static_cast<size_t>(rowOf(job, "top.gbr"))].mappedAperture), "top.gap");
}

} // namespace
