// The recorder's stop window, made directly of windows of the window system.
#include "core/app_workspace.h"
#include "platform/ui/ui_dialog.h"
#include "platform/ui/ui_window.h"
#include "script/mac_record.h"
#include "script/internal/bas_state.h"

namespace {

constexpr const char* kControlClass = "TrazelScriptControl";
constexpr const char* kStopCaption = "Macro Recording";

UiWindow* ownerOf(Workspace* w) { return w && w->window ? w->window->mainWindow : nullptr; }

void addControl(UiWindow* dialog, int id, const char* text, int32_t x, int32_t y, int32_t width, uint32_t style)
{
    UiClass control {kControlClass, Ui_DefWindowProc, 0, 0, kUiNoBackground};
    Ui_RegisterClass(&control); // already registered after the first window: then nothing happens
    Ui_CreateWindow(kControlClass, text, kWsChild | kWsVisible | style, x, y, width, 24, dialog, id, nullptr);
}

// The stop window (one per workspace, in its window block) keeps the workspace it records for in
// its user data; the Stop button ends the recording, which closes the window.
UiResult stopProc(UiWindow* dialog, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    if (message == kWmInitDialog) {
        Ui_SetUserData(dialog, lParam);
        Ui_SetWindowText(dialog, kStopCaption);
        addControl(dialog, kMacStopButtonId, "Stop", 10, 10, 100, kWsTabStop);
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
    UiWindow* window = Ui_CreateDialogWindow(nullptr, ownerOf(w), stopProc, reinterpret_cast<UiLParam>(w));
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
