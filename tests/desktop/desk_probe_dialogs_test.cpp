// The flying probe and fixture dialogs on the desktop: File > Export > Probot opens "Export
// Probot" with the design's folder and name, its "Adjacency Distance" button opens the layer
// distances over it and Cancel closes both; the Bed of Nails tool bar's Config opens "Test
// Fixture Config", whose "Test Probe" opens the probe definitions and "Drill Rule" opens "Drill Allocation Rule" over it; Drop Pins shows the
// test feature report while a test point has no probe definition, and asks the drop-pin
// preference once it has one. Every dialog is drawn with its controls (not an empty frame).
//
// TRAZEL_GOLDEN_OUT set to a folder writes the grab of each dialog there.
#include <gtest/gtest.h>

#include <QImage>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/app_workspace.h"
#include "desktop/desk_session.h"
#include "desktop/desk_steps.h"
#include "dialogs/dlg_support.h"
#include "edit/add/add_tools.h"
#include "model/design_data.h"
#include "model/fixture_rec.h"
#include "model/marker_point.h"
#include "model/net.h"
#include "model/test_point.h"
#include "model/tf_parts.h"
#include "platform/ui/ui_messages.h"
#include "platform/ui/ui_queue.h"
#include "platform/ui/ui_window.h"
#include "shell/app_main.h"
#include "shell/app_toolbar.h"

namespace desk_probe_dialogs {

// Goes to the main window, unlike commands 1171 and 1173 below, which are posted to the tool bar's
// window.
constexpr uint32_t kCmdProbot = 1159;

// Does nothing unless the variable is set, so an ordinary run writes no files. The folder has to
// exist already, since QImage::save does not create one.
void grab(const char* name, const char* file)
{
    if (const char* out = std::getenv("TRAZEL_GOLDEN_OUT"))
        Desk_Grab(Desk_Dialog(name)).save(QString::fromStdString(std::string(out) + "/" + file), "PNG");
}

// Pixels that are not the dialog's background: its controls were drawn.
int drawn(const char* name)
{
    // The whole dialog is grabbed and its full rectangle counted, so the number covers everything
    // in the window and not one control.
    const QImage image = Desk_Grab(Desk_Dialog(name));
    return Desk_DrawnPixels(image, image.rect());
}

// The buffer starts zeroed, so a control that writes nothing into it reads as an empty string.
std::string itemText(UiWindow* d, int id)
{
    char text[300] = {};
    Ui_GetDlgItemText(d, id, text, sizeof text);
    return text;
}

// The steps form one chain: each waits until its dialog is open, or the one before has gone, and
// the desktop has settled, then measures and clicks the control that leads to the next step. A new
// step has to leave the dialogs as the following condition expects them. The callbacks only store
// into the locals they capture by reference; the checks on those come after run().
TEST(DesktopProbeDialogs, ExportAndFixtureDialogsOpenOverEachOtherAndClose)
{
    DeskSession session;
    const std::string design = session.settings().file("board.cam");
    std::string job;
    int exportDrawn = 0, adjacencyDrawn = 0, configDrawn = 0, ruleDrawn = 0, prefDrawn = 0, reportDrawn = 0, probeDrawn = 0;
    // Starts at -1 so that a report never reached is told apart from a report with an empty list,
    // which would give 0.
    int reportRows = -1;
    int previewBlack = 0, previewBands = 0;
    session.waitFor("the main window", [] { return Desk_Settled(); })
        .act("a net with a test point, two alignment pins and a file name", [&] {
            Workspace* w = App_CurrentWorkspace();
            Net* n = Net_Create(w, Net_DesignList(w), "A");
            // This single test point is what the report lists later, so adding another here would
            // change the expected row count.
            Tp_Add(w, n->testPoints, 0, 0)->side = 1;
            Mark_Add(&w->markers[kEditorCam], kMarkerAlign, 3, 1, 0, 0);
            Mark_Add(&w->markers[kEditorCam], kMarkerAlign, 3, 2, 1270000, 0);
            // The mask keeps the index within 0 to 7 and the size bounds the copy. The name has to
            // be in place before the command is posted, because the export dialog's name field is
            // checked against it.
            std::snprintf(w->fileNames[w->editorMode & 7], sizeof w->fileNames[0], "%s", design.c_str());
            // Posted and not sent, so this callback can return and the session can go on to wait
            // for the dialog.
            Ui_PostMessage(App_MainWindow(), kWmCommand, kCmdProbot, 0);
        })
        .step("Export Probot", [] { return Desk_Dialog("flyprobe_dlg") && Desk_Settled(); },
              [&] {
                  // The text is read before the click below puts a second dialog over this one.
                  job = itemText(Desk_Dialog("flyprobe_dlg"), 302);
                  exportDrawn = drawn("flyprobe_dlg");
                  grab("flyprobe_dlg", "probot_export.png");
                  Desk_ClickControl(Desk_Dialog("flyprobe_dlg"), 318);
              })
        .step("Adjacency Distance Setup", [] { return Desk_Dialog("flyprobe_adjdist_dlg") && Desk_Settled(); },
              [&] {
                  adjacencyDrawn = drawn("flyprobe_adjdist_dlg");
                  grab("flyprobe_adjdist_dlg", "probot_adjacency.png");
                  // Closes only the upper dialog; the next step waits for it to go and then closes
                  // the export dialog beneath through control 301.
                  Desk_ClickControl(Desk_Dialog("flyprobe_adjdist_dlg"), 103);
              })
        .step("Export Probot again", [] { return !Desk_Dialog("flyprobe_adjdist_dlg") && Desk_Settled(); },
              [] { Desk_ClickControl(Desk_Dialog("flyprobe_dlg"), 301); })
        .step("Config", [] { return !Desk_Dialog("flyprobe_dlg") && Desk_Settled(); },
              [] { Ui_PostMessage(Tb_Window(App_CurrentWorkspace()), kWmCommand, 1171, 0); })
        .step("Test Fixture Config", [] { return Desk_Dialog("tf_config") && Desk_Settled(); },
              [&] {
                  configDrawn = drawn("tf_config");
                  grab("tf_config", "fixture_config.png");
                  Desk_ClickControl(Desk_Dialog("tf_config"), 111);
              })
        .step("Drill Allocation Rule", [] { return Desk_Dialog("tfdrlrule_dlg") && Desk_Settled(); },
              [&] {
                  ruleDrawn = drawn("tfdrlrule_dlg");
                  grab("tfdrlrule_dlg", "drill_rule.png");
                  Desk_ClickControl(Desk_Dialog("tfdrlrule_dlg"), 106);
              })
        .step("the configuration again", [] { return !Desk_Dialog("tfdrlrule_dlg") && Desk_Settled(); },
              [] {
                  Desk_ClickControl(Desk_Dialog("tf_config"), 101);
              })
        .step("Plate Config", [] { return Desk_Dialog("tfplate_config") && Desk_Settled(); },
              [] {
                  UiWindow* d = Desk_Dialog("tfplate_config");
                  // Three plates typed and the field left: the default stack of six.
                  Ui_SetDlgItemText(d, 1007, "3");
                  // Setting the text does not move the focus, so the notification a user would
                  // cause by leaving the field is sent by hand, with the control's id in the low
                  // half of the parameter and the code in the high half. The result is looked at
                  // one step later, once the desktop has settled again.
                  Ui_SendMessage(d, kWmCommand, Ui_MakeParam(1007, kEnKillFocus), 0);
              })
        .step("the plate stack drawn", [] { return Desk_Dialog("tfplate_config") && Desk_Settled(); },
              [&] {
                  UiWindow* d = Desk_Dialog("tfplate_config");
                  const QImage image = Desk_Grab(d);
                  UiRect r {};
                  // The rectangle indexes the dialog's own grab directly, so both have to share
                  // the dialog's top left corner as origin.
                  Ui_GetCtlRect(d, 7004, &r);
                  // Two pixels are left off each side to keep the control's edge out of the
                  // counts: a 20 x 10 control has 16 x 6 pixels examined.
                  for (int y = r.top + 2; y < r.bottom - 2; ++y)
                      for (int x = r.left + 2; x < r.right - 2; ++x) {
                          // The mask drops the alpha byte. An opaque black pixel is 0xFF000000 and
                          // would never equal 0 without it.
                          const QRgb c = image.pixel(x, y) & 0xFFFFFF;
                          previewBlack += c == 0 ? 1 : 0;
                          // Pure green, red and yellow count as bands; a blended shade at an edge
                          // counts as neither band nor black.
                          previewBands += c == 0x00FF00 || c == 0xFF0000 || c == 0xFFFF00 ? 1 : 0;
                      }
                  grab("tfplate_config", "plate_config.png");
                  Desk_ClickControl(d, 7003);
              })
        .step("the configuration a third time", [] { return !Desk_Dialog("tfplate_config") && Desk_Settled(); },
              [] { Desk_ClickControl(Desk_Dialog("tf_config"), 103); })
        .step("Test Probe config", [] { return Desk_Dialog("tfprobe_config") && Desk_Settled(); },
              [&] {
                  probeDrawn = drawn("tfprobe_config");
                  grab("tfprobe_config", "probe_definitions.png");
                  Desk_ClickControl(Desk_Dialog("tfprobe_config"), 10003);
              })
        .step("the configuration once more", [] { return !Desk_Dialog("tfprobe_config") && Desk_Settled(); },
              [] { Desk_ClickControl(Desk_Dialog("tf_config"), 105); })
        .step("Drop Pins", [] { return !Desk_Dialog("tf_config") && Desk_Settled(); },
              [] { Ui_PostMessage(Tb_Window(App_CurrentWorkspace()), kWmCommand, 1173, 0); })
        .step("Test feature report", [] { return Desk_Dialog("tfrepdrppin_dlg") && Desk_Settled(); },
              [&] {
                  reportDrawn = drawn("tfrepdrppin_dlg");
                  // Has to be read while the dialog is open, before the click that closes it.
                  reportRows = int(Ui_SendDlgItem(Desk_Dialog("tfrepdrppin_dlg"), 1001, kLbGetCount, 0, 0));
                  grab("tfrepdrppin_dlg", "test_feature_report.png");
                  Desk_ClickControl(Desk_Dialog("tfrepdrppin_dlg"), 1003);
              })
        .step("a probe definition for every pad", [] { return !Desk_Dialog("tfrepdrppin_dlg") && Desk_Settled(); },
              [] {
                  Workspace* w = App_CurrentWorkspace();
                  TfPinDef* def = Tf_PinDefNew();
                  // The type and the upper pad limit are set before the definition joins the list,
                  // so that it is complete when Drop Pins runs again.
                  def->id = 1, def->type = kTfDefAll, def->padMax = 25400000;
                  Tf_PinDefAppend(&Dsn_Of(w)->fixtureConfig->probeDefs, def);
                  // Reaches the test point through the head of the design's net list, so it relies
                  // on net A from the first step being there.
                  Tp_First(Net_DesignList(w)->head->testPoints)->objCode = kTpObjFlash;
                  // The same command as the one that brought up the report; with the definition
                  // and the object code set it now leads to the preference dialog.
                  Ui_PostMessage(Tb_Window(w), kWmCommand, 1173, 0);
              })
        .step("Drop Pin Preference", [] { return Desk_Dialog("tfdrppinpref_dlg") && Desk_Settled(); },
              [&] {
                  prefDrawn = drawn("tfdrppinpref_dlg");
                  grab("tfdrppinpref_dlg", "drop_pin_preference.png");
                  Desk_ClickControl(Desk_Dialog("tfdrppinpref_dlg"), 105);
              })
        .waitFor("every dialog closed", [] { return !Desk_Dialog("tfdrppinpref_dlg") && Desk_Settled(); });
    EXPECT_EQ(session.run(), 0);
    // Stops here on a failed step, since the counts below would still hold their starting values
    // and only add noise.
    ASSERT_EQ(session.failure(), "") << Desk_Join(session.boxes());
    // The design's path ends in board.cam, so the dialog has to drop both the folder and the
    // extension.
    EXPECT_EQ(job, "board");
    EXPECT_EQ(reportRows, 1) << "no probe definition takes the test point";
    EXPECT_GT(previewBlack, 100) << "the preview frame is filled black";
    EXPECT_GT(previewBands, 100) << "the plates' bands are drawn in their colours";
    // The plate dialog is missing from this list because its two preview counts above already
    // cover it.
    for (int pixels : {exportDrawn, adjacencyDrawn, configDrawn, ruleDrawn, prefDrawn, reportDrawn, probeDrawn})
        EXPECT_GT(pixels, 500);
}

} // namespace desk_probe_dialogs
