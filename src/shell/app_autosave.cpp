// The one-second timer of the main window and the autosave rule it drives.
#include "shell/app_services.h"
#include "shell/app_window.h"
#include "core/app_workspace.h"
#include "shell/internal/app_shell_state.h"
#include "platform/ui/ui_queue.h"

namespace {

// The editors whose changes an autosave keeps; the Panel editor's data is not saved this way.
constexpr int kAutosavedEditors[] = {kEditorCam,        kEditorCustomAperture, kEditorPart, kEditorSymbol,
                                     kEditorFlyingProbe, kEditorBedOfNails,    kEditorNc};

} // namespace

int App_OnTimer(UiWindow* window, uintptr_t timerId, Workspace* w)
{
    if (timerId != kAppAutosaveTimer)
        return 0;
    if (w) {
        App_AutosaveTick(window, w, &app_shell::Of(w).autosavePending);
        App_DevicesTick(window, w);
    }
    return 1;
}

void App_AutosaveTick(UiWindow* window, Workspace* w, int* pending)
{
    if (!w || !w->settings)
        return;
    WsSettings* s = w->settings;
    if (!s->autosave) {
        s->autosaveCounter = 0;
        return;
    }
    if (s->autosaveCounter < s->autosaveMinutes * 60) {
        ++s->autosaveCounter;
        return;
    }
    if (w->editorMode >= 0 && w->editorMode < kEditorCount && s->modified[w->editorMode]) {
        // The counter stays at its limit, so the next tick asks again until the save happened.
        if (!*pending && Ui_PostMessage(window, kWmCommand, kAppCmdAutosave, 0))
            *pending = 1;
        return;
    }
    s->autosaveCounter = 0;
}

void App_AutosaveNow(Workspace* w)
{
    if (!w || w->command->commandId != 0)
        return;
    if (App_AnyEditorModified(w)) {
        App_ShellServices().autosaveDesign(w);
    }
    w->settings->autosaveCounter = 0;
    Ui_SetCursorShape(kUiCursorArrow);
    App_ShellServices().rubberBandOff(w);
    App_ShowPrompt(w, 2);
}

int App_AnyEditorModified(const Workspace* w)
{
    if (!w || !w->settings)
        return 0;
    for (int editor : kAutosavedEditors) {
        if (w->settings->modified[editor])
            return 1;
    }
    return 0;
}
