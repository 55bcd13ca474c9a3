// The shell services the framework calls.
#include "dialogs/dlg_services.h"

#include "dialogs/dlg_modeless.h"

namespace {

// A pump that keeps posting to itself is cut off rather than hanging the caller.
constexpr int kPumpLimit = 10000;

void ownPump(Workspace*)
{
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

void ownDispatch(Workspace*, UiMsg* msg)
{
    if (Ui_ModelessIsDialogMessage(msg))
        return;
    Ui_TranslateMessage(msg);
    Ui_DispatchMessage(msg);
}

void nothing(Workspace*) {}

} // namespace

UiDialogShell::UiDialogShell()
    : SvcTable("dialogs"),
      programWorkspace(*this, "programWorkspace", kSvcRequired, []() -> Workspace* { return nullptr; }),
      pumpMessages(*this, "pumpMessages", kSvcOwn, ownPump),
      dispatchMessage(*this, "dispatchMessage", kSvcOwn, ownDispatch),
      updateTitlePercent(*this, "updateTitlePercent", kSvcRequired, [](Workspace*, int) {}),
      updateTitle(*this, "updateTitle", kSvcRequired, nothing),
      requestMacroInterrupt(*this, "requestMacroInterrupt", kSvcRequired, nothing),
      closeResultPanels(*this, "closeResultPanels", kSvcRequired, nothing)
{
}

namespace {

// Process-wide: the dialog framework's one services table, filled once at start-up.
UiDialogShell g_shell;

} // namespace

UiDialogShell& Ui_DialogShell() { return g_shell; }

void Ui_PumpWaiting(Workspace* w) { g_shell.pumpMessages(w); }
