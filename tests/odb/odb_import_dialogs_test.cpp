// The import's dialogs answered headless: the errors dialog (OK goes on, Cancel rolls back, Save
// writes the log) and the step choice (PCB or Panel, the lists each mode shows, a job of one step
// needs no choice).
#include <gtest/gtest.h>

#include "model/layer.h"
#include <sys/stat.h>

#include "dialogs/dlg_template.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "model/workspace.h"
#include "odb/odb_import_dialogs.h"
#include "odb/odb_ops.h"
#include "odb/odb_services.h"
#include "odb_test_support.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/ui/headless/ui_responder.h"
#include "platform/ui/ui_window.h"

namespace odb_import_dialogs_test {

using archive_test::ScratchFolder;

std::string gSaveTo;
int gSaveRequest = 0; // file type * 10 + mode of the last file dialog
int gRollbacks = 0;

uint8_t countRollback(Workspace*, const CmdOpCall&)
{
    ++gRollbacks;
    return 1;
}

bool anyBox(const std::string& part)
{
    for (const std::string& box : UiResponder_Boxes()) {
        if (box.find(part) != std::string::npos)
            return true;
    }
    return false;
}

class OdbImportDialogs : public ::testing::Test {
protected:
    void SetUp() override
    {
        odb_test::openCatalogue();
        w = Ws_Create(nullptr, nullptr, nullptr, 0, 0);
        ASSERT_NE(w, nullptr);
        Cmd_ResetHandlers();
        UiResponder_Clear();
        gRollbacks = 0;
        gSaveTo.clear();
        Odb_Services().chooseFile = [](Workspace*, int type, int mode) {
            gSaveRequest = type * 10 + mode;
            return gSaveTo;
        };
    }
    void TearDown() override
    {
        EXPECT_EQ(UiResponder_Pending(), 0) << "an answer was left unused";
        UiResponder_Clear();
        Odb_Services().chooseFile = nullptr;
        Cmd_ResetHandlers();
        Ws_Destroy(w);
        Ui_Shutdown();
        Gdi_Shutdown();
    }

    // A job of two steps: "pcb" and "panel", which places "pcb" twice by two records.
    std::unique_ptr<OdbJob> twoStepJob()
    {
        std::string dir = folder.path() + "/job";
        const std::string matrix = "STEP {\n    COL=1\n    NAME=PCB\n}\n\nSTEP {\n    COL=2\n    NAME=PANEL\n}\n";
        const std::string repeat = "STEP-REPEAT {\n    NAME=pcb\n    X=0\n    Y=0\n    DX=1\n    DY=1\n    NX=2\n"
                                   "    NY=1\n    ANGLE=0\n    MIRROR=NO\n}\n\n";
        for (const char* sub : {"", "/matrix", "/fonts", "/steps", "/steps/pcb", "/steps/panel"})
            ::mkdir((dir + sub).c_str(), 0755);
        archive_test::writeFile(dir + "/matrix/matrix", matrix);
        archive_test::writeFile(dir + "/steps/pcb/stephdr", "X_DATUM=0\n");
        archive_test::writeFile(dir + "/steps/panel/stephdr", "X_DATUM=0\n" + repeat + repeat);
        auto job = std::make_unique<OdbJob>(odb_test::optionsIn(root.path()));
        if (!job->Init(dir, false) || !job->Read())
            return nullptr;
        return job;
    }

    ScratchFolder root, folder;
    Workspace* w = nullptr;
};

// The errors of the minimal job are shown; Cancel runs the rollback and stops the import before the
// conversion, OK goes on to it.
TEST_F(OdbImportDialogs, ErrorsDialogCancelRollsBackAndOkGoesOn)
{
    ASSERT_EQ(Odb_RegisterOps(), 6);
    Odb_SetJobOptions(w, odb_test::optionsIn(root.path()));
    std::string job = Test_DataPath("/odb/minimal-test-odb.zip");
    int answer = UiResponder_AnswerDialog("ODB_ERRORS_DLG");
    UiResponder_Press(answer, kOdbDlgCancel);
    EXPECT_EQ(Cmd_RunOp(w, kOpOdbImport, 1, 0, 0, 0, 0, job.c_str()), 0);
    EXPECT_EQ(Odb_ImportJob(w), nullptr);
    EXPECT_FALSE(Layer_FindByName(Layer_CurrentList(w), "top")) << "Cancel stops before the conversion";
    UiResponder_Clear();
    answer = UiResponder_AnswerDialog("ODB_ERRORS_DLG");
    UiResponder_Press(answer, kOdbDlgOk);
    EXPECT_EQ(Cmd_RunOp(w, kOpOdbImport, 1, 0, 0, 0, 0, job.c_str()), 1);
    EXPECT_TRUE(Layer_FindByName(Layer_CurrentList(w), "top")) << "OK goes on to the conversion";
    EXPECT_TRUE(archive_test::namesIn(root.path()).empty());
}

// Save writes the log as the dialog lists it; the dialog stays until OK.
TEST_F(OdbImportDialogs, ErrorsDialogSavesTheLog)
{
    odb_test::RealJobRead read("minimal-test-odb.zip");
    ASSERT_TRUE(read.read);
    ASSERT_GT(read.job->Log().ErrorCount(), 0);
    gSaveTo = folder.path() + "/errors.txt";
    int answer = UiResponder_AnswerDialog("ODB_ERRORS_DLG");
    UiResponder_Press(answer, kOdbErrorsSave);
    UiResponder_Press(answer, kOdbDlgOk);
    EXPECT_TRUE(Odb_ShowImportErrors(w, *read.job));
    EXPECT_EQ(archive_test::readFile(gSaveTo), read.job->Log().FormatText());
    EXPECT_EQ(gSaveRequest, kFileTypeOdbErrors * 10 + 1) << "the save dialog for an error log";
}

TEST(OdbImportErrorRows, OneRowPerLine)
{
    EXPECT_EQ(Odb_LogLines("FILE: a\n\nLINE: 2; bad\nend\n"),
              (std::vector<std::string>{"FILE: a", "", "LINE: 2; bad", "end"}));
    EXPECT_EQ(Odb_LogLines("one"), (std::vector<std::string>{"one"}));
    EXPECT_TRUE(Odb_LogLines("").empty());
}

// A job with a single error (its missing font) still has the log to list and save.
TEST_F(OdbImportDialogs, ErrorsDialogListsASingleError)
{
    std::unique_ptr<OdbJob> job = twoStepJob();
    ASSERT_TRUE(job);
    ASSERT_EQ(job->Log().ErrorCount(), 1) << job->Log().FormatText();
    gSaveTo = folder.path() + "/one.txt";
    int answer = UiResponder_AnswerDialog("ODB_ERRORS_DLG");
    UiResponder_Press(answer, kOdbErrorsSave);
    UiResponder_Press(answer, kOdbDlgOk);
    EXPECT_TRUE(Odb_ShowImportErrors(w, *job));
    EXPECT_EQ(archive_test::readFile(gSaveTo), job->Log().FormatText());
}

TEST_F(OdbImportDialogs, StepListsByMode)
{
    std::unique_ptr<OdbJob> job = twoStepJob();
    ASSERT_TRUE(job);
    EXPECT_EQ(Odb_StepChoices(*job, false), (std::vector<std::string>{"pcb", "panel"}));
    EXPECT_EQ(Odb_StepChoices(*job, true), (std::vector<std::string>{"pcb"})) << "each placed step once";
    EXPECT_TRUE(Odb_HasPanelStep(*job));
}

// Panel mode chooses the placed step; PCB mode with "panel" chosen warns and still imports.
TEST_F(OdbImportDialogs, StepChoiceGivesTheNameAndTheMode)
{
    std::unique_ptr<OdbJob> job = twoStepJob();
    ASSERT_TRUE(job);
    std::string name;
    bool panel = false;
    int answer = UiResponder_AnswerDialog("ODB_IMPORT_DLG");
    UiResponder_Press(answer, kOdbStepPanel);
    UiResponder_Press(answer, kOdbDlgOk);
    ASSERT_TRUE(Odb_ChooseImportStep(w, *job, &name, &panel));
    EXPECT_EQ(name, "pcb");
    EXPECT_TRUE(panel);

    answer = UiResponder_AnswerDialog("ODB_IMPORT_DLG");
    UiResponder_Send(answer, kOdbStepList, kLbSetCurSel, 1, 0);
    UiResponder_Press(answer, kOdbStepList);
    UiResponder_Press(answer, kOdbDlgOk);
    ASSERT_TRUE(Odb_ChooseImportStep(w, *job, &name, &panel));
    EXPECT_EQ(name, "panel");
    EXPECT_FALSE(panel);
    EXPECT_TRUE(anyBox("imported as a board")) << "the panel step chosen as PCB is said";
}

TEST_F(OdbImportDialogs, StepChoiceCancelRollsBack)
{
    std::unique_ptr<OdbJob> job = twoStepJob();
    ASSERT_TRUE(job);
    Cmd_RegisterOp(kOpOdbImportRollback, countRollback);
    int answer = UiResponder_AnswerDialog("ODB_IMPORT_DLG");
    UiResponder_Press(answer, kOdbDlgCancel);
    std::string name;
    bool panel = false;
    EXPECT_FALSE(Odb_ChooseImportStep(w, *job, &name, &panel));
    EXPECT_EQ(gRollbacks, 1);
}

// One step: no dialog, an empty name, PCB.
TEST_F(OdbImportDialogs, OneStepNeedsNoChoice)
{
    odb_test::RealJobRead read("minimal-test-odb.zip");
    ASSERT_TRUE(read.read);
    ASSERT_EQ(read.job->Steps().size(), 1u);
    std::string name = "x";
    bool panel = true;
    EXPECT_TRUE(Odb_ChooseImportStep(w, *read.job, &name, &panel));
    EXPECT_EQ(name, "");
    EXPECT_FALSE(panel);
    EXPECT_EQ(UiResponder_DefaultCount(), 0);
}

} // namespace odb_import_dialogs_test
