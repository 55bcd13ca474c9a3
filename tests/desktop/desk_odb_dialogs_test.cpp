// The ODB++ import's dialogs on the desktop: the errors of a real job listed line by line with OK,
// Cancel and Save, and the step choice of a job with a board and a panel step, whose Panel mode
// lists the placed step. Each is grabbed once it has settled (TRAZEL_DESK_SHOTS keeps the pictures).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QImage>
#include <QTimer>
#include <cstdlib>
#include <memory>
#include <string>

#include "core/app_workspace.h"
#include "desktop/desk_session.h"
#include "odb/odb_import_dialogs.h"
#include "odb/odb_job.h"
#include "shell/app_main.h"
#include "support/archive_fixtures.h"
#include "support/test_paths.h"

namespace desk_odb_dialogs {

void keep(const QImage& image, const char* name)
{
    if (const char* folder = std::getenv("TRAZEL_DESK_SHOTS"))
        image.save((std::string(folder) + "/" + name).c_str());
}

// Runs a modal dialog from the main loop, as a command would.
void later(std::function<void()> run) { QTimer::singleShot(0, std::move(run)); }

OdbJobOptions options(const std::string& root)
{
    OdbJobOptions o;
    o.programDir = Test_SourcePath("/resources/odb");
    o.tempRoot = root;
    o.ask = [](const std::string&, const std::string&) { return true; };
    return o;
}

// A board step "pcb" and a step "panel" that places it twice.
std::string writeTwoStepJob(const std::string& folder)
{
    std::string dir = folder + "/job";
    for (const char* sub : {"", "/matrix", "/fonts", "/steps", "/steps/pcb", "/steps/panel"})
        ::mkdir((dir + sub).c_str(), 0755);
    archive_test::writeFile(dir + "/matrix/matrix",
                            "STEP {\n    COL=1\n    NAME=PCB\n}\n\nSTEP {\n    COL=2\n    NAME=PANEL\n}\n");
    archive_test::writeFile(dir + "/steps/pcb/stephdr", "X_DATUM=0\n");
    archive_test::writeFile(dir + "/steps/panel/stephdr",
                            "X_DATUM=0\nSTEP-REPEAT {\n    NAME=pcb\n    X=0\n    Y=0\n    DX=1\n    DY=1\n"
                            "    NX=2\n    NY=1\n    ANGLE=0\n    MIRROR=NO\n}\n");
    return dir;
}

TEST(DesktopOdbDialogs, ErrorsAndStepChoiceShowAndAnswer)
{
    archive_test::ScratchFolder root, folder;
    // Read once the program runs, so that the log has the catalogue's texts.
    OdbJob errors(options(root.path())), steps(options(root.path()));
    bool read = false;
    bool errorsOk = false, chosen = false, done = false, panel = false;
    bool panelEnabled = false;
    std::string name;
    QImage errorsShot, pcbShot, panelShot;

    DeskSession session;
    session.waitFor("the main window", [] { return Desk_Idle(); })
        .act("the jobs read", [&] {
            read = errors.Init(Test_DataPath("/odb/minimal-test-odb.zip"), false) && errors.Read() &&
                   errors.Log().ErrorCount() > 0 && steps.Init(writeTwoStepJob(folder.path()), false) &&
                   steps.Read();
        })
        .act("the errors dialog", [&] {
            later([&] { errorsOk = Odb_ShowImportErrors(App_CurrentWorkspace(), errors); });
        })
        .step("the errors listed", [] { return Desk_Dialog("ODB_ERRORS_DLG") && Desk_Settled(); },
              [&] {
                  errorsShot = Desk_Grab(Desk_Dialog("ODB_ERRORS_DLG"));
                  keep(errorsShot, "odb-errors-dialog.png");
                  Desk_ClickControl(Desk_Dialog("ODB_ERRORS_DLG"), kOdbDlgOk);
              })
        .waitFor("the errors closed", [] { return !Desk_Dialog("ODB_ERRORS_DLG") && Desk_Idle(); })
        .act("the step choice", [&] {
            later([&] {
                chosen = Odb_ChooseImportStep(App_CurrentWorkspace(), steps, &name, &panel);
                done = true;
            });
        })
        .step("the steps listed", [] { return Desk_Dialog("ODB_IMPORT_DLG") && Desk_Settled(); },
              [&] {
                  UiWindow* d = Desk_Dialog("ODB_IMPORT_DLG");
                  pcbShot = Desk_Grab(d);
                  keep(pcbShot, "odb-step-choice-pcb.png");
                  panelEnabled = Ui_IsWindowEnabled(Ui_GetDlgItem(d, kOdbStepPanel));
                  Desk_ClickControl(d, kOdbStepPanel);
              })
        .step("the placed steps listed", [] { return Desk_Settled(); },
              [&] {
                  UiWindow* d = Desk_Dialog("ODB_IMPORT_DLG");
                  panelShot = Desk_Grab(d);
                  keep(panelShot, "odb-step-choice-panel.png");
                  Desk_ClickControl(d, kOdbDlgOk);
              })
        .waitFor("the choice made", [&] { return done && !Desk_Dialog("ODB_IMPORT_DLG") && Desk_Idle(); });
    EXPECT_EQ(session.run(), 0);
    ASSERT_EQ(session.failure(), "") << Desk_Join(session.boxes());
    EXPECT_TRUE(read);
    EXPECT_TRUE(errorsOk);
    EXPECT_FALSE(errorsShot.isNull());
    EXPECT_TRUE(panelEnabled) << "the panel step carries step-repeat records";
    EXPECT_TRUE(chosen);
    EXPECT_EQ(name, "pcb");
    EXPECT_TRUE(panel);
    EXPECT_FALSE(pcbShot.isNull());
    EXPECT_NE(pcbShot, panelShot) << "the list changes with the mode";
}

} // namespace desk_odb_dialogs
