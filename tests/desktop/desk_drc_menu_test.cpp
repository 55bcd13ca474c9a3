// The DRC's result items on the desktop as the user meets them: before a run Info > Report > DRC
// Violations... is greyed; a DRC played as a macro over an imported Gerber (two lines 5 mil apart,
// checked at 8 mil) finds its violation, and the item, opened with the mouse, is enabled, as are
// Info > Find > DRC Violations and Info > Query > DRC. They stayed greyed after any run.
//
// TRAZEL_GOLDEN_OUT set to a folder writes the grab of the opened Report menu there.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <cstdlib>
#include <fstream>
#include <string>

#include "core/app_workspace.h"
#include "desktop/desk_session.h"
#include "desktop/desk_steps.h"
#include "dialogs/dlg_file.h"
#include "dialogs/dlg_support.h"
#include "model/drc_data.h"
#include "platform/ui/ui_messages.h"
#include "platform/ui/ui_queue.h"
#include "script/bas_run.h"
#include "script/mac_play.h"
#include "shell/app_main.h"
#include "support/temp_dir.h"

namespace desk_drc_menu {

QMenu* shown(QAction* a) { return Desk_ShownMenu(a); }
QMenu* infoMenu() { return Desk_ShownMenu(Desk_BarItem("Info")); }
QAction* infoItem(const QString& text) { return Desk_ShownItem("Info", text); }
void openInfo() { Desk_OpenBarMenu("Info"); }
void openSubmenu(const QString& text) { Desk_OpenSubmenu("Info", text); }

// Whether the submenu of Info is open and its item enabled; false when either is missing.
bool enabledIn(const QString& submenu, const QString& item, bool* found)
{
    QMenu* m = shown(infoItem(submenu));
    QAction* a = m ? Desk_MenuItem(m->actions(), item) : nullptr;
    *found = a != nullptr;
    return a && a->isEnabled();
}

// Closes every open menu with Escape, up to the menu bar's.
void closeMenus()
{
    while (QWidget* popup = QApplication::activePopupWidget())
        QTest::keyClick(popup, Qt::Key_Escape);
}

// Two 10 mil tracks 5 mil apart: one violation at 8 mil.
const char kCloseTracks[] = "%FSLAX24Y24*%\n%MOIN*%\n%ADD10C,0.0100*%\nD10*\n"
                            "X0Y0D02*\nX10000Y0D01*\nX0Y150D02*\nX10000Y150D01*\nM02*\n";

// A track-to-track pass at 8 mil on layer 1 and the DRC command over the window from
// (-100, -100) mil to the corner, its report to the file.
std::string drcStatements(const std::string& errorFile, const std::string& corner)
{
    return "drc_Add_PassName@ \"All\"\ndrc_Add_Drc_Lyr_To_Pass@ 0,0,0,0\n"
           "drc_Set_Trk2Trk_Test@ 0,1\ndrc_Set_Trk2Trk_Val@ 0,8.0\n"
           "drc_seterrorfile@ \"" + errorFile + "\"\nutil_drc@\naxy@ -100.0,-100.0\naxy@ " + corner + "\n"
           "drc_NetlistExtract@\ndrc_Run_Pass@ 0\nexplode_allnets@\nend@\n";
}

TEST(DesktopDrcMenu, ResultItemsEnableOnceAPlayedDrcFoundViolations)
{
    TempDir dir;
    const std::string gerber = dir.file("close.gbr");
    std::ofstream(gerber) << kCloseTracks;
    const std::string macro = dir.file("drc.mac");
    std::ofstream(macro) << drcStatements(dir.file("board.err"), "1100.0,100.0");
    bool before = true, reportFound = false, report = false, findFound = false, find = false, queryFound = false,
         query = false;
    size_t violations = 0;
    DeskSession session;
    session.waitFor("the main window", [] { return Desk_Idle(); });
    Desk_ImportGerber(session, gerber)
        .act("Info opened before any run", [] { openInfo(); })
        .step("the Info menu", [] { return infoMenu() && Desk_Settled(); }, [] { openSubmenu("Report"); })
        .step("the Report menu", [] { return shown(infoItem("Report")) && Desk_Settled(); },
              [&] {
                  bool found = false;
                  before = enabledIn("Report", "DRC Violations...", &found);
                  closeMenus();
              })
        .waitFor("the menus closed", [] { return !QApplication::activePopupWidget() && Desk_Idle(); })
        .act("the DRC played", [&] {
            Workspace* w = App_CurrentWorkspace();
            Bas_RunMacro(w, macro.c_str(), 0, 0, 0, 0);
            violations = DrcData_Settings(w)->violations.size();
            openInfo();
        })
        .step("the Info menu again", [] { return infoMenu() && Desk_Settled(); }, [] { openSubmenu("Report"); })
        .step("the Report menu again", [] { return shown(infoItem("Report")) && Desk_Settled(); },
              [&] {
                  report = enabledIn("Report", "DRC Violations...", &reportFound);
                  if (const char* out = std::getenv("TRAZEL_GOLDEN_OUT"))
                      shown(infoItem("Report"))->grab().save(QString::fromStdString(std::string(out) + "/drc_report_menu.png"), "PNG");
                  openSubmenu("Find");
              })
        .step("the Find menu", [] { return shown(infoItem("Find")) && Desk_Settled(); },
              [&] {
                  find = enabledIn("Find", "DRC Violations", &findFound);
                  openSubmenu("Query");
              })
        .step("the Query menu", [] { return shown(infoItem("Query")) && Desk_Settled(); },
              [&] {
                  query = enabledIn("Query", "DRC", &queryFound);
                  closeMenus();
              })
        .waitFor("settled", [] { return !QApplication::activePopupWidget() && Desk_Idle(); });
    EXPECT_EQ(session.run(), 0);
    ASSERT_EQ(session.failure(), "") << Desk_Join(session.boxes());
    EXPECT_FALSE(before) << "nothing found yet";
    EXPECT_EQ(violations, 1u) << Desk_Join(session.boxes());
    ASSERT_TRUE(reportFound && findFound && queryFound);
    EXPECT_TRUE(report) << "Info > Report > DRC Violations...";
    EXPECT_TRUE(find) << "Info > Find > DRC Violations";
    EXPECT_TRUE(query) << "Info > Query > DRC";
}

// The three result items as one opened menu after the other shows them.
struct ResultItems {
    bool found = false, report = false, find = false, query = false;
};

// With TRAZEL_GOLDEN_OUT set, the open submenu of Info is written there as a picture.
void grabShown(const QString& submenu, std::string when)
{
    const char* out = std::getenv("TRAZEL_GOLDEN_OUT");
    if (!out || !shown(infoItem(submenu)))
        return;
    for (char& c : when)
        c = c == ' ' ? '_' : c;
    const std::string name = std::string(out) + "/drc_" + submenu.toLower().toStdString() + "_menu_" + when + ".png";
    shown(infoItem(submenu))->grab().save(QString::fromStdString(name), "PNG");
}

// Opens Info and its Report, Find and Query submenus with the mouse, reads the items and closes
// the menus again.
DeskSession& readResultItems(DeskSession& session, const std::string& when, ResultItems* items)
{
    return session.act("Info opened " + when, [] { openInfo(); })
        .step("the Info menu " + when, [] { return infoMenu() && Desk_Settled(); }, [] { openSubmenu("Report"); })
        .step("the Report menu " + when, [] { return shown(infoItem("Report")) && Desk_Settled(); },
              [items, when] {
                  items->report = enabledIn("Report", "DRC Violations...", &items->found);
                  grabShown("Report", when);
                  openSubmenu("Find");
              })
        .step("the Find menu " + when, [] { return shown(infoItem("Find")) && Desk_Settled(); },
              [items, when] {
                  bool found = false;
                  items->find = enabledIn("Find", "DRC Violations", &found);
                  items->found = items->found && found;
                  grabShown("Find", when);
                  openSubmenu("Query");
              })
        .step("the Query menu " + when, [] { return shown(infoItem("Query")) && Desk_Settled(); },
              [items] {
                  bool found = false;
                  items->query = enabledIn("Query", "DRC", &found);
                  items->found = items->found && found;
                  closeMenus();
              })
        .waitFor("the menus closed " + when, [] { return !QApplication::activePopupWidget() && Desk_Idle(); });
}

// A batch DRC played from Macro > Play over a large board (a grid of short tracks, each 5 mil from
// the one above: 108 columns of 105 rows, 11,232 violations), the design saved with its results,
// then File > New and File > Open of it: the items are greyed on the new design and enabled again
// on the opened one, whose violations came from the file.
TEST(DesktopDrcMenu, ResultItemsFollowTheViolationsOfAnOpenedDesign)
{
    TempDir dir;
    const std::string gerber = dir.file("grid.gbr");
    {
        std::ofstream out(gerber);
        out << "%FSLAX24Y24*%\n%MOIN*%\n%ADD10C,0.0100*%\nD10*\n";
        for (int column = 0; column < 108; ++column)
            for (int row = 0; row < 105; ++row)
                out << "X" << column * 600 << "Y" << row * 150 << "D02*\nX" << column * 600 + 200 << "Y" << row * 150
                    << "D01*\n";
        out << "M02*\n";
    }
    const std::string design = dir.file("grid.cam");
    const std::string macro = dir.file("drc.mac");
    std::ofstream(macro) << drcStatements(dir.file("grid.err"), "7000.0,16000.0");
    ResultItems afterRun, onNew, onOpened;
    size_t violations = 0, opened = 0;
    DeskSession session;
    session.waitFor("the main window", [] { return Desk_Idle(); });
    Desk_ImportGerber(session, gerber)
        .act("Macro > Play", [] { Ui_PostMessage(App_MainWindow(), kWmCommand, kMacCmdPlay, 0); })
        .step("the macro chooser", [] { return Desk_Dialog("FILE_DLG") != nullptr; },
              [&] {
                  UiWindow* chooser = Desk_Dialog("FILE_DLG");
                  Ui_SetDlgItemText(chooser, kFileName, macro.c_str());
                  Ui_SendMessage(chooser, kWmCommand, kIdOk, 0);
              })
        .waitFor("the played batch DRC", [] {
            return !Desk_Dialog("FILE_DLG") && Desk_Idle() && !Bas_IsRunning(App_CurrentWorkspace());
        })
        .act("the count", [&] { violations = DrcData_Settings(App_CurrentWorkspace())->violations.size(); });
    readResultItems(session, "after the run", &afterRun);
    Desk_SaveAs(session, design);
    Desk_New(session);
    readResultItems(session, "on the new design", &onNew);
    Desk_Open(session, design).act("the count", [&] { opened = DrcData_Settings(App_CurrentWorkspace())->violations.size(); });
    readResultItems(session, "on the opened design", &onOpened);
    EXPECT_EQ(session.run(), 0);
    ASSERT_EQ(session.failure(), "") << Desk_Join(session.boxes());
    EXPECT_EQ(violations, 11232u) << Desk_Join(session.boxes());
    EXPECT_EQ(opened, violations);
    ASSERT_TRUE(afterRun.found && onNew.found && onOpened.found);
    EXPECT_TRUE(afterRun.report && afterRun.find && afterRun.query) << "after the run";
    EXPECT_FALSE(onNew.report || onNew.find || onNew.query) << "a new design has no violations";
    EXPECT_TRUE(onOpened.report) << "Info > Report > DRC Violations... of the opened design";
    EXPECT_TRUE(onOpened.find) << "Info > Find > DRC Violations of the opened design";
    EXPECT_TRUE(onOpened.query) << "Info > Query > DRC of the opened design";
}

// The batch job named on the command line (-M): the Gerber read and the DRC played at start-up,
// before the banner; once the window shows, the items are enabled.
TEST(DesktopDrcMenu, ResultItemsEnableAfterAStartUpMacrosDrc)
{
    TempDir dir;
    const std::string gerber = dir.file("close.gbr");
    std::ofstream(gerber) << kCloseTracks;
    const std::string macro = dir.file("batch.mac");
    std::ofstream(macro) << "setup_fmtype@ 0,1\nimportgbrfile@ 0,0,0,\"" << gerber << "\"\n"
                         << drcStatements(dir.file("board.err"), "1100.0,100.0");
    ResultItems items;
    size_t violations = 0;
    DeskSession session;
    session.waitFor("the main window", [] { return Desk_Idle(); }).act("the count", [&] {
        violations = DrcData_Settings(App_CurrentWorkspace())->violations.size();
    });
    readResultItems(session, "after the start-up macro", &items);
    EXPECT_EQ(session.run({"-M", macro}), 0);
    ASSERT_EQ(session.failure(), "") << Desk_Join(session.boxes());
    EXPECT_EQ(violations, 1u) << Desk_Join(session.boxes());
    ASSERT_TRUE(items.found);
    EXPECT_TRUE(items.report) << "Info > Report > DRC Violations...";
    EXPECT_TRUE(items.find) << "Info > Find > DRC Violations";
    EXPECT_TRUE(items.query) << "Info > Query > DRC";
}

} // namespace desk_drc_menu
