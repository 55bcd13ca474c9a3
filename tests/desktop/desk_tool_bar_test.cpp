// The tool bar shows only the controls its editor and command list: the hidden ones of its
// template were shown by Qt with the bar, undrawn, over its left part (the grid list and the
// commands' first controls did not show, and the pointer over that empty place set the window's
// title from a hidden control's hover help).
#include <gtest/gtest.h>

#include <QWidget>
#include <string>
#include <vector>

#include "core/app_workspace.h"
#include "core/ws_blocks.h"
#include "desktop/desk_session.h"
#include "desktop/desk_steps.h"
#include "dialogs/dlg_support.h"
#include "desktop/internal/ui_qt_widgets.h"
#include "platform/ui/ui_messages.h"
#include "platform/ui/ui_queue.h"
#include "platform/ui/ui_window.h"
#include "shell/app_main.h"

namespace {

constexpr int kGridList = 1103;

// The ids of the bar's controls whose widget Qt shows otherwise than the window system does.
std::vector<int> shownAmiss()
{
    std::vector<int> amiss;
    UiWindow* bar = App_CurrentWorkspace()->window->toolBar;
    for (UiWindow* c = Ui_GetFirstChild(bar); c; c = Ui_GetNextSibling(c)) {
        QWidget* widget = ui_qt::clientWidget(c);
        if (widget && widget->isVisible() != Ui_IsWindowVisible(c))
            amiss.push_back(Ui_GetWindowId(c));
    }
    return amiss;
}

TEST(DesktopToolBar, OnlyItsListedControlsShowAndTheGridListIsDrawn)
{
    std::vector<int> idle, rotating;
    QImage bar;
    UiRect grid {};
    DeskSession session;
    session.waitFor("the main window", [] { return Desk_Idle(); })
        .step("the bar", [] { return App_CurrentWorkspace()->window->toolBar && Desk_Idle(); },
              [&] {
                  idle = shownAmiss();
                  UiWindow* toolBar = App_CurrentWorkspace()->window->toolBar;
                  bar = Desk_Grab(toolBar);
                  Ui_GetCtlRect(toolBar, kGridList, &grid);
                  Ui_PostMessage(App_MainWindow(), kWmCommand, 307, 0); // Edit > Rotate
              })
        .step("the rotate controls", [] { return Desk_Idle(); },
              [&] {
                  rotating = shownAmiss();
                  Desk_Key(App_MainWindow(), Qt::Key_Escape);
              })
        .waitFor("the command ended", [] { return App_CurrentWorkspace()->command->commandId <= 0 && Desk_Idle(); });
    EXPECT_EQ(session.run(), 0);
    ASSERT_EQ(session.failure(), "");
    EXPECT_TRUE(idle.empty()) << idle.size() << " controls shown amiss, the first " << idle.front();
    EXPECT_TRUE(rotating.empty()) << rotating.size() << " controls shown amiss while rotating";
    // The grid list's field is white, with the grid step written in it.
    ASSERT_FALSE(bar.isNull());
    int white = 0, dark = 0;
    for (int y = grid.top + 2; y < grid.top + 20; ++y)
        for (int x = grid.left + 2; x < grid.right - 20; ++x) {
            const QRgb p = bar.pixel(x, y);
            white += qRed(p) == 255 && qGreen(p) == 255 && qBlue(p) == 255;
            dark += qRed(p) < 80 && qGreen(p) < 80 && qBlue(p) < 80;
        }
    EXPECT_GT(white, 1000) << "no field";
    EXPECT_GT(dark, 20) << "no grid step in the field";
}

} // namespace
