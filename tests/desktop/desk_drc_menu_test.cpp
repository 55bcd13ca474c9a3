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
#include "model/drc_data.h"
#include "script/bas_run.h"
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

TEST(DesktopDrcMenu, ResultItemsEnableOnceAPlayedDrcFoundViolations)
{
    TempDir dir;
    const std::string gerber = dir.file("close.gbr");
    std::ofstream(gerber) << "%FSLAX24Y24*%\n%MOIN*%\n%ADD10C,0.0100*%\nD10*\n"
                             "X0Y0D02*\nX10000Y0D01*\nX0Y150D02*\nX10000Y150D01*\nM02*\n";
    const std::string macro = dir.file("drc.mac");
    std::ofstream(macro) << "drc_Add_PassName@ \"All\"\ndrc_Add_Drc_Lyr_To_Pass@ 0,0,0,0\n"
                            "drc_Set_Trk2Trk_Test@ 0,1\ndrc_Set_Trk2Trk_Val@ 0,8.0\n"
                            "drc_seterrorfile@ \""
                         << dir.file("board.err")
                         << "\"\nutil_drc@\naxy@ -100.0,-100.0\naxy@ 1100.0,100.0\n"
                            "drc_NetlistExtract@\ndrc_Run_Pass@ 0\nexplode_allnets@\nend@\n";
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
            violations = Drc_Settings(w)->violations.size();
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

} // namespace desk_drc_menu
