// The print job's progress box: it disables the main window while the job runs, and its Cancel
// drops the job, enables the main window and closes the box.
#include <gtest/gtest.h>

#include "core/app_workspace.h"
#include "core/ws_blocks.h"
#include "dialogs/dlg_modeless.h"
#include "model/workspace.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/ui/ui_messages.h"
#include "platform/ui/ui_window.h"
#include "reports/internal/prt_progress.h"
#include "reports/internal/prt_state.h"

namespace {

UiResult progressMainProc(UiWindow* w, uint32_t m, UiWParam wp, UiLParam lp) { return Ui_DefWindowProc(w, m, wp, lp); }

TEST(PrtProgress, CancelDropsTheJobAndGivesTheMainWindowBack)
{
    UiClass mainClass{"PrintTestMain", progressMainProc, 0, 0, 0x000000u};
    Ui_RegisterClass(&mainClass);
    UiWindow* main = Ui_CreateWindow("PrintTestMain", "Main", kWsOverlappedWindow | kWsVisible, 0, 0, 800, 600,
                                     nullptr, 0, nullptr);
    ASSERT_NE(main, nullptr);
    Workspace* w = Ws_Create(main, nullptr, nullptr, 0, 0xffffff);
    Prt_State(w)->job.documentName = "job";
    Prt_OpenProgress(w);
    UiWindow* box = w->window->printAbort;
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(Ui_IsWindowEnabled(main));
    EXPECT_EQ(Prt_AbortProc(w), 1);
    Ui_SendMessage(box, kWmCommand, Ui_MakeParam(1999, 0), 0);
    EXPECT_EQ(Prt_AbortProc(w), 0);
    EXPECT_TRUE(Ui_IsWindowEnabled(main));
    EXPECT_EQ(w->window->printAbort, nullptr);
    Prt_CloseProgress(w); // nothing left to close
    Ws_Destroy(w);
    Ui_DestroyWindow(main);
    Gdi_Shutdown();
}

} // namespace
