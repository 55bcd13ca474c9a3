// Redrawing the view from the keyboard and from the tool bar's button shows the redraw prompt in
// the status line and no box: the prompt was missing from the catalogue, and every redraw, zoom
// and pan stopped on "message id 1 module id 2 not found".
#include <gtest/gtest.h>

#include "shell/app_main.h"
#include "platform/ui/ui_window.h"
#include "desktop/desk_session.h"

namespace {

TEST(DesktopRedraw, RedrawKeyAndButtonShowNoBox)
{
    DeskSession session;
    session.waitFor("the main window", [] { return Desk_Settled(); })
        .act("the r key", [] { Desk_Key(App_MainWindow(), Qt::Key_R); })
        .waitFor("the redraw", [] { return Desk_Settled(); })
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
        .waitFor("the second redraw", [] { return Desk_Settled(); });
    EXPECT_EQ(session.run(), 0);
    EXPECT_EQ(session.failure(), "");
    EXPECT_TRUE(session.boxes().empty()) << Desk_Join(session.boxes());
}

} // namespace
