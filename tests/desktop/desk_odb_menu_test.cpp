// File > Import > ODB++ and File > Export > ODB++ on the desktop, recorded as a macro: the five
// items are enabled in the CAM editor (they were greyed, the commands unbuilt); the compressed
// job is chosen in the desktop's file chooser and read, the export goes to a new folder typed
// into its own dialog. The recording holds both statements with the paths as chosen (their case
// kept), and the headless trazel32 playing it reads the same job and reaches the same export.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMessageBox>
#include <QTest>
#include <cstdlib>
#include <string>
#include <vector>

#include "dialogs/dlg_file.h"
#include "dialogs/dlg_support.h"
#include "platform/os/os_path.h"
#include "platform/os/os_process.h"
#include "platform/ui/ui_messages.h"
#include "platform/ui/ui_queue.h"
#include "platform/ui/ui_window.h"
#include "script/mac_record.h"
#include "shell/app_main.h"
#include "desktop/desk_session.h"
#include "desktop/desk_steps.h"
#include "support/temp_dir.h"
#include "support/test_paths.h"
#include "support/text_file.h"
#include "odb/odb_import_dialogs.h"

namespace desk_odb_menu {

constexpr int kNewDirEdit = 1709, kNewDirOk = 1998;

QMenu* subMenu(QMenu* menu, const QString& text)
{
    QAction* a = menu ? Desk_MenuItem(menu->actions(), text) : nullptr;
    return Desk_ShownMenu(a);
}
QMenu* odbMenu(const QString& parent) { return subMenu(Desk_ShownMenu(Desk_ShownItem("File", parent)), "ODB++"); }
void clickIn(QMenu* menu, const QString& text)
{
    if (QAction* a = menu ? Desk_MenuItem(menu->actions(), text) : nullptr)
        QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(a).center());
}

void keep(const QImage& image, const char* name)
{
    if (const char* folder = std::getenv("TRAZEL_DESK_SHOTS"))
        image.save((std::string(folder) + "/" + name).c_str());
}

// The import's and the export's reports are answered by the session, one after the other.
bool boxShown() { return Desk_MessageBox("ODB++") != nullptr || QApplication::activeModalWidget() != nullptr; }

bool answered(const DeskSession& session, const std::string& part)
{
    return Desk_Join(session.boxes()).find(part) != std::string::npos;
}

void chooseFile(const std::string& path)
{
    UiWindow* chooser = Desk_Dialog("FILE_DLG");
    Ui_SetDlgItemText(chooser, kFileName, path.c_str());
    Ui_SendMessage(chooser, kWmCommand, kIdOk, 0);
}

// Opens File > <parent> > ODB++ and notes whether each of the items is enabled.
DeskSession& openOdbMenu(DeskSession& session, const QString& parent, const std::vector<QString>& items,
                         std::vector<bool>* enabled)
{
    return session.act("a click on File", [] { Desk_OpenBarMenu("File"); })
        .step("the File menu", [parent] { return Desk_ShownItem("File", parent) && Desk_Settled(); },
              [parent] { Desk_OpenSubmenu("File", parent); })
        .step("the " + parent.toStdString() + " menu",
              [parent] { return Desk_ShownMenu(Desk_ShownItem("File", parent)) && Desk_Settled(); },
              [parent] { clickIn(Desk_ShownMenu(Desk_ShownItem("File", parent)), "ODB++"); })
        .step("the ODB++ menu", [parent] { return odbMenu(parent) && Desk_Settled(); },
              [parent, items, enabled] {
                  for (const QString& text : items) {
                      QAction* a = Desk_MenuItem(odbMenu(parent)->actions(), text);
                      enabled->push_back(a && a->isEnabled());
                  }
              });
}

TEST(DesktopOdbMenu, ImportAndExportFromTheMenuAreRecordedAndReplayHeadless)
{
    TempDir dir;
    const std::string macro = dir.file("session.mac");
    const std::string job = Test_DataPath("/odb/minimal-test-odb.zip");
    const std::string target = dir.file("Exported_ODB_Job");
    std::vector<bool> importEnabled, exportEnabled;
    QImage shown, errorsBox;
    int replayCode = -1;

    DeskSession session;
    session.waitFor("the main window", [] { return Desk_Idle(); })
        .act("Macro > Record", [] { Ui_PostMessage(App_MainWindow(), kWmCommand, kMacCmdRecord, 0); })
        .step("the macro chooser", [] { return Desk_Dialog("FILE_DLG") != nullptr; }, [&] { chooseFile(macro); })
        .waitFor("recording", [] { return Desk_Dialog("MACRO_STOP_DLG") && Mac_IsRecording() && Desk_Idle(); });
    openOdbMenu(session, "Import", {"Compressed File ...", "Directory..."}, &importEnabled)
        .act("Compressed File ...", [] { clickIn(odbMenu("Import"), "Compressed File ..."); })
        .step("the archive chooser", [] { return Desk_Dialog("FILE_DLG") && Desk_Settled(); },
              [&] {
                  keep(Desk_GrabScreen(App_MainWindow()), "odb-import-chooser.png");
                  chooseFile(job);
              })
        .step("the errors dialog", [] { return Desk_Dialog("ODB_ERRORS_DLG") && Desk_Settled(); },
              [&] {
                  errorsBox = Desk_GrabScreen(App_MainWindow());
                  keep(errorsBox, "odb-import-errors.png");
                  Desk_ClickControl(Desk_Dialog("ODB_ERRORS_DLG"), kOdbDlgOk);
              })
        // The last of the import's reports: what the conversion made.
        .waitFor("the import", [&] { return answered(session, "was imported") && !boxShown() && Desk_Idle(); })
        .act("the imported screen", [] { keep(Desk_GrabScreen(App_MainWindow()), "odb-imported.png"); });
    openOdbMenu(session, "Export", {"Compressed File...", "Existing Dir ...", "New Dir..."}, &exportEnabled)
        .act("New Dir...", [] { clickIn(odbMenu("Export"), "New Dir..."); })
        .step("the new folder dialog", [] { return Desk_Dialog("IDD_ODB_EXPORT_NEW_DIR") && Desk_Settled(); },
              [&] { Ui_SetDlgItemText(Desk_Dialog("IDD_ODB_EXPORT_NEW_DIR"), kNewDirEdit, target.c_str()); })
        .step("the typed folder", [] { return Desk_Settled(); },
              [&] {
                  UiWindow* d = Desk_Dialog("IDD_ODB_EXPORT_NEW_DIR");
                  shown = Desk_Grab(d);
                  keep(shown, "odb-export-new-dir.png");
                  Desk_ClickControl(d, kNewDirOk);
              })
        .waitFor("the export",
                 [] { return !Desk_Dialog("IDD_ODB_EXPORT_NEW_DIR") && !boxShown() && Desk_Idle(); })
        .act("Stop", [] { Desk_ClickControl(Desk_Dialog("MACRO_STOP_DLG"), kMacStopButtonId); })
        .waitFor("the recording stopped", [] { return !Desk_Dialog("MACRO_STOP_DLG") && !Mac_IsRecording(); })
        .act("the headless replay", [&] {
            // Its reports go to standard error: kept with the rest.
            const std::string line = "exec '" + Test_BinPath("/trazel32") + "' -headless -M '" + macro + "' 2>&1";
            const char* argv[] = {"/bin/sh", "-c", line.c_str(), nullptr};
            replayCode = Os_RunProgram(argv, dir.path().c_str(), dir.file("replay.txt").c_str());
        });
    EXPECT_EQ(session.run(), 0);
    ASSERT_EQ(session.failure(), "") << Desk_Join(session.boxes());
    EXPECT_EQ(importEnabled, std::vector<bool>({true, true}));
    EXPECT_EQ(exportEnabled, std::vector<bool>({true, true, true}));
    EXPECT_FALSE(shown.isNull());
    EXPECT_FALSE(errorsBox.isNull()) << "the import's errors are shown before it goes on";
    const std::string recorded = Test_ReadFile(macro);
    EXPECT_NE(recorded.find("import_odb@"), std::string::npos) << recorded;
    EXPECT_NE(recorded.find(job), std::string::npos) << recorded;
    EXPECT_NE(recorded.find("export_odb_initinfo@"), std::string::npos) << recorded;
    EXPECT_NE(recorded.find(target), std::string::npos) << "the path keeps its case: " << recorded;
    const std::string boxes = Desk_Join(session.boxes());
    EXPECT_NE(boxes.find("minimal-test-odb"), std::string::npos) << boxes;
    const std::string replay = Test_ReadFile(dir.file("replay.txt"));
    // The replay imports the same job into the same design and reaches the same export, which
    // writes the job again with the job's two layers.
    EXPECT_NE(replay.find("The ODB++ job minimal-test-odb was imported: 2 layer(s)"), std::string::npos) << replay;
    const std::string written = "The ODB++ job " + target + " was written: 2 layer(s), 1 step(s)";
    EXPECT_NE(boxes.find(written), std::string::npos) << boxes;
    EXPECT_NE(replay.find(written), std::string::npos) << replay;
    EXPECT_EQ(replay.find("export_odb@ \"" + target + "\": The statement did not succeed"), std::string::npos)
        << "the recorded export line is the export itself: " << replay;
    EXPECT_NE(replayCode, -1);
    EXPECT_TRUE(Path_Exists((target + "/matrix/matrix").c_str())) << "the export wrote the job";
}

} // namespace desk_odb_menu
