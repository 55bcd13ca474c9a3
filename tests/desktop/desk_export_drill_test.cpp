// A desktop session recorded as a macro and replayed by the headless workstation: with Macro >
// Record on, a Gerber file is imported through its dialog, a flash moved with the mouse, a drill
// file imported through File > Import > Drill Data, and the drill layer exported in metric through
// File > Export > Drill Data (enabled in the CAM editor; it was greyed, the export dialog unbuilt).
// The headless trazel32 playing the recording writes the same drill file and the same design: the
// two designs saved and opened again dump alike.
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/app_workspace.h"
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
#include "support/design_dump.h"
#include "support/temp_dir.h"
#include "support/test_paths.h"
#include "support/text_file.h"

namespace desk_export_drill {

// Queues a whole desktop session as steps, runs them in one go, and judges the results afterwards
// from locals the steps filled. The menu helpers look their items up afresh on each call and give
// null until the menu above is open, so a step can use them both as its condition and as its
// target. The recording has to stop before the design is saved and the macro read. One later step
// then plays the macro in a child process, and the same session opens both saved designs to dump
// them.
constexpr int kImportRowFile = 2101, kImportOk = 1016;
// Row ids are a base plus a row index counted from 0, so layer 2 is row 1: check box 2001 + 1 =
// 2002 and file field 2201 + 1 = 2202 here, and 2101 + 1 = 2102 in the import dialog.
constexpr int kExportRowCheck = 2001, kExportRowEdit = 2201, kExportMetric = 1024, kExportOk = 1026;
constexpr GeomPoint kFlash {5000000, 0}; // D11 at (10 mm, 0) in rs274x_features.gbr

QMenuBar* menuBar() { return Desk_MenuBar(); }
QAction* item(const QList<QAction*>& actions, const QString& text) { return Desk_MenuItem(actions, text); }
// Gives the submenu only while it is on screen. An item without a submenu, or whose submenu is
// closed, gives null, which is what the waiting steps poll for.
QMenu* openMenu(QAction* a) { return a && a->menu() && a->menu()->isVisible() ? a->menu() : nullptr; }
QAction* fileMenu() { return menuBar() ? item(menuBar()->actions(), "File") : nullptr; }
QAction* exportMenu() { return openMenu(fileMenu()) ? item(openMenu(fileMenu())->actions(), "Export") : nullptr; }
// Not null only while File and Export are both open, so it must be read before the click that
// closes them.
QAction* drillItem() { return openMenu(exportMenu()) ? item(openMenu(exportMenu())->actions(), "Drill Data...") : nullptr; }

void clickItem(QWidget* menu, QAction* a)
{
    // The menu bar and a popup menu each have their own actionGeometry, hence the two branches.
    // The cast holds only for a QMenu, so callers may pass nothing but the menu bar or an open
    // menu. With a null menu or item no click is made.
    if (menu && a)
        QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier,
                          menu == menuBar() ? menuBar()->actionGeometry(a).center()
                                            : static_cast<QMenu*>(menu)->actionGeometry(a).center());
}

void chooseFile(const std::string& path)
{
    UiWindow* chooser = Desk_Dialog("FILE_DLG");
    Ui_SetDlgItemText(chooser, kFileName, path.c_str());
    Ui_SendMessage(chooser, kWmCommand, kIdOk, 0);
}

void keep(const QImage& image, const char* name)
{
    if (const char* folder = std::getenv("TRAZEL_DESK_SHOTS"))
        image.save((std::string(folder) + "/" + name).c_str());
}

// A saved design without the line naming its file and the one of the view's extent, which is
// the window's: the desktop's client area is not the headless screen's.
std::string withoutName(std::string text)
{
    // Only the first match of each label is cut, and its newline stays: "DATABASE a\nWND_EXT 1\n"
    // becomes "\n\n". Both designs thus keep their line count and the diff stays aligned. A last
    // line without a newline is cut to the end of the text.
    for (const char* line : {"DATABASE ", "WND_EXT "}) {
        const size_t at = text.find(line);
        if (at != std::string::npos)
            text.erase(at, text.find('\n', at) - at);
    }
    return text;
}

TEST(DesktopExportDrill, ARecordedSessionReplaysHeadlessToTheSameFilesAndDesign)
{
    // This and the other locals that the steps capture by reference are declared before the
    // session, so they outlive it.
    Desk_NoDrillMap noDrillMap;
    TempDir dir;
    const std::string macro = dir.file("session.mac"), drill = dir.file("board.drl");
    const std::string out = dir.file("out.drl"), first = dir.file("first.drl");
    const std::string desk = dir.file("desk.cam"), headless = dir.file("headless.cam");
    ASSERT_EQ(Path_CopyFile(Test_DataPath("/nc/hit_on_end_line.drl").c_str(), drill.c_str()), 1);
    bool enabled = false;
    QImage shown;
    std::string deskDump, headlessDump, replay;
    // Starts at -1 so that a replay that never ran cannot pass for one that returned 0.
    int replayCode = -1;

    DeskSession session;
    session.waitFor("the main window", [] { return Desk_Idle(); })
        .act("Macro > Record", [] { Ui_PostMessage(App_MainWindow(), kWmCommand, kMacCmdRecord, 0); })
        .step("the file chooser", [] { return Desk_Dialog("FILE_DLG") != nullptr; }, [&] { chooseFile(macro); })
        .waitFor("recording", [] { return Desk_Dialog("MACRO_STOP_DLG") && Mac_IsRecording() && Desk_Idle(); });
    // Queued after the wait for Mac_IsRecording, so the import and everything up to Stop happen
    // with the recorder on.
    Desk_ImportGerber(session, Test_DataPath("/gerber/rs274x_features.gbr"));
    // Screen y grows downwards, so the offset is 60 pixels right and 40 up.
    Desk_MoveByMouse(session, kFlash, QPoint(60, -40))
        .act("File > Import > Drill Data",
             [&] {
                 noDrillMap.apply();
                 Ui_PostMessage(App_MainWindow(), kWmCommand, 113, 0);
             })
        .step("the import dialog", [] { return Desk_Dialog("IMPDRL_DLG") && Desk_Settled(); },
              [&] {
                  UiWindow* d = Desk_Dialog("IMPDRL_DLG");
                  // Layer 2 (layer 1 holds the photoplot): the file typed into its row.
                  Ui_SetDlgItemText(d, kImportRowFile + 1, drill.c_str());
                  // The text was set by a call rather than by keys, so the change notice is sent
                  // explicitly: the field's id 2102 packed with kEnChange, and the field's handle
                  // beside it.
                  Ui_SendMessage(d, kWmCommand, Ui_MakeParam(kImportRowFile + 1, kEnChange),
                                 reinterpret_cast<UiLParam>(Ui_GetDlgItem(d, kImportRowFile + 1)));
                  Desk_ClickControl(d, kImportOk);
              })
        .waitFor("the drill layer", [] { return !Desk_Dialog("IMPDRL_DLG") && Desk_Idle(); })
        .act("a click on File", [] { clickItem(menuBar(), fileMenu()); })
        .step("the File menu", [] { return exportMenu() != nullptr; },
              [] { clickItem(openMenu(fileMenu()), exportMenu()); })
        .step("the Export menu", [] { return drillItem() != nullptr; },
              [&] {
                  enabled = drillItem()->isEnabled();
                  clickItem(openMenu(exportMenu()), drillItem());
              })
        .step("the export dialog", [] { return Desk_Dialog("EXPDRL_DLG") && Desk_Settled(); },
              [&] {
                  UiWindow* d = Desk_Dialog("EXPDRL_DLG");
                  Ui_SetDlgItemText(d, kExportRowEdit + 1, out.c_str());
                  Desk_ClickControl(d, kExportRowCheck + 1);
                  // The grab and OK wait for the next step, so that the two clicks have been
                  // handled and the picture shows the choices made.
                  Desk_ClickControl(d, kExportMetric);
              })
        .step("the choices", [] { return Desk_Settled(); },
              [&] {
                  UiWindow* d = Desk_Dialog("EXPDRL_DLG");
                  shown = Desk_Grab(d);
                  keep(shown, "export-drill-dialog.png");
                  Desk_ClickControl(d, kExportOk);
              })
        .waitFor("the export", [&] { return !Desk_Dialog("EXPDRL_DLG") && Desk_Idle() && Path_Exists(out.c_str()); })
        .act("Stop", [] { Desk_ClickControl(Desk_Dialog("MACRO_STOP_DLG"), kMacStopButtonId); })
        .waitFor("the recording stopped", [] { return !Desk_Dialog("MACRO_STOP_DLG") && !Mac_IsRecording(); });
    // Saved after the recorder has stopped, so this save is not in the macro. The replay gets its
    // own save line, with another file name, appended below.
    Desk_SaveAs(session, desk);
    session.step("the saved design", [&] { return Desk_DesignIs(desk); },
                 [&] {
                     // The recording, played by the program itself into the same drill file (the
                     // session's kept aside), then saved.
                     ASSERT_EQ(Path_CopyFile(out.c_str(), first.c_str()), 1);
                     // With the session's file gone, whatever is found at this path later was
                     // written by the replay. An ASSERT in here leaves only this step, not the
                     // test; replayCode then stays -1 and fails its check below.
                     ASSERT_EQ(std::remove(out.c_str()), 0);
                     replay = Test_ReadFile(macro) + "setsaveasfile@ \"" + headless + "\"\r\n";
                     const std::string played = dir.file("replay.mac");
                     ASSERT_TRUE(Os_WriteFileAtomic(played.c_str(), replay.data(), replay.size()));
                     const std::string program = Test_BinPath("/trazel32");
                     const char* argv[] = {program.c_str(), "-headless", "-M", played.c_str(), nullptr};
                     // The argument list must end in a null pointer. The text in replay.txt is
                     // printed if the code is not 0.
                     replayCode = Os_RunProgram(argv, dir.path().c_str(), dir.file("replay.txt").c_str());
                 });
    // The desktop's design is also opened from its file rather than dumped live, so both dumps
    // have been through one save and one load. Each step waits for the design's own path, because
    // the previous design stays current until the open is done.
    Desk_Open(session, headless);
    session.step("the replayed design", [&] { return Desk_DesignIs(headless) && Desk_Idle(); },
                 [&] { headlessDump = Dump_Design(App_CurrentWorkspace()); });
    Desk_Open(session, desk);
    session.step("the desktop's design", [&] { return Desk_DesignIs(desk) && Desk_Idle(); },
                 [&] { deskDump = Dump_Design(App_CurrentWorkspace()); });
    EXPECT_EQ(session.run(), 0);
    // Stops here on a failed session, since steps that did not run left their locals at the
    // starting values.
    ASSERT_EQ(session.failure(), "") << Desk_Join(session.boxes());
    EXPECT_TRUE(enabled) << "File > Export > Drill Data is enabled in the CAM editor";
    EXPECT_FALSE(shown.isNull());
    const std::string recorded = Test_ReadFile(macro);
    EXPECT_NE(recorded.find("drillPCB_out@"), std::string::npos) << recorded;
    EXPECT_NE(recorded.find("setup_fmtunit@"), std::string::npos) << "the format change is recorded: " << recorded;
    EXPECT_NE(recorded.find("edit_move@"), std::string::npos) << recorded;
    EXPECT_EQ(replayCode, 0) << Test_ReadFile(dir.file("replay.txt"));
    // first.drl holds the desktop's export, while out.drl is by now the replay's.
    const std::string written = Test_ReadFile(first);
    EXPECT_NE(written.find("METRIC"), std::string::npos) << written;
    EXPECT_EQ(Test_ReadFile(out), written) << "the replay writes the same drill file";
    const std::string deskFile = withoutName(Test_ReadFile(desk)), headlessFile = withoutName(Test_ReadFile(headless));
    // Compared as a bool so that a failure prints the differing lines instead of two whole files.
    EXPECT_TRUE(headlessFile == deskFile) << "the replay saves the same design:\n" << Dump_Diff(deskFile, headlessFile);
    // Two empty dumps would compare equal, so one is checked to hold something.
    EXPECT_FALSE(deskDump.empty());
    EXPECT_EQ(headlessDump, deskDump) << Dump_Diff(deskDump, headlessDump);
}

} // namespace desk_export_drill
