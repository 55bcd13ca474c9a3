// Utilities > Over/Under Size on the desktop: the dialog's OK, then the window's two corners
// clicked over the whole view; once the objects are sized onto the new layer, the screen shows
// what a Redraw shows. The picked objects used to stay drawn lit: the closing redraw came while
// they were still marked as picked.
#include <gtest/gtest.h>

#include <QImage>
#include <QPoint>
#include <QRect>

#include "core/app_workspace.h"
#include "desktop/desk_session.h"
#include "desktop/desk_steps.h"
#include "dialogs/dlg_support.h"
#include "dispatch/cmd_command.h"
#include "model/layer.h"
#include "platform/ui/ui_messages.h"
#include "platform/ui/ui_queue.h"
#include "platform/ui/ui_window.h"
#include "shell/app_main.h"
#include "support/test_paths.h"

namespace {

// Compares three grabs of the main window: before the sizing, after it, and after a redraw by key.
// The last two must match in each pixel of the drawing area, while the first must differ from the
// last, so that a sizing that draws nothing cannot pass.
constexpr uint32_t kCmdOverUnder = 618;
// The dialog OVER_UNDER_DLG's value field and OK button.
constexpr int kValueField = 1009;
constexpr int kOkButton = 1011;

// A settled desktop is not enough: it also settles while the command waits for a corner. The
// command id returns to 0 at the end.
bool commandEnded() { return Desk_Settled() && App_CurrentWorkspace()->command->commandId == 0; }

TEST(DesktopOverUnder, AfterTheSizingTheScreenShowsWhatARedrawShows)
{
    QImage beforeSizing, afterSizing, afterRedraw;
    // Set at the first corner, then used by the second corner and the pixel comparison.
    QRect area;
    int layers = 0;
    DeskSession session;
    session.waitFor("the main window", [] { return Desk_Idle(); });
    Desk_ImportGerber(session, Test_DataPath("/gerber/rs274x_features.gbr"))
        .act("Utilities > Over/Under Size",
             [&] {
                 // Grabbed before the command is posted, so the dialog is not in the picture.
                 beforeSizing = Desk_GrabScreen(App_MainWindow());
                 Ui_PostMessage(App_MainWindow(), kWmCommand, kCmdOverUnder, 0);
             })
        .step("the dialog", [] { return Desk_Dialog("OVER_UNDER_DLG") != nullptr; },
              [] {
                  UiWindow* d = Desk_Dialog("OVER_UNDER_DLG");
                  Ui_SetDlgItemText(d, kValueField, "5");
                  Desk_ClickControl(d, kOkButton);
              })
        .step("the first corner", [] { return !Desk_Dialog("OVER_UNDER_DLG") && Desk_Settled(); },
              [&] {
                  area = Desk_DrawingArea(App_MainWindow());
                  // Two pixels inside the edge, so that the click lands in the view and the window
                  // still spans nearly all of it.
                  const QPoint at = area.topLeft() + QPoint(2, 2);
                  Desk_MouseMove(App_MainWindow(), at);
                  Desk_Click(App_MainWindow(), at);
              })
        .step("the second corner", [] { return Desk_Settled(); },
              [&] {
                  const QPoint at = area.bottomRight() - QPoint(2, 2);
                  Desk_MouseMove(App_MainWindow(), at);
                  Desk_Click(App_MainWindow(), at);
              })
        .step("the sizing", commandEnded,
              [&] {
                  afterSizing = Desk_GrabScreen(App_MainWindow());
                  // Expects two in the end: the imported layer and the target.
                  for (const Layer* l = Layer_CurrentList(App_CurrentWorkspace())->head; l; l = l->next)
                      ++layers;
                  Desk_Key(App_MainWindow(), Qt::Key_R);
              })
        .step("the redraw", [] { return Desk_Settled(); },
              [&] { afterRedraw = Desk_GrabScreen(App_MainWindow()); });
    EXPECT_EQ(session.run(), 0);
    ASSERT_EQ(session.failure(), "") << Desk_Join(session.boxes());
    EXPECT_EQ(layers, 2) << "the target layer is made";
    ASSERT_FALSE(afterSizing.isNull());
    // The loop below reads both pictures at the same coordinates, so their sizes must agree first.
    ASSERT_EQ(afterSizing.size(), afterRedraw.size());
    EXPECT_NE(afterRedraw, beforeSizing) << "the grown copies are not drawn";
    int differing = 0;
    // QRect's bottom() and right() are the last row and column inside it, hence <=. Each differing
    // pixel adds 1, and what lies outside the view is not compared.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            differing += afterSizing.pixel(x, y) != afterRedraw.pixel(x, y);
    EXPECT_EQ(differing, 0) << "pixels of the view drawn otherwise than a Redraw draws them";
}

} // namespace
