// The recorder's stop window: a dialog template of the framework, so that the desktop shows its
// button like any dialog's.
#include "core/app_workspace.h"
#include "dialogs/dlg_template.h"
#include "platform/ui/ui_dialog.h"
#include "platform/ui/ui_window.h"
#include "script/mac_record.h"
#include "script/internal/bas_state.h"

namespace {

constexpr const char* kStopCaption = "Macro Recording";

UiWindow* ownerOf(Workspace* w) { return w && w->window ? w->window->mainWindow : nullptr; }

const UiDlgItem kStopItems[] = {
    {kMacStopButtonId, UiCtlKind::Button, "Stop", 10, 10, 100, 24, kUiDlgTabStop},
};
const UiDlgTemplate kStopTemplate {"MACRO_STOP_DLG", kStopCaption, 120, 44, kMacStopButtonId, kStopItems, 1};

// The stop window (one per workspace, in its window block) keeps the workspace it records for in
// its user data; the Stop button ends the recording, which closes the window.
UiResult stopProc(UiWindow* dialog, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    if (message == kWmInitDialog) {
        Ui_SetUserData(dialog, lParam);
        return 0;
    }
    if (message == kWmCommand && static_cast<int>(Ui_ParamLow(wParam)) == kMacStopButtonId) {
        Mac_CloseRecording(reinterpret_cast<Workspace*>(Ui_GetUserData(dialog)));
        return 1;
    }
    return 0;
}

} // namespace

void Mac_OpenStopWindow(Workspace* w)
{
    if (!w || !w->window)
        return;
    Mac_CloseStopWindow(w);
    UiWindow* window = Ui_CreateDialogFrom(&kStopTemplate, ownerOf(w), stopProc, reinterpret_cast<UiLParam>(w));
    w->window->macroStopWindow = window;
    if (window)
        Ui_ShowWindow(window, kSwShow);
}

void Mac_CloseStopWindow(Workspace* w)
{
    if (!w || !w->window)
        return;
    UiWindow* window = w->window->macroStopWindow;
    w->window->macroStopWindow = nullptr;
    if (window && Ui_IsWindow(window))
        Ui_DestroyWindow(window);
}
