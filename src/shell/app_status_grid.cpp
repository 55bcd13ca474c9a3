// The status/cancel dialog, the grid switches and the indicator buttons' drawing.
#include <cstring>

#include "shell/app_find.h"
#include "shell/app_services.h"
#include "shell/app_shell_ui.h"
#include "shell/app_status.h"
#include "shell/app_toolbar.h"
#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/ws_blocks.h"
#include "dialogs/dlg_modeless.h"
#include "dialogs/dlg_services.h"
#include "shell/internal/app_shell_state.h"
#include "shell/internal/app_view_state.h"
#include "picking/cur_cursor.h"
#include "platform/gdi/gdi_blit.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_text.h"
#include "platform/ui/headless/ui_responder.h"
#include "platform/ui/ui_backend.h"
#include "platform/ui/ui_window.h"

namespace {

// Changes the current editor's grid settings, draws the bar's indicator buttons and runs the
// cancel dialog of long operations. The grid functions take a visible grid off the screen before
// changing what it is drawn from and put it back afterwards, all through the shell's drawGrid
// service. The buttons hold no state: each drawing asks Sb_IndicatorState, so a changed switch
// only needs its button invalidated. The dialog and its cancelled flag live in the shell state's
// statusCancel record, used in the order open, poll repeatedly, close.
constexpr int kMsgBarLabels = 553;

constexpr UiDlgItem kCancelItems[] = {
    {kIdCancel, UiCtlKind::Button, "Cancel", 30, 28, 60, 23, kUiDlgTabStop, 0},
};
const UiDlgTemplate kStatusCancelTemplate {"StatusCancelDlg", "Satus", 120, 64, kIdCancel, kCancelItems, 1};

UiWindow* mainOf(Workspace* w) { return w && w->window ? w->window->mainWindow : nullptr; }

// The dialog's user data is the record of its run (set once the dialog is made).
UiResult statusCancelProc(UiWindow* dialog, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    if (message == kWmInitDialog) {
        Ui_SetUserData(dialog, lParam);
        return 1;
    }
    if (message == kWmCommand && Ui_ParamLow(wParam) == static_cast<uint32_t>(kIdCancel)) {
        // Cancel only raises the flag; Sb_PollStatusCancel closes the dialog when the operation
        // next asks. Once Sb_CloseStatusCancel has emptied the user data, a late Cancel is
        // swallowed here.
        if (auto* run = reinterpret_cast<app_shell::StatusCancel*>(Ui_GetUserData(dialog)))
            run->cancelled = true;
        return 1;
    }
    return 0;
}

bool metric(const Workspace* w) { return w->settings->unit == 1; }

void drawGrid(Workspace* w, int code)
{
    // The callers pass 6 to take the grid off the screen and 10 to show it.
    App_ShellServices().drawGrid(w, code);
}

void line(GdiDC* dc, GdiColor color, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3)
{
    // Draws two strokes that meet at the second point, one half of a button's bevel.
    GdiPen* pen = Gdi_CreatePen(kGdiPsSolid, 1, color);
    GdiPen* old = Gdi_SelectPen(dc, pen);
    Gdi_MoveTo(dc, x1, y1, nullptr);
    Gdi_LineTo(dc, x2, y2);
    Gdi_LineTo(dc, x3, y3);
    // The old pen goes back first: a pen must not be deleted while it is selected into a device
    // context.
    Gdi_SelectPen(dc, old);
    Gdi_DeletePen(pen);
}

int labelNumber(int id)
{
    // Numbers of the label texts within the kMsgBarLabels block. The default stands for
    // highlighting, as the caller has already turned away ids outside the five.
    switch (id) {
    case kSbObjectSnap:
        return 3;
    case kSbGridSnap:
        return 1;
    case kSbGridVisible:
        return 2;
    case kSbTransparent:
        return 34;
    default:
        return 35;
    }
}

} // namespace

int Sb_IndicatorState(Workspace* w, int id)
{
    // Object snap and the two grid switches are kept per editor, transparency once for the
    // workspace, and highlighting is asked of the find code. An unknown id gives -1, which is
    // neither on nor off.
    const WsSettings* s = w->settings;
    int editor = w->editorMode;
    switch (id) {
    case kSbObjectSnap:
        return s->objectSnap[editor] ? 1 : 0;
    case kSbGridSnap:
        return s->gridSnap[editor] ? 1 : 0;
    case kSbGridVisible:
        return s->gridVisible[editor] ? 1 : 0;
    case kSbTransparent:
        return s->transparentMode ? 1 : 0;
    case kSbHighlight:
        return Find_HiliteDcodeIsOn(w) ? 1 : 0;
    default:
        return -1;
    }
}

void Tb_DrawIndicatorButton(Workspace* w, UiWindow*, const UiDrawItem* item)
{
    if (!item || !item->dc || item->controlId < kSbObjectSnap || item->controlId > kSbHighlight)
        return;
    GdiDC* dc = item->dc;
    const UiRect& r = item->rect;
    GdiRect all {r.left, r.top, r.right, r.bottom};
    // A switch that is on is pressed in and tinted: the bevel alone was too faint to read.
    const bool on = Sb_IndicatorState(w, item->controlId) == 1;
    GdiBrush* face = Gdi_CreateSolidBrush(on ? Gdi_Rgb(0xC4, 0xD8, 0xF0) : Gdi_Rgb(0xF0, 0xF0, 0xF0));
    Gdi_FillRect(dc, &all, face);
    Gdi_DeleteBrush(face);
    const GdiColor black = Gdi_Rgb(0, 0, 0);
    const GdiColor white = Gdi_Rgb(0xFF, 0xFF, 0xFF);
    const GdiColor shadow = Gdi_Rgb(0xA0, 0xA0, 0xA0);
    // Right and bottom lie just outside the rectangle, so the last pixels are one less: 17 for a
    // button from 0 to 18.
    int32_t R = r.right - 1;
    int32_t B = r.bottom - 1;
    // On, the dark edge is at the top left and the light one at the bottom right, which looks
    // pressed in; off, they change places.
    if (on) {
        line(dc, black, r.left, B, r.left, r.top, R, r.top);
        line(dc, white, r.left + 1, B, R, B, R, r.top + 1);
        line(dc, shadow, r.left + 1, B - 1, r.left + 1, r.top + 1, R - 1, r.top + 1);
    } else {
        line(dc, black, r.left, B, R, B, R, r.top);
        line(dc, white, r.left, B - 1, r.left, r.top, R - 1, r.top);
        line(dc, shadow, r.left + 1, B - 1, R - 1, B - 1, R - 1, r.top + 1);
    }
    const char* label = Msg_GetText(kMsgBarLabels, labelNumber(item->controlId));
    if (!label || !*label)
        return;
    GdiTextMetrics metrics {};
    Gdi_GetTextMetrics(dc, &metrics);
    // Without this the text would be drawn on a box of the background colour over the tint.
    Gdi_SetBkMode(dc, kGdiTransparent);
    Gdi_SetTextAlign(dc, kGdiTaCenter | kGdiTaTop);
    // The text is aligned by its top, so half its height is taken off the middle, and one pixel
    // more. In a button from 0 to 18 with text 13 high that is 9 - 6 - 1 = 2.
    Gdi_TextOut(dc, (r.left + r.right) / 2, (r.top + r.bottom) / 2 - metrics.height / 2 - 1, label, std::strlen(label));
}

void Sb_OpenStatusCancel(Workspace* w, const char* caption)
{
    if (!w)
        return;
    app_shell::StatusCancel& run = app_shell::Of(w).statusCancel;
    // The record is used again for each run; a flag left from the last Cancel would end this run
    // at its first poll.
    run.cancelled = false;
    run.dialog = Ui_CreateModeless(&kStatusCancelTemplate, mainOf(w), statusCancelProc);
    if (run.dialog) {
        Ui_SetUserData(run.dialog, reinterpret_cast<intptr_t>(&run));
        Ui_SetWindowText(run.dialog, caption ? caption : "");
        // The main window takes no input while the operation runs. Sb_CloseStatusCancel must
        // follow on every way out, or it stays disabled.
        if (mainOf(w))
            Ui_SetWindowEnabled(mainOf(w), false);
    }
    Ui_PumpWaiting(w);
}

int Sb_PollStatusCancel(Workspace* w)
{
    app_shell::StatusCancel* run = app_shell::Find(w) ? &app_shell::Find(w)->statusCancel : nullptr;
    if (!run || !run->dialog)
        return 0;
    // The Cancel click is delivered by this pump, so an operation that polls seldom also notices
    // it late.
    Ui_PumpWaiting(w);
    if (Ui_IsHeadless() && run->dialog)
        UiResponder_ServeModeless();
    bool cancelled = run->cancelled;
    // Closing empties run->dialog, so the next poll returns 0 and the Cancel is reported once.
    if (cancelled)
        Sb_CloseStatusCancel(w);
    return cancelled ? 1 : 0;
}

void Sb_CloseStatusCancel(Workspace* w)
{
    // Enabled before the dialog goes, since a disabled window cannot take over the activation from
    // it.
    if (mainOf(w))
        Ui_SetWindowEnabled(mainOf(w), true);
    app_shell::StatusCancel* run = app_shell::Find(w) ? &app_shell::Find(w)->statusCancel : nullptr;
    if (run && run->dialog) {
        // The close is only posted, so the dialog may still get messages; without its record it
        // can no longer set the flag. The pump at the end gives the posted close its chance to
        // run.
        Ui_SetUserData(run->dialog, 0);
        Ui_PostCloseModeless(w, run->dialog);
        run->dialog = nullptr;
    }
    Ui_PumpWaiting(w);
}

int Grid_SetVisible(Workspace* w, int on)
{
    int32_t& visible = w->settings->gridVisible[w->editorMode];
    int value = on ? 1 : 0;
    // The grid is drawn only on a real change, but the button is invalidated either way.
    if (visible != value) {
        visible = value;
        drawGrid(w, value ? 10 : 6);
    }
    Sb_InvalidateItem(w, kSbGridVisible);
    return 1;
}

int Grid_SetSnap(Workspace* w, int on)
{
    w->settings->gridSnap[w->editorMode] = on ? 1 : 0;
    Sb_InvalidateItem(w, kSbGridSnap);
    return 1;
}

int Grid_SetSpacing(Workspace* w, int preset, int32_t x, int32_t y)
{
    // Tested before anything is changed, so a refused call leaves both the screen and the settings
    // as they were.
    if (x == 0 || y == 0 || preset < 0 || preset >= kWsGridPresetCount)
        return 0;
    WsSettings* s = w->settings;
    int editor = w->editorMode;
    bool visible = s->gridVisible[editor] != 0;
    // The old grid goes while the old spacing is still stored, and the new one is drawn once the
    // new spacing is in place.
    if (visible)
        drawGrid(w, 6);
    s->gridPreset[editor] = preset;
    // A preset holds a metric and an English spacing; only the one for the current unit is
    // written.
    WsGridPreset& p = s->gridPresets[editor][preset];
    (metric(w) ? p.xMetric : p.xEnglish) = x;
    (metric(w) ? p.yMetric : p.yEnglish) = y;
    Tb_RefreshGridList(w);
    if (visible)
        drawGrid(w, 10);
    return 1;
}

int Grid_SetOrigin(Workspace* w, int32_t x, int32_t y)
{
    CursorState* cursor = Cur_State(w);
    if (!cursor)
        return 0;
    int editor = w->editorMode;
    bool visible = w->settings->gridVisible[editor] != 0;
    app_view::HideCursor(w);
    // The marker is exclusive-or: drawn again at the old origin it goes.
    if (cursor->gridOriginShown)
        Cur_DrawOriginCrosshair(w);
    if (visible)
        drawGrid(w, 6);
    cursor->gridOrigin[editor] = GeomPoint {x, y};
    if (visible)
        drawGrid(w, 10);
    // The shown flag has not changed, so this second drawing puts the marker at the new origin.
    if (cursor->gridOriginShown)
        Cur_DrawOriginCrosshair(w);
    app_view::ShowCursor(w);
    return 1;
}

int Grid_Reapply(Workspace* w)
{
    WsSettings* s = w->settings;
    int editor = w->editorMode;
    int32_t visible = s->gridVisible[editor];
    // With the switch at 0 Grid_SetSpacing draws nothing, neither off nor on. The saved value is
    // put back afterwards, even when the spacing was refused.
    s->gridVisible[editor] = 0;
    int preset = s->gridPreset[editor];
    // A stored preset number out of range falls back to the first preset, and Grid_SetSpacing then
    // stores that.
    preset = preset >= 0 && preset < kWsGridPresetCount ? preset : 0;
    const WsGridPreset& p = s->gridPresets[editor][preset];
    int result = Grid_SetSpacing(w, preset, metric(w) ? p.xMetric : p.xEnglish, metric(w) ? p.yMetric : p.yEnglish);
    s->gridVisible[editor] = visible;
    return result;
}

const UiDlgTemplate* Sb_StatusCancelTemplate() { return &kStatusCancelTemplate; }
