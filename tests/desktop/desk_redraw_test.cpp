// Redrawing the view from the keyboard and from the tool bar's button shows the redraw prompt in
// the status line and no box: the prompt was missing from the catalogue, and every redraw, zoom
// and pan stopped on "message id 1 module id 2 not found". Once drawn, the status line says the
// view is ready (it used to stay on "Redrawing the view...").
#include <gtest/gtest.h>

#include <string>

#include "core/app_workspace.h"
#include "core/ws_blocks.h"

#include "shell/app_main.h"
#include "platform/ui/ui_window.h"
#include "desktop/desk_session.h"

namespace {

std::string prompt() { return App_CurrentWorkspace()->settings->prompt; }

TEST(DesktopRedraw, RedrawKeyAndButtonShowNoBox)
{
    std::string afterKey, afterButton;
    DeskSession session;
    session.waitFor("the main window", [] { return Desk_Settled(); })
        .act("the r key", [] { Desk_Key(App_MainWindow(), Qt::Key_R); })
        .step("the redraw", [] { return Desk_Settled(); }, [&afterKey] { afterKey = prompt(); })
        .act("the Redraw button", [] {
            for (UiWindow* child = Ui_GetFirstChild(App_MainWindow()); child; child = Ui_GetNextSibling(child))
                for (UiWindow* control = Ui_GetFirstChild(child); control; control = Ui_GetNextSibling(control)) {
                    char text[32] = {};
                    Ui_GetWindowText(control, text, sizeof text);
                    if (std::string(text) == "Redraw" && Ui_IsWindowVisible(control)) {
                        UiRect r {};
                        Ui_GetClientRect(control, &r);
                        Desk_Click(control, QPoint(r.right / 2, r.bottom / 2));
                        return;
                    }
                }
            ADD_FAILURE() << "no Redraw button";
        })
        .step("the second redraw", [] { return Desk_Settled(); }, [&afterButton] { afterButton = prompt(); });
    EXPECT_EQ(session.run(), 0);
    EXPECT_EQ(session.failure(), "");
    EXPECT_EQ(afterKey.rfind("Ready", 0), 0u) << afterKey;
    EXPECT_EQ(afterButton.rfind("Ready", 0), 0u) << afterButton;
    EXPECT_TRUE(session.boxes().empty()) << Desk_Join(session.boxes());
}

} // namespace
