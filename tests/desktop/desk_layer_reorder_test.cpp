// Edit > Layers > Reorder on the desktop: a layer dragged with the mouse to the top of the list
// (a click picks it, the mark follows the pointer, a click drops it) becomes the first layer once
// OK is pressed, and the numbers rise from 0 in the new order.
#include <gtest/gtest.h>

#include <string>

#include "core/app_workspace.h"
#include "desktop/desk_session.h"
#include "dialogs/dlg_support.h"
#include "dispatch/cmd_command.h"
#include "model/layer.h"
#include "platform/ui/ui_messages.h"
#include "platform/ui/ui_queue.h"
#include "platform/ui/ui_window.h"
#include "shell/app_main.h"

namespace {

constexpr uint32_t kReorderCommand = 326;
constexpr int kListArea = 1003;
constexpr int kOkButton = 1998;

UiWindow* reorder() { return Desk_Dialog("LyrShflDlg"); }

// The middle of a row of the list area (16 rows fill it).
QPoint row(int index)
{
    UiRect area{};
    Ui_GetCtlRect(reorder(), kListArea, &area);
    const int height = (area.bottom - area.top) / 16;
    return QPoint(area.left + 20, area.top + index * height + height / 2);
}

std::string order()
{
    std::string out;
    for (const Layer* l = App_CurrentWorkspace()->layers->head; l; l = l->next)
        out += std::to_string(l->number) + ":" + l->name + " ";
    return out;
}

// The row of the named layer in list order.
int rowOf(const char* name)
{
    int i = 0;
    for (const Layer* l = App_CurrentWorkspace()->layers->head; l; l = l->next, ++i)
        if (std::string(l->name) == name)
            return i;
    return -1;
}

TEST(DesktopLayerReorder, ALayerDraggedToTheTopBecomesLayerOne)
{
    std::string before;
    std::string after;
    int from = -1;
    DeskSession session;
    session
        .act("four named layers",
             [&] {
                 Workspace* w = App_CurrentWorkspace();
                 const char* names[] = {"Alpha", "Beta", "Gamma", "Delta"};
                 for (int32_t n = 0; n < 4; ++n)
                     Cmd_RunOp(w, 10024, n, -2, -2, -2, 0, names[n]);
                 before = order();
                 from = rowOf("Gamma");
             })
        .act("Edit > Layers > Reorder", [] { Ui_PostMessage(App_MainWindow(), kWmCommand, kReorderCommand, 0); })
        .step("the reorder dialog", [] { return reorder() && Desk_Settled(); },
              [&] { Desk_Click(reorder(), row(from)); })
        .step("Gamma picked", [] { return Desk_Settled(); }, [] { Desk_MouseMove(reorder(), row(1)); })
        .step("the mark on the second row", [] { return Desk_Settled(); }, [] { Desk_MouseMove(reorder(), row(0)); })
        .step("the mark on the first row", [] { return Desk_Settled(); }, [] { Desk_Click(reorder(), row(0)); })
        .step("dropped", [] { return Desk_Settled(); }, [] { Desk_ClickControl(reorder(), kOkButton); })
        .waitFor("the dialog closed", [] { return !reorder() && Desk_Settled(); })
        .step("the operations applied", [] { return order().rfind("0:Gamma", 0) == 0 && Desk_Settled(); },
              [&] { after = order(); });
    EXPECT_EQ(session.run(), 0);
    EXPECT_EQ(session.failure(), "");
    ASSERT_GE(from, 2) << before;
    EXPECT_EQ(after.rfind("0:Gamma 1:Alpha 2:Beta 3:Delta", 0), 0u) << "before: " << before << "\nafter: " << after;
}

} // namespace
