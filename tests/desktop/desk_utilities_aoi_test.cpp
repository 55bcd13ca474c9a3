// The AOI job export on the desktop: Utilities > AOI Job holds the new-job, existing-job and
// network set-up items and the job files' pop-up, whose resend item is greyed while no notice
// waits; the network set-up dialog opened from its command stores the address and port typed.
//
// TRAZEL_DESK_SHOTS set to a folder keeps the grabs of the menu and the dialog there.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "aoi/aoi_dlg.h"
#include "aoi/aoi_flow.h"
#include "aoi/aoi_layerdlg.h"
#include "aoi/aoi_machine.h"
#include "aoi/aoi_net.h"
#include "aoi/aoi_netdlg.h"
#include "desktop/desk_session.h"
#include "desktop/desk_steps.h"
#include "dialogs/dlg_file.h"
#include "dialogs/dlg_support.h"
#include "dispatch/cmd_command.h"
#include "core/app_workspace.h"
#include "platform/ui/ui_messages.h"
#include "platform/ui/ui_queue.h"
#include "shell/app_main.h"
#include "core/pref_settings.h"
#include "support/temp_dir.h"

namespace desk_aoi {

namespace fs = std::filesystem;

constexpr uint32_t kCmdNetworkSetup = 681;

// Does nothing unless the variable is set, so an ordinary run leaves no pictures behind. The
// folder has to exist already, because QImage::save does not create it, and the result of the save
// is ignored: a picture that cannot be written does not fail the test.
void keep(const QImage& image, const std::string& name)
{
    if (const char* folder = std::getenv("TRAZEL_DESK_SHOTS"))
        image.save(QString::fromStdString(std::string(folder) + "/" + name), "PNG");
}

// Both helpers look the menu up anew at each call and keep no pointer, so a step's condition can
// poll them until the pop-up is shown.
QMenu* aoiMenu() { return Desk_ShownMenu(Desk_ShownItem("Utilities", "AOI Job")); }
// The AOI Job menu is tested first because its actions are read through the pointer.
QMenu* filesMenu() { return aoiMenu() ? Desk_ShownMenu(Desk_MenuItem(aoiMenu()->actions(), "Job Files")) : nullptr; }

// The chain only describes the steps; session.run() plays them. The lambdas write into the locals
// by reference, so the values are checked after the run, when the dialogs they came from are gone.
TEST(DesktopAoi, MenuHoldsTheJobItemsAndTheNetworkSetUpStoresTheServer)
{
    // Each starts at the value that fails the test: an item that is not found, or a step that is
    // not reached, cannot pass as a success.
    bool found[4] = {}, resendEnabled = true;
    QImage menu, dialog;
    std::string utilities;
    DeskSession session;
    session.waitFor("the main window", [] { return Desk_Idle(); })
        .act("Utilities opened", [] { Desk_OpenBarMenu("Utilities"); })
        .step("the Utilities menu", [] { return Desk_ShownMenu(Desk_BarItem("Utilities")) && Desk_Settled(); },
              [&] {
                  // The texts are gathered only for the failure message, to show what the menu
                  // held when the AOI Job item could not be reached.
                  for (QAction* a : Desk_ShownMenu(Desk_BarItem("Utilities"))->actions())
                      utilities += a->text().toStdString() + "|";
                  Desk_OpenSubmenu("Utilities", "AOI Job");
              })
        .step("the AOI Job menu", [] { return aoiMenu() && Desk_Settled(); },
              [&] {
                  QMenu* m = aoiMenu();
                  const char* items[] = {"New Machine Job...", "Older Machine Job...", "Network Set-up...", "Job Files"};
                  for (int i = 0; i < 4; i++)
                      found[i] = Desk_MenuItem(m->actions(), items[i]) != nullptr;
                  menu = m->grab().toImage();
                  // actionGeometry gives the item's rectangle in the menu's own coordinates, which
                  // are the ones mouseClick expects, so the click lands in the middle of the item
                  // and opens its pop-up.
                  if (QAction* files = Desk_MenuItem(m->actions(), "Job Files"))
                      QTest::mouseClick(m, Qt::LeftButton, Qt::NoModifier, m->actionGeometry(files).center());
              })
        .step("the Job Files menu", [] { return filesMenu() && Desk_Settled(); },
              [&] {
                  if (QAction* resend = Desk_MenuItem(filesMenu()->actions(), "Resend Job..."))
                      resendEnabled = resend->isEnabled();
                  // The pop-ups are nested (Utilities, AOI Job, Job Files), so Escape is sent to
                  // whichever is active until none is left. The network set-up command is posted
                  // only after that.
                  while (QWidget* popup = QApplication::activePopupWidget())
                      QTest::keyClick(popup, Qt::Key_Escape);
              })
        .waitFor("the menus closed", [] { return !QApplication::activePopupWidget() && Desk_Idle(); })
        .act("Network Set-up", [] { Ui_PostMessage(App_MainWindow(), kWmCommand, kCmdNetworkSetup, 0); })
        .step("the network set-up dialog", [] { return Desk_Dialog("network_setup") && Desk_Settled(); },
              [] {
                  UiWindow* d = Desk_Dialog("network_setup");
                  // The fields are filled in one step and OK is clicked in the next, so the window
                  // has settled and the grab shows the typed values.
                  Ui_SetDlgItemText(d, kAoiNetAddress, "10.1.2.3");
                  Ui_SetDlgItemText(d, kAoiNetPortField, "5001");
              })
        .step("the fields filled", [] { return Desk_Settled(); },
              [&] {
                  UiWindow* d = Desk_Dialog("network_setup");
                  dialog = Desk_Grab(d);
                  Desk_ClickControl(d, kAoiNetOk);
              })
        .waitFor("the dialog closed", [] { return !Desk_Dialog("network_setup") && Desk_Idle(); });
    EXPECT_EQ(session.run(), 0);
    // An ASSERT leaves the test at once, so the checks below run only when the session got through
    // its steps.
    ASSERT_EQ(session.failure(), "") << Desk_Join(session.boxes()) << " Utilities: " << utilities;
    for (bool f : found)
        EXPECT_TRUE(f);
    EXPECT_FALSE(resendEnabled) << "no flag file waits";
    // The server is loaded afresh and not read from the dialog, which shows that OK stored the
    // values. The port is compared as text, as it was typed.
    EXPECT_EQ(AoiNet_LoadServer().address, "10.1.2.3");
    EXPECT_EQ(AoiNet_LoadServer().port, "5001");
    ASSERT_FALSE(menu.isNull());
    ASSERT_FALSE(dialog.isNull());
    keep(menu, "aoi_menu.png");
    keep(dialog, "aoi_network_setup.png");
}

// Posted to the main window by both of the job tests below, in place of a click on the menu item.
constexpr uint32_t kCmdNewJob = 670;

// A new job through its dialogs as a user goes: the job named in the chooser, Define job shown,
// Board setup opened and left with Cancel, Close, and "Do not save current job." in Camtek Exit.
TEST(DesktopAoi, NewJobWalksThroughItsSetUpDialogs)
{
    // Declared before the session and therefore destroyed after it, so the job's files are still
    // there while the session is taken down.
    TempDir dir;
    const std::string gerber = dir.file("board.gbr"), design = dir.file("board.cam");
    // The format has two whole and four decimal digits in inches, so X10000 is 1.0000 inch: one
    // line an inch long, drawn with a round aperture of 0.01 inch.
    std::ofstream(gerber) << "%FSLAX24Y24*%\n%MOIN*%\n%ADD10C,0.0100*%\nD10*\nX0Y0D02*\nX10000Y0D01*\nM02*\n";
    // The default path lies outside the temporary folder, so a file already there is used as it is
    // and left in place. Otherwise a small one with just the frame size is written for the run and
    // removed afterwards.
    const std::string ini = AoiIni_DefaultPath();
    const bool hadIni = fs::exists(ini);
    if (!hadIni)
        std::ofstream(ini) << "[Frame Parameters]\nFRAME_WIDTH = 1024\nFRAME_HEIGHT = 1280\n";
    QImage job, board, exitDialog;
    bool boardVisited = false;
    DeskSession session;
    session.waitFor("the main window", [] { return Desk_Idle(); })
        .act("the Camtek folders", [&] {
            // Each key serves twice, as the name of a folder under the temporary one and as the
            // name of the preference that points to it. No job file therefore lands outside the
            // temporary folder through these settings.
            for (const char* key : {"camtek_dir", "camtek_jobsetup_dir", "camtek_pcbfiles_dir", "camtek_output_dir"}) {
                fs::create_directories(dir.file(key));
                Pref_WriteString("Camtek", key, dir.file(key).c_str());
            }
            // With the escapes resolved the value is \\station\aoi, a share name in the usual
            // network form.
            Pref_WriteString("Camtek", "camtek_sharename", "\\\\station\\aoi");
        });
    // The import and the save add their own steps to the session, so their place between the
    // chains is their place in the run: the design is read and saved before the new job is asked
    // for.
    Desk_ImportGerber(session, gerber);
    Desk_SaveAs(session, design)
        .act("New Machine Job", [] { Ui_PostMessage(App_MainWindow(), kWmCommand, kCmdNewJob, 0); })
        .step("the job file chooser", [] { return Desk_Dialog("FILE_DLG") && Desk_Settled(); },
              [] {
                  // Just the bare name is given, without folder or extension; the check after the
                  // run looks for board.job in the job set-up folder.
                  Ui_SetDlgItemText(Desk_Dialog("FILE_DLG"), kFileName, "board");
                  Desk_ClickControl(Desk_Dialog("FILE_DLG"), kIdOk);
              })
        .step("Define job", [] { return Desk_Dialog("job_setup") && Desk_Settled(); },
              [&] {
                  job = Desk_Grab(Desk_Dialog("job_setup"));
                  Desk_ClickControl(Desk_Dialog("job_setup"), kAoiJobBoard);
              })
        .step("Board Setup", [] { return Desk_Dialog("general_job_setup") && Desk_Settled(); },
              [&] {
                  board = Desk_Grab(Desk_Dialog("general_job_setup"));
                  Desk_ClickControl(Desk_Dialog("general_job_setup"), kAoiBoardCancel);
              })
        .step("Define job again", [] { return !Desk_Dialog("general_job_setup") && Desk_Settled(); },
              [&] {
                  // Read after Board Setup was left with Cancel, so the tick stands for a visit to
                  // the dialog and not for accepted values.
                  boardVisited = Ui_IsDlgButtonChecked(Desk_Dialog("job_setup"), kAoiJobBoardSeen) != 0;
                  Desk_ClickControl(Desk_Dialog("job_setup"), kAoiJobClose);
              })
        .step("Camtek Exit", [] { return Desk_Dialog("camtek_exit") && Desk_Settled(); },
              [] { Desk_ClickControl(Desk_Dialog("camtek_exit"), kAoiExitNoSave); })
        .step("Do not save chosen", [] { return Desk_Settled(); },
              [&] {
                  // Grabbed one step after the choice was clicked, so the picture shows it
                  // selected, and before OK closes the dialog.
                  exitDialog = Desk_Grab(Desk_Dialog("camtek_exit"));
                  Desk_ClickControl(Desk_Dialog("camtek_exit"), kAoiExitOk);
              })
        .waitFor("the set-up ended", [] { return !Desk_Dialog("camtek_exit") && !Desk_Dialog("job_setup") && Desk_Idle(); });
    EXPECT_EQ(session.run(), 0);
    // This has to come before the first ASSERT, which would return from the test and leave the
    // file behind; the next run would then take it for the machine's own.
    if (!hadIni)
        fs::remove(ini);
    ASSERT_EQ(session.failure(), "") << Desk_Join(session.boxes());
    EXPECT_TRUE(boardVisited) << "the Board setup step is ticked visited";
    EXPECT_FALSE(fs::exists(dir.file("camtek_jobsetup_dir/board.job"))) << "not saved";
    ASSERT_FALSE(job.isNull());
    ASSERT_FALSE(board.isNull());
    ASSERT_FALSE(exitDialog.isNull());
    keep(job, "aoi_define_job.png");
    keep(board, "aoi_board_setup.png");
    keep(exitDialog, "aoi_camtek_exit.png");
}

// The layer set-up opened from Define job, its Scan Area drawn with two clicks on the design;
// ending the command then abandons the set-up.
TEST(DesktopAoi, ScanAreaIsDrawnOnTheDesignFromTheLayerSetUp)
{
    TempDir dir;
    const std::string gerber = dir.file("board.gbr"), design = dir.file("board.cam");
    // A closed outline this time, 1.0000 by 0.5000 inch in the same format.
    std::ofstream(gerber) << "%FSLAX24Y24*%\n%MOIN*%\n%ADD10C,0.0100*%\nD10*\nX0Y0D02*\nX10000Y0D01*\n"
                             "X10000Y5000D01*\nX0Y5000D01*\nX0Y0D01*\nM02*\n";
    const std::string ini = AoiIni_DefaultPath();
    const bool hadIni = fs::exists(ini);
    if (!hadIni)
        std::ofstream(ini) << "[Frame Parameters]\nFRAME_WIDTH = 1024\nFRAME_HEIGHT = 1280\n";
    QImage layer, again;
    // Neither start value is the expected 1, so a step that was not played shows up in the checks.
    int32_t mode = -1, defined = -1;
    DeskSession session;
    session.waitFor("the main window", [] { return Desk_Idle(); })
        .act("the Camtek folders", [&] {
            for (const char* key : {"camtek_dir", "camtek_jobsetup_dir", "camtek_pcbfiles_dir", "camtek_output_dir"}) {
                fs::create_directories(dir.file(key));
                Pref_WriteString("Camtek", key, dir.file(key).c_str());
            }
            Pref_WriteString("Camtek", "camtek_sharename", "\\\\station\\aoi");
        });
    Desk_ImportGerber(session, gerber);
    Desk_SaveAs(session, design)
        .act("New Machine Job", [] { Ui_PostMessage(App_MainWindow(), kWmCommand, kCmdNewJob, 0); })
        .step("the job file chooser", [] { return Desk_Dialog("FILE_DLG") && Desk_Settled(); },
              [] {
                  Ui_SetDlgItemText(Desk_Dialog("FILE_DLG"), kFileName, "board");
                  Desk_ClickControl(Desk_Dialog("FILE_DLG"), kIdOk);
              })
        .step("Define job", [] { return Desk_Dialog("job_setup") && Desk_Settled(); },
              [] { Desk_ClickControl(Desk_Dialog("job_setup"), kAoiJobLayers); })
        .step("Setup", [] { return Desk_Dialog("sel_layer_setup") && Desk_Settled(); },
              [] { Desk_ClickControl(Desk_Dialog("sel_layer_setup"), kAoiChooseOk); })
        .step("the layer set-up", [] { return Desk_Dialog("layer_setup") && Desk_Settled(); },
              [&] {
                  // Grabbed before the click, because choosing the scan area takes both set-up
                  // dialogs off the screen, which the next step waits for.
                  layer = Desk_Grab(Desk_Dialog("layer_setup"));
                  Desk_ClickControl(Desk_Dialog("layer_setup"), kAoiLayerScanArea);
              })
        .step("the scan-area mode", [] { return !Desk_Dialog("layer_setup") && !Desk_Dialog("job_setup") && Desk_Idle(); },
              [&] {
                  mode = AoiFlow_Mode(App_CurrentWorkspace());
                  // Two opposite corners, 120 across and 80 down. The pointer is moved to each
                  // before the click, as a real mouse would be.
                  for (QPoint p : {QPoint {300, 300}, QPoint {420, 380}}) {
                      Desk_MouseMove(App_MainWindow(), p);
                      Desk_Click(App_MainWindow(), p);
                  }
              })
        .step("the rectangle", [] { return Desk_Settled(); },
              [&] {
                  // Counted before the command is ended below, since that abandons the set-up the
                  // shapes belong to.
                  defined = AoiFlow_Of(App_CurrentWorkspace())->ctx.shapes.count;
                  // Without a main window the image stays null, which the ASSERT after the run
                  // reports.
                  again = App_MainWindow() ? Desk_Grab(App_MainWindow()) : QImage();
                  // Ending the command abandons the set-up without a question.
                  Cmd_SendEvent(App_CurrentWorkspace(), 0, 0, kCmdEventEnd);
              })
        .waitFor("the set-up ended", [] { return !Desk_Dialog("job_setup") && Desk_Idle(); });
    EXPECT_EQ(session.run(), 0);
    if (!hadIni)
        fs::remove(ini);
    ASSERT_EQ(session.failure(), "") << Desk_Join(session.boxes());
    EXPECT_EQ(mode, 1);
    // Two clicks give one shape, so a count of 0 or 2 would mean that the corners were not taken
    // as a pair.
    EXPECT_EQ(defined, 1) << "the two clicks drew one scan area";
    ASSERT_FALSE(layer.isNull());
    ASSERT_FALSE(again.isNull());
    keep(layer, "aoi_layer_setup.png");
    keep(again, "aoi_scan_area_mode.png");
}

} // namespace desk_aoi
