// The aperture table commands and the dialog "APFILE_DLG", headless through the responder: which
// operations each choice runs (so that a macro replays it), what the workspace remembers, and the
// export's question about used D-codes without aperture.
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "apertures/ap_services.h"
#include "apertures/aplist_dialog.h"
#include "apertures/aplist_ui_test_env.h"
#include "apertures/dcode_ops.h"
#include "core/app_workspace.h"
#include "core/pref_settings.h"
#include "dialogs/dlg_file.h"
#include "dialogs/dlg_msgbox.h"
#include "dispatch/cmd_command.h"
#include "platform/ui/ui_msgbox.h"

namespace {

namespace fs = std::filesystem;

constexpr int kGap = 2698, kOthers = 2699, kBrowse = 2625, kFileField = 2626, kOk = 1998, kCancel = 1999;
// The start-up and program folders are a scratch folder holding the template "MYLIST".
class ApFileDialogTest : public ApListUiTest {
protected:
    void SetUp() override
    {
        // The base set-up has to run first, because w is copied from the f it provides.
        ApListUiTest::SetUp();
        // The process id in the name keeps test processes running side by side from sharing or
        // deleting each other's folder.
        folder = fs::temp_directory_path() / ("apfile_dlg_" + std::to_string(::getpid()));
        fs::create_directories(folder);
        fs::copy_file(Data("t_mylist.arl"), folder / "t_mylist.arl", fs::copy_options::overwrite_existing);
        previous = fs::current_path();
        // The working directory moves to the scratch folder before the start-up settings are built
        // again, so both the current folder and the program path given below lead to the one
        // template copied there.
        fs::current_path(folder);
        Pref_ResetStartup();
        Pref_InitStartup((folder / "trazel32").c_str());
        w = f.w;
    }
    void TearDown() override
    {
        Pref_ResetStartup();
        // The process leaves the scratch folder before it is deleted; otherwise its working
        // directory would vanish and later relative paths would fail.
        fs::current_path(previous);
        fs::remove_all(folder);
        ApListUiTest::TearDown();
    }
    std::string arl() const { return (folder / "t_mylist.arl").string(); }

    fs::path folder, previous;
    Workspace* w = nullptr;
};

TEST_F(ApFileDialogTest, CancelAtTheQuestionOpensNoDialog)
{
    UiResponder_AnswerBox("*", kIdCancel);
    // This answer is queued only to stay unused. Had the dialog opened, it would have taken the
    // answer and the pending count would be 0 instead of 1.
    const int dialog = UiResponder_AnswerDialog("APFILE_DLG");
    UiResponder_Press(dialog, kOk);
    EXPECT_EQ(ApFile_ImportTableCmd(w, nullptr), 0);
    EXPECT_EQ(UiResponder_Pending(), 1) << "the dialog's answer was not used";
    EXPECT_TRUE(ops.empty());
}

TEST_F(ApFileDialogTest, ImportWithoutAFileRunsNothingAndRemembersGap)
{
    // Stale values are planted so that the checks below prove a reset: kind must go from 5 to 0
    // and the name from "old.lst" to empty.
    w->remembered[0].kind = 5;
    Str_CopyN(w->remembered[0].name, "old.lst", sizeof w->remembered[0].name);
    UiResponder_Press(UiResponder_AnswerDialog("APFILE_DLG"), kOk);
    // OK without a file still returns 1, so the result alone doesn't tell a caller that something
    // was read.
    EXPECT_EQ(ApFile_ImportTableCmd(w, nullptr), 1);
    EXPECT_TRUE(ops.empty());
    EXPECT_STREQ(w->view->text, "GAP");
    EXPECT_EQ(w->remembered[0].kind, 0);
    EXPECT_STREQ(w->remembered[0].name, "") << "an import starts from an empty file";
}

TEST_F(ApFileDialogTest, ImportOfAGapFileReadsItThroughTheMergeOperation)
{
    const std::string gap = Data("gap_v3_inches.gap");
    const int a = UiResponder_AnswerDialog("APFILE_DLG");
    UiResponder_SetText(a, kFileField, gap.c_str());
    UiResponder_Press(a, kOk);
    EXPECT_EQ(ApFile_ImportTableCmd(w, nullptr), 1);
    // Each entry of ops is the operation number, two numeric arguments and the text argument,
    // joined by spaces.
    EXPECT_EQ(ops, std::vector<std::string>({"10192 0 0 " + gap}));
    EXPECT_EQ(Row(10), "1 127000 127000");
    EXPECT_STREQ(w->remembered[0].name, gap.c_str());
}

TEST_F(ApFileDialogTest, ApertureFileButtonChoosesThroughTheFileDialog)
{
    const std::string gap = Data("gap_v3_inches.gap");
    const int a = UiResponder_AnswerDialog("APFILE_DLG");
    // Answers are queued before the call because the dialogs run inside it. The browse press opens
    // FILE_DLG, which takes its own answer, and only then does the outer dialog's OK act on the
    // path chosen there.
    UiResponder_Press(a, kBrowse);
    UiResponder_Press(a, kOk);
    const int file = UiResponder_AnswerDialog("FILE_DLG");
    UiResponder_SetText(file, kFileName, gap.c_str());
    UiResponder_Press(file, kIdOk);
    EXPECT_EQ(ApFile_Dialog(w, nullptr, 1), 1);
    EXPECT_EQ(ops, std::vector<std::string>({"10192 0 0 " + gap}));
}

// Opened from the Gerber import: the remembered template is shown, OK chooses it and reads nothing.
TEST_F(ApFileDialogTest, ChoosingOnlySetsTheTemplateWithoutLoading)
{
    // Kind -1 stands for a template list. The template's name is kept in the view text, while the
    // remembered name holds the list file, which is why "board.apl" must survive the choice.
    w->remembered[0].kind = -1;
    Str_CopyN(w->remembered[0].name, "board.apl", sizeof w->remembered[0].name);
    Str_CopyN(w->view->text, "MYLIST", sizeof w->view->text);
    UiResponder_Press(UiResponder_AnswerDialog("APFILE_DLG"), kOk);
    // The last argument decides what OK does: 0 only sets the template, 1 also imports the list.
    EXPECT_EQ(ApFile_Dialog(w, nullptr, 0), 1);
    EXPECT_EQ(ops, std::vector<std::string>({"10360 0 0 " + arl()})) << "10360 runs, 10361 does not";
    EXPECT_EQ(w->remembered[0].kind, -1);
    EXPECT_STREQ(w->view->text, "MYLIST");
    EXPECT_STREQ(w->remembered[0].name, "board.apl");
}

TEST_F(ApFileDialogTest, ImportWithATemplateSetsItThenLoads)
{
    const int a = UiResponder_AnswerDialog("APFILE_DLG");
    UiResponder_Press(a, kOthers);
    UiResponder_SetText(a, kFileField, "list.apl");
    UiResponder_Press(a, kOk);
    EXPECT_EQ(ApFile_Dialog(w, nullptr, 1), 1);
    // The order matters, since 10361 reads list.apl by the template that 10360 has just set. The
    // test names no template itself; the operation carries t_mylist.arl, the one the fixture put
    // in the folder.
    EXPECT_EQ(ops, std::vector<std::string>({"10360 0 0 " + arl(), "10361 0 0 list.apl"}));
    EXPECT_EQ(w->remembered[0].kind, -1);
}

TEST_F(ApFileDialogTest, CancelChangesNothing)
{
    w->remembered[0].kind = -1;
    Str_CopyN(w->view->text, "MYLIST", sizeof w->view->text);
    const int a = UiResponder_AnswerDialog("APFILE_DLG");
    // Switching to GAP first gives Cancel something to discard. Without this press the test would
    // pass even if the choice were written to the workspace at once.
    UiResponder_Press(a, kGap);
    UiResponder_Press(a, kCancel);
    EXPECT_EQ(ApFile_Dialog(w, nullptr, 0), 0);
    EXPECT_TRUE(ops.empty());
    EXPECT_EQ(w->remembered[0].kind, -1);
    EXPECT_STREQ(w->view->text, "MYLIST");
}

TEST_F(ApFileDialogTest, ExportCancelledInTheSaveDialogEmptiesTheRememberedFile)
{
    Str_CopyN(w->remembered[0].name, "old.gap", sizeof w->remembered[0].name);
    UiResponder_Press(UiResponder_AnswerDialog("FILE_DLG"), kIdCancel);
    EXPECT_EQ(ApFile_ExportTableCmd(w), 0);
    // Cancelling here loses the old name, unlike a No to the question about D-codes without
    // aperture, which comes earlier and leaves it in place.
    EXPECT_STREQ(w->remembered[0].name, "");
    EXPECT_TRUE(ops.empty());
}

TEST_F(ApFileDialogTest, ExportWritesTheGapFileThroughItsOperation)
{
    // D10 is the first entry, so the number maps to index 0. It is defined as a round of 127,000
    // units, 10 mil at 12,700 units per mil.
    Dcode_DefineAt(table, ApBase_DcodeNumberToIndex(10), 1, 127000, 0, 0.0, nullptr, nullptr);
    const std::string path = (folder / "out.gap").string();
    const int file = UiResponder_AnswerDialog("FILE_DLG");
    UiResponder_SetText(file, kFileName, path.c_str());
    UiResponder_Press(file, kIdOk);
    EXPECT_EQ(ApFile_ExportTableCmd(w), 1);
    EXPECT_EQ(ops, std::vector<std::string>({"10054 0 0 " + path}));
    EXPECT_TRUE(fs::exists(path));
    EXPECT_EQ(w->remembered[0].kind, 0);
}

// D20 is used by objects but has no aperture: a No writes nothing and keeps the remembered file.
TEST_F(ApFileDialogTest, ExportAsksAboutUsedDcodesWithoutAperture)
{
    // Marking the entry used without defining it creates exactly the state the export asks about.
    Dcode_MarkUsed(table, ApBase_DcodeNumberToIndex(20));
    Str_CopyN(w->remembered[0].name, "old.gap", sizeof w->remembered[0].name);
    // The service table outlives this test, so the replaced question function is put back
    // afterwards. Ui_AskYesNo sends the question to the responder, where the queued No answers it.
    const SvcTable::Saved saved = Ap_Services().save();
    Ap_Services().askYesNo = Ui_AskYesNo;
    UiResponder_AnswerBox("*", kIdNo);
    EXPECT_EQ(ApFile_ExportTableCmd(w), 0);
    Ap_Services().restore(saved);
    EXPECT_STREQ(w->remembered[0].name, "old.gap");
    EXPECT_EQ(UiResponder_Pending(), 0) << "the question was asked";
}

// The menu commands reach the same road: 126 asks first, 144 opens the save dialog.
TEST_F(ApFileDialogTest, TheMenuCommandsRunThroughTheDispatcher)
{
    // Only one answer is queued at a time, so a pending count of 0 shows that the command just
    // started took it.
    UiResponder_AnswerBox("*", kIdCancel);
    Cmd_Start(w, 126);
    EXPECT_EQ(UiResponder_Pending(), 0) << "command 126 asked its question";
    UiResponder_Press(UiResponder_AnswerDialog("FILE_DLG"), kIdCancel);
    Cmd_Start(w, 144);
    EXPECT_EQ(UiResponder_Pending(), 0) << "command 144 opened the save dialog";
}

// Edit Aper Conv asks for a template in the template file type's dialog and hands it to the
// editor (which a headless run does not start).
TEST_F(ApFileDialogTest, EditTemplateChoosesAnArlFileOfItsType)
{
    // The variable is static because the lambda captures nothing and could not reach an ordinary
    // local.
    static int askedType = 0;
    const SvcTable::Saved saved = Ap_Services().save();
    Ap_Services().fileDialog = [](Workspace*, int type, int) -> std::string {
        askedType = type;
        // An empty path is how the file dialog reports a cancel, so the edit returns 0 and no
        // editor is involved.
        return "";
    };
    EXPECT_EQ(ApTmpl_EditTemplate(w), 0) << "cancelled";
    EXPECT_EQ(askedType, 1033);
    Cmd_Start(w, 127);
    EXPECT_EQ(askedType, 1033);
    Ap_Services().restore(saved);
}

} // namespace
