// The shell services the framework calls.
#include "dialogs/dlg_services.h"

#include "dialogs/dlg_modeless.h"

namespace {

UiDialogShell g_shell {};

// A pump that keeps posting to itself is cut off rather than hanging the caller.
constexpr int kPumpLimit = 10000;

} // namespace

void Ui_SetDialogShell(const UiDialogShell& shell) { g_shell = shell; }

const UiDialogShell& Ui_DialogShell() { return g_shell; }

void Ui_ClearDialogShell() { g_shell = UiDialogShell {}; }

void Ui_PumpWaiting(Workspace* w)
{
    if (g_shell.pumpMessages) {
        g_shell.pumpMessages(w);
        return;
    }
    UiMsg msg {};
    for (int i = 0; i < kPumpLimit && Ui_PeekMessage(&msg, nullptr, 0, 0, kPmRemove); ++i) {
        if (msg.message == kWmQuit) {
            Ui_PostQuitMessage(static_cast<int>(msg.wParam));
            return;
        }
        if (Ui_ModelessIsDialogMessage(&msg))
            continue;
        Ui_TranslateMessage(&msg);
        Ui_DispatchMessage(&msg);
    }
}
