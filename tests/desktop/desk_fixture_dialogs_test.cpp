// The Bed of Nails editor's drill and view dialogs on the desktop, over a KiCad demo board's job
// with both fixtures and dropped probes: File > Drill Calculation Aid from the menu bar (a
// definition, a plate thickness and a suggested drill clicked, OK adds it to the drill table),
// File > Test Point Attribs > Colors (a swatch clicked, the palette picker's colour taken) and the
// Visibility button's Settings and Size, and Tables > Fixture Drills on the drill table. Each
// dialog is grabbed; TRAZEL_DESK_SHOTS names a folder the grabs are written to, for a look.
// Skipped without KiCad or its demos.
#include <gtest/gtest.h>

#include <QAction>
#include <QImage>
#include <QMenu>
#include <QTest>
#include <cstdlib>
#include <fstream>
#include <string>

#include "core/app_workspace.h"
#include "core/ws_blocks.h"
#include "desktop/desk_job_steps.h"
#include "desktop/desk_session.h"
#include "desktop/desk_steps.h"
#include "dialogs/dlg_support.h"
#include "dialogs/dlg_template.h"
#include "fixture/bn_drill.h"
#include "job_suite/kicad_fixture_config.h"
#include "job_suite/kicad_job_files.h"
#include "model/design_data.h"
#include "model/tf_fixture.h"
#include "model/units.h"
#include "ncdata/nc_tool_table.h"
#include "platform/ui/ui_messages.h"
#include "platform/ui/ui_queue.h"
#include "platform/ui/ui_window.h"
#include "script/bas_run.h"
#include "shell/app_main.h"
#include "shell/app_toolbar.h"
#include "support/temp_dir.h"

namespace desk_fixture_dialogs {

// Builds a fixture job from a KiCad demo board and walks through the Bed of Nails editor's dialogs
// in one long session. A macro does the import, the fixture setup and the pin drop, and the steps
// then use menus, toolbar and dialogs as a user would. Each step's condition waits for the effect
// of the click before it, so the order of the chain matters. Grabs and values land in locals
// captured by reference, which are checked after session.run() returns.
constexpr uint32_t kBedOfNailsEditor = 604;

void keep(const QImage& image, const char* name)
{
    // Without the variable nothing is written, and the checks below do not depend on the files.
    if (const char* folder = std::getenv("TRAZEL_DESK_SHOTS"))
        image.save((std::string(folder) + "/" + name).c_str());
}

// Waits for both the window and a settled screen, so that a grab or click does not hit a dialog
// still being drawn.
bool shown(const char* dialog) { return Desk_Dialog(dialog) && Desk_Settled(); }

int rows(const char* dialog, int list)
{
    // Gives 0 while the dialog is not open, so a wait condition can ask again and again without
    // checking for the dialog first.
    return Desk_Dialog(dialog) ? int(Ui_SendDlgItem(Desk_Dialog(dialog), list, kLbGetCount, 0, 0)) : 0;
}

// A click in the middle of a place the dialog paints and takes the clicks of itself.
void clickPlace(UiWindow* dialog, int id)
{
    UiRect r {};
    // The rectangle gives the place, but the click goes to the dialog window itself, as it handles
    // the mouse there. A place from 10 to 30 across is clicked at x = 20.
    Ui_GetCtlRect(dialog, id, &r);
    Desk_Click(dialog, QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2));
}

// A click on the first row of a dialog's list.
void clickFirstRow(const char* dialog, int list) { Desk_Click(Ui_GetDlgItem(Desk_Dialog(dialog), list), QPoint(12, 8)); }

void clickItem(QMenu* menu, const QString& text)
{
    // Clicks the centre of the item's area in the menu, so the menu must already be open and
    // contain that text.
    QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(Desk_MenuItem(menu->actions(), text)).center());
}

// The open submenu of the bar menu's item, or null.
QMenu* shownSubmenu(const QString& bar, const QString& item)
{
    // Serves as both a wait condition and a getter: it stays null until the submenu is really
    // visible, so the step after it can use the result directly.
    QAction* a = Desk_ShownItem(bar, item);
    return a && a->menu() && a->menu()->isVisible() ? a->menu() : nullptr;
}

Workspace* ws() { return App_CurrentWorkspace(); }
FixtureConfig* config() { return Dsn_Of(ws())->fixtureConfig; }

TEST(DesktopFixtureDialogs, DrillAidColoursViewSettingsAndFixtureDrillsFromTheirMenusAndButtons)
{
    TempDir dir;
    // The job is written before a session is started, so a machine without the demo board or
    // pcbnew skips at once.
    if (!Desk_WriteKicadJob(std::string(kDeskDemos) + "ecc83/ecc83-pp_v2.kicad_pcb", dir.file("job"), true))
        GTEST_SKIP() << "KiCad's demo board or its pcbnew module is not installed";
    kicadjob::Job job;
    kicadjob::listJob(dir.file("job"), &job);
    // The unnamed stream closes at the end of this statement, so the whole text is in the file
    // before the macro reads it. The macro file below is written in the same way.
    std::ofstream(dir.file("fixture.cfg")) << kicadfixture::configText();
    const std::string macro = dir.file("fx.mac");
    // Macro lines run in order: the job is imported, the fixture configuration read, the test
    // points created between their start and end commands, and the pins dropped last.
    std::ofstream(macro) << kicadjob::importMacro(job) << "bn_readconfig@ " << kicadjob::quoted(dir.file("fixture.cfg"))
                         << "\ntestpt_startcreatefil@\ntestpt_create@\ntestpt_endcreatefil@\nbn_droppin@ 1\n";
    QImage aid, colours, picker, view, size, drills;
    // The -1 starts tell "never read" from a real 0. This matters most for probesShown, where 0 is
    // the expected answer. In the same way pointSize starts at -1 and wanted at 0, so the two
    // cannot match unless the step that reads them ran.
    int drillsAfterAid = -1, probes = 0;
    int32_t topColour = -1, pointSize = -1, wanted = 0, probesShown = -1;
    DeskSession session;
    session.waitFor("the main window", [] { return Desk_Idle(); })
        .act("the job read, the fixtures configured, pins dropped", [&] {
            // The probes are counted straight after the macro, and the editor command is posted
            // only then, so the count owes nothing to the dialogs.
            Bas_RunMacro(ws(), macro.c_str(), 0, 0, 0, 0);
            probes = Tf_CountProbes(ws());
            Ui_PostMessage(App_MainWindow(), kWmCommand, kBedOfNailsEditor, 0);
        })
        .waitFor("in the Bed of Nails editor", [] { return ws()->editorMode == kEditorBedOfNails && Desk_Idle(); })
        .act("File", [] { Desk_OpenBarMenu("File"); })
        .step("File > Drill Calculation Aid", [] { return Desk_ShownItem("File", "Drill Calculation Aid") && Desk_Settled(); },
              [] { clickItem(Desk_ShownMenu(Desk_BarItem("File")), "Drill Calculation Aid"); })
        .step("the aid", [] { return shown("TFDRLFROMPROBES_DLG"); },
              [] { clickFirstRow("TFDRLFROMPROBES_DLG", 1008); })
        .step("the thicknesses", [] { return rows("TFDRLFROMPROBES_DLG", 1007) > 0 && Desk_Settled(); },
              [] { clickFirstRow("TFDRLFROMPROBES_DLG", 1007); })
        .step("the suggestions", [] { return rows("TFDRLFROMPROBES_DLG", 1005) > 0 && Desk_Settled(); },
              [] {
                  clickFirstRow("TFDRLFROMPROBES_DLG", 1005);
                  // Button 1011 takes the suggestion just selected into list 1009, which the next
                  // step waits for.
                  Desk_ClickControl(Desk_Dialog("TFDRLFROMPROBES_DLG"), 1011);
              })
        .step("a new drill", [] { return rows("TFDRLFROMPROBES_DLG", 1009) > 0 && Desk_Settled(); },
              [&] {
                  // Grabbed before 1013 is clicked, because that click closes the dialog.
                  aid = Desk_Grab(Desk_Dialog("TFDRLFROMPROBES_DLG"));
                  keep(aid, "fixture_drill_aid.png");
                  Desk_ClickControl(Desk_Dialog("TFDRLFROMPROBES_DLG"), 1013);
              })
        .step("the aid closed", [] { return !Desk_Dialog("TFDRLFROMPROBES_DLG") && Desk_Idle(); },
              [&] {
                  // A missing table counts as 0 drills, while -1 would mean this step was not
                  // reached. The expected count is 1, so the table must hold the added drill and
                  // nothing else.
                  const NcToolTable* t = NcTool_FindTableByName(NcTool_GetTableList(ws()), kBnDrillTable);
                  drillsAfterAid = 0;
                  for (const NcTool* tool = t ? t->first : nullptr; tool; tool = tool->next)
                      ++drillsAfterAid;
                  Desk_OpenBarMenu("File");
              })
        .step("File > Test Point Attribs", [] { return Desk_ShownItem("File", "Test Point Attribs") && Desk_Settled(); },
              [] { clickItem(Desk_ShownMenu(Desk_BarItem("File")), "Test Point Attribs"); })
        .step("its submenu", [] { return shownSubmenu("File", "Test Point Attribs") && Desk_Settled(); },
              [] { clickItem(shownSubmenu("File", "Test Point Attribs"), "Colors..."); })
        .step("the colours", [] { return shown("Test_Point_Color_Dlg"); },
              [&] {
                  colours = Desk_Grab(Desk_Dialog("Test_Point_Color_Dlg"));
                  keep(colours, "fixture_tp_colours.png");
                  // The swatch is painted by the dialog, so it is clicked by its rectangle through
                  // clickPlace and not as a control. The picker's entries below are reached the
                  // same way.
                  clickPlace(Desk_Dialog("Test_Point_Color_Dlg"), 103);
              })
        .step("the palette picker", [] { return shown("COLOR_DLG2"); },
              [&] {
                  picker = Desk_Grab(Desk_Dialog("COLOR_DLG2"));
                  keep(picker, "fixture_tp_picker.png");
                  // Taking place 3005 closes the picker and, once the colour dialog is accepted,
                  // leaves sideColor[0] at 5, which is checked after the run.
                  clickPlace(Desk_Dialog("COLOR_DLG2"), 3005);
              })
        .step("the colour taken", [] { return !Desk_Dialog("COLOR_DLG2") && shown("Test_Point_Color_Dlg"); },
              [&] {
                  keep(Desk_Grab(Desk_Dialog("Test_Point_Color_Dlg")), "fixture_tp_colours_picked.png");
                  Desk_ClickControl(Desk_Dialog("Test_Point_Color_Dlg"), 101);
              })
        .step("the colours closed", [] { return !Desk_Dialog("Test_Point_Color_Dlg") && Desk_Idle(); },
              [] { Desk_ClickControl(Tb_Window(ws()), 1177); })
        .step("Visibility", [] { return shown("tfviewall_dlg"); },
              [] { Desk_ClickControl(Desk_Dialog("tfviewall_dlg"), 1002); })
        .step("the top fixture's settings", [] { return shown("tfview_dlg"); },
              [&] {
                  view = Desk_Grab(Desk_Dialog("tfview_dlg"));
                  keep(view, "fixture_view_settings.png");
                  // A click flips the box, so the expected 0 in showPins relies on the probes
                  // being shown when the dialog opens.
                  Desk_ClickControl(Desk_Dialog("tfview_dlg"), 1005); // Probes off
                  Desk_ClickControl(Desk_Dialog("tfview_dlg"), 1007);
              })
        .step("back in Visibility", [] { return !Desk_Dialog("tfview_dlg") && shown("tfviewall_dlg"); },
              [] { Desk_ClickControl(Desk_Dialog("tfviewall_dlg"), 1008); })
        .step("the size", [] { return shown("Test_Point_Size_Dlg"); },
              [&] {
                  UiWindow* field = Ui_GetDlgItem(Desk_Dialog("Test_Point_Size_Dlg"), 203);
                  Desk_Click(field, QPoint(10, 8));
                  // Selects the old text so that the typed 20 replaces it. Without this, a field
                  // holding 50 would end up with both numbers run together.
                  Desk_Key(field, Qt::Key_A, Qt::ControlModifier);
                  Desk_Type(field, "20");
              })
        .step("the size typed", [] { return Desk_Settled(); },
              [&] {
                  size = Desk_Grab(Desk_Dialog("Test_Point_Size_Dlg"));
                  keep(size, "fixture_tp_size.png");
                  Desk_ClickControl(Desk_Dialog("Test_Point_Size_Dlg"), 201);
              })
        .step("Visibility again", [] { return !Desk_Dialog("Test_Point_Size_Dlg") && shown("tfviewall_dlg"); },
              [] { Desk_ClickControl(Desk_Dialog("tfviewall_dlg"), 1010); })
        .step("Visibility closed", [] { return !Desk_Dialog("tfviewall_dlg") && Desk_Idle(); },
              [&] {
                  // Read from the design once the dialogs have closed, so these are the stored
                  // values and not what a dialog was showing.
                  topColour = config()->sideColor[0];
                  pointSize = config()->testPointSize;
                  // Converts the typed 20 with the live workspace's own units, so the check holds
                  // whichever user unit is in force.
                  wanted = Units_FromUserCurrent(ws(), 20);
                  probesShown = Dsn_Of(ws())->topFixture->view->showPins;
                  Desk_OpenBarMenu("Tables");
              })
        .step("Tables > Fixture Drills", [] { return Desk_ShownItem("Tables", "Fixture Drills...") && Desk_Settled(); },
              [] { clickItem(Desk_ShownMenu(Desk_BarItem("Tables")), "Fixture Drills..."); })
        .step("the drill table", [] { return shown("NC_TOOL_TBL_DLG"); },
              [&] {
                  drills = Desk_Grab(Desk_Dialog("NC_TOOL_TBL_DLG"));
                  keep(drills, "fixture_drill_table.png");
                  Desk_Key(Desk_Dialog("NC_TOOL_TBL_DLG"), Qt::Key_Escape);
              })
        .waitFor("the drill table closed", [] { return !Desk_Dialog("NC_TOOL_TBL_DLG") && Desk_Idle(); });
    EXPECT_EQ(session.run(), 0);
    // An ASSERT, because after a failed step the values below would only show their starting
    // numbers.
    ASSERT_EQ(session.failure(), "") << Desk_Join(session.boxes());
    // A loose lower bound: it proves that the pin drop worked without tying the test to the
    // board's exact probe count.
    EXPECT_GT(probes, 10) << "the pins were dropped";
    EXPECT_EQ(drillsAfterAid, 1) << "OK added the suggested drill";
    EXPECT_EQ(topColour, 5) << "the palette entry clicked";
    EXPECT_EQ(pointSize, wanted) << "the size typed";
    EXPECT_EQ(probesShown, 0) << "the top fixture's probes switched off";
    // A null image means its step did not get a picture, so this also confirms that the six
    // dialogs were reached.
    for (const QImage* grab : {&aid, &colours, &picker, &view, &size, &drills})
        EXPECT_FALSE(grab->isNull());
}

} // namespace desk_fixture_dialogs
