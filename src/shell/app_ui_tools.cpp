// Waiting for a click, the last mouse button, the last-error report and two status-bar fields.
#include "shell/app_ui_tools.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "shell/app_status.h"
#include "shell/app_window.h"
#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/str_text.h"
#include "core/ws_blocks.h"
#include "shell/internal/app_shell_state.h"
#include "dialogs/dlg_folder.h"
#include "dialogs/dlg_msgbox.h"
#include "dialogs/dlg_support.h"
#include "dispatch/app_ui.h"
#include "dispatch/cmd_services.h"
#include "dispatch/cmd_registry.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_text.h"
#include "platform/ui/ui_messages.h"
#include "platform/ui/ui_queue.h"
#include "platform/ui/ui_window.h"
#include "script/mac_query.h"

namespace {

constexpr int kMsgUiUtilities = 356;

constexpr int32_t kOpGetMousePos = 10359;
constexpr int32_t kClickSettleMs = 500;
constexpr int kSbCoordField = 1107;
constexpr int kSbUnitField = 1104;
constexpr int kErrnoTextSize = 512;

UiWindow* mainOf(Workspace* w) { return w && w->window ? w->window->mainWindow : nullptr; }

int32_t buttonOf(uint32_t message)
{
    switch (message) {
    case kWmLButtonDown:
    case kWmLButtonUp:
        return kMouseLeft;
    case kWmRButtonDown:
    case kWmRButtonUp:
        return kMouseRight;
    case kWmMButtonDown:
    case kWmMButtonUp:
        return kMouseMiddle;
    default:
        return kMouseNone;
    }
}

// The first button message of the main window in the queue; double clicks and other mouse
// messages in the range are passed over.
int32_t waitingButton(UiWindow* main)
{
    UiMsg msg {};
    for (uint32_t m = kWmLButtonDown; m <= kWmMButtonUp; ++m) {
        if (buttonOf(m) != kMouseNone && Ui_PeekMessage(&msg, main, m, m, kPmNoRemove))
            return buttonOf(m);
    }
    return kMouseNone;
}

// Paints and timers that come meanwhile are handled, so that only input ends the wait (a waiting
// paint would otherwise wake the wait again and again).
void waitForInput(Workspace* w)
{
    UiMsg msg {};
    while (!Ui_InputPending(w)) {
        if (Ui_PeekMessage(&msg, nullptr, 0, 0, kPmRemove))
            Ui_DispatchMessage(&msg);
        else if (!Ui_WaitMessage())
            return;
    }
}

void setField(Workspace* w, int field, const char* text)
{
    if (UiWindow* bar = Sb_Window(w))
        Ui_SetDlgItemText(bar, field, text ? text : "");
}

uint8_t opGetMousePos(Workspace* w, const CmdOpCall& call)
{
    Ui_WaitForClick(w, call.text);
    return 1;
}

} // namespace

int32_t Ui_WaitForClick(Workspace* w, const char* prompt)
{
    UiWindow* main = mainOf(w);
    if (!main)
        return kMouseNone;
    if (prompt && *prompt)
        App_ShowStatusText(w, prompt);
    Ui_DiscardMessages(nullptr);
    waitForInput(w);
    app_shell::Of(w).lastMouseButton = waitingButton(main);
    Cmd_Services().cursorFollowMouse(w);
    Ui_Delay(kClickSettleMs);
    return app_shell::Of(w).lastMouseButton;
}

int32_t App_LastMouseButton(const Workspace* w)
{
    const ShellState* s = app_shell::Find(w);
    return s ? s->lastMouseButton : kMouseNone;
}

void App_SetLastMouseButton(Workspace* w, int32_t button)
{
    if (w)
        app_shell::Of(w).lastMouseButton = button;
}

void App_ReportErrno(Workspace* w, const char* caption)
{
    int number = errno;
    if (number == 0)
        return;
    char text[kErrnoTextSize];
    Str_FormatChecked(text, sizeof text, Msg_GetText(kMsgUiUtilities, 7), number, std::strerror(number));
    Ui_Warn(w, text, caption ? caption : "");
}

void Sb_SetCoordText(Workspace* w, const char* text) { setField(w, kSbCoordField, text); }

void Sb_SetUnitText(Workspace* w, const char* text) { setField(w, kSbUnitField, text); }

void Ui_MakeLogFont(GdiDC* dc, GdiLogFont* out, int points, int weight)
{
    if (!out)
        return;
    *out = GdiLogFont {};
    int perInch = dc ? Gdi_GetDeviceCaps(dc, kGdiCapLogPixelsY) : 96;
    // Rounded half away from zero, as the system's multiply-divide does.
    int64_t scaled = static_cast<int64_t>(points) * perInch;
    out->height = -static_cast<int32_t>((scaled >= 0 ? scaled + 36 : scaled - 36) / 72);
    const char* face = Msg_GetText(kMsgUiUtilities, 6);
    std::snprintf(out->faceName, sizeof out->faceName, "%s", face ? face : "");
    out->weight = std::strcmp(out->faceName, "MS Sans Serif") == 0 ? weight : 0;
}

void App_FitPathForDisplay(Workspace* w, const char* path, char* out, int size)
{
    Ui_FitPathToSample(mainOf(w), path, "w:\\...\\wwwwwwww\\wwwwwwww.www", out, size);
}

void App_RegisterUiOps()
{
    if (!Cmd_OpImplemented(kOpGetMousePos))
        Cmd_RegisterOp(kOpGetMousePos, opGetMousePos);
    // A script reads the button of its last "getmousepos@" through the query "button!".
    Mac_SetQueryHandler("button!", [](Workspace* w, BasValue* result) { Bas_SetLong(result, App_LastMouseButton(w)); });
}
