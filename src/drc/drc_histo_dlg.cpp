// The DRC histogram dialog DRCHISTO_DLG and the command that shows it and runs the histogram.
#include <cstdio>

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/ws_blocks.h"
#include "dialogs/dlg_support.h"
#include "dialogs/dlg_template.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "display/disp_palette.h"
#include "drc/drc_check.h"
#include "drc/drc_histo.h"
#include "drc/err_panel_services.h"
#include "drc/internal/drc_dlg_focus.h"
#include "edit/edit_services.h"
#include "model/drc_data.h"
#include "model/units.h"
#include "picking/cur_cursor.h"
#include "platform/gdi/gdi_blit.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/ui/ui_dialog.h"
#include "platform/ui/ui_messages.h"
#include "platform/ui/ui_window.h"

namespace {

// Lets the user edit the four bands and start the run. histoCommand opens the dialog on its start
// event; proc then works on a HistoDlg that lives on the stack of DrcHisto_Dialog and is reached
// through the window's user data. init fills the controls and the working colours from the
// settings, and store sends them back as operations through the command registry, not by writing
// the settings itself. The run starts after the dialog has closed with result 1.
constexpr int kBands = 4;
enum : int {
    // A band's controls are the base id plus the band number, so band 2 has 1002, 1007, 1012 and
    // 1017. The four band bases lie 5 apart, which leaves room for five bands before the ranges
    // collide.
    kEnable = 1000, kMinimum = 1005, kMaximum = 1010, kSwatch = 1015, kRun = 1025, kUnitLabel = 1104,
    kOk = 1998, kCancel = 1999,
};
constexpr int kColourModule = 361;
constexpr int kRunModule = 358;

// The loops below reach the band controls by id up to kBands, so a change to the number of bands
// needs matching rows here.
const UiDlgItem kItems[] = {
    {0, UiCtlKind::Text, "Enable Layer", 10, 8, 80, 16},
    {0, UiCtlKind::Text, "Min", 100, 8, 70, 16},
    {0, UiCtlKind::Text, "Max", 180, 8, 70, 16},
    {0, UiCtlKind::Text, "Color", 262, 8, 40, 16},
    {kEnable + 0, UiCtlKind::Check, "Histo_1", 10, 30, 80, 18, kUiDlgTabStop | kUiDlgGroup},
    {kMinimum + 0, UiCtlKind::Edit, "", 100, 30, 70, 20, kUiDlgTabStop | kUiDlgBorder, 20},
    {kMaximum + 0, UiCtlKind::Edit, "", 180, 30, 70, 20, kUiDlgTabStop | kUiDlgBorder, 20},
    {kSwatch + 0, UiCtlKind::Picture, "", 262, 30, 40, 20, kUiDlgBorder},
    {kEnable + 1, UiCtlKind::Check, "Histo_2", 10, 58, 80, 18, kUiDlgTabStop | kUiDlgGroup},
    {kMinimum + 1, UiCtlKind::Edit, "", 100, 58, 70, 20, kUiDlgTabStop | kUiDlgBorder, 20},
    {kMaximum + 1, UiCtlKind::Edit, "", 180, 58, 70, 20, kUiDlgTabStop | kUiDlgBorder, 20},
    {kSwatch + 1, UiCtlKind::Picture, "", 262, 58, 40, 20, kUiDlgBorder},
    {kEnable + 2, UiCtlKind::Check, "Histo_3", 10, 86, 80, 18, kUiDlgTabStop | kUiDlgGroup},
    {kMinimum + 2, UiCtlKind::Edit, "", 100, 86, 70, 20, kUiDlgTabStop | kUiDlgBorder, 20},
    {kMaximum + 2, UiCtlKind::Edit, "", 180, 86, 70, 20, kUiDlgTabStop | kUiDlgBorder, 20},
    {kSwatch + 2, UiCtlKind::Picture, "", 262, 86, 40, 20, kUiDlgBorder},
    {kEnable + 3, UiCtlKind::Check, "Histo_4", 10, 114, 80, 18, kUiDlgTabStop | kUiDlgGroup},
    {kMinimum + 3, UiCtlKind::Edit, "", 100, 114, 70, 20, kUiDlgTabStop | kUiDlgBorder, 20},
    {kMaximum + 3, UiCtlKind::Edit, "", 180, 114, 70, 20, kUiDlgTabStop | kUiDlgBorder, 20},
    {kSwatch + 3, UiCtlKind::Picture, "", 262, 114, 40, 20, kUiDlgBorder},
    {kUnitLabel, UiCtlKind::Text, "mils", 100, 142, 150, 16},
    {kOk, UiCtlKind::Button, "OK", 20, 168, 80, 24, kUiDlgTabStop | kUiDlgGroup},
    {kCancel, UiCtlKind::Button, "Cancel", 116, 168, 80, 24, kUiDlgTabStop},
    {kRun, UiCtlKind::Button, "Run", 212, 168, 80, 24, kUiDlgTabStop},
};
const UiDlgTemplate kTemplate{"DRCHISTO_DLG", "DRC Histogram", 312, 202, kOk, kItems,
                              static_cast<int>(sizeof kItems / sizeof kItems[0])};

// The swatches are painted places; a released left button inside one, or a command of its id,
// picks its band's colour.
// The dialog's colour table: one palette index per band, stored only by "OK" and "Run".
struct HistoDlg {
    Workspace* w;
    // Working copy: init loads it, chooseColour changes it and store sends it. Closing with
    // "Cancel" drops it with the struct.
    int32_t colours[kBands];
};

void paintSwatches(UiWindow* d, const HistoDlg& s)
{
    UiPaint paint{};
    GdiDC* dc = Gdi_BeginPaint(d, &paint);
    if (!dc)
        return;
    for (int i = 0; i < kBands; ++i) {
        UiRect r{};
        // A swatch whose rectangle cannot be had is skipped and the others are still painted.
        if (!Ui_GetCtlRect(d, kSwatch + i, &r))
            continue;
        GdiRect area{r.left, r.top, r.right, r.bottom};
        // Each band gets its own brush, deleted right after the fill, so none is left over from
        // one paint to the next.
        GdiBrush* brush = Gdi_CreateSolidBrush(Disp_PaletteColor(s.w, s.colours[i]));
        Gdi_FillRect(dc, &area, brush);
        Gdi_DeleteBrush(brush);
    }
    Gdi_EndPaint(d, &paint, dc);
}

// The band whose swatch holds the point, edges included; -1 none.
int swatchAt(UiWindow* d, int32_t x, int32_t y)
{
    for (int i = 0; i < kBands; ++i) {
        UiRect r{};
        // In template units the swatches span 30 to 50, 58 to 78 and so on, so counting both edges
        // does not put one point in two swatches.
        if (Ui_GetCtlRect(d, kSwatch + i, &r) && x >= r.left && x <= r.right && y >= r.top && y <= r.bottom)
            return i;
    }
    return -1;
}

void init(UiWindow* d, HistoDlg& s)
{
    Ui_CenterWindow(d);
    Ui_SetDlgItemText(d, kUnitLabel, Units_NameCurrent(s.w));
    const DrcSettings* settings = DrcData_Settings(s.w);
    for (int i = 0; i < kBands; ++i) {
        const DrcHistoRow& r = settings->histo[i];
        Ui_CheckDlgButton(d, kEnable + i, r.enabled ? 1 : 0);
        // The limits are shown in the current unit, the one store parses them in.
        Ui_SetDlgItemText(d, kMinimum + i, Units_FormatCurrent(s.w, r.minimum).text);
        Ui_SetDlgItemText(d, kMaximum + i, Units_FormatCurrent(s.w, r.maximum).text);
        s.colours[i] = r.colour;
    }
    // Asks for a repaint so that the swatches show the colours just loaded.
    Ui_InvalidateRect(d, nullptr, true);
    Ui_SetFocus(Ui_GetDlgItem(d, kEnable));
}

// Each band through the operation, in order; an empty box sends the value taken before.
void store(UiWindow* d, const HistoDlg& s)
{
    // Lives outside the loop so that it carries over from box to box and from band to band. If
    // band 0's maximum reads as 10 and band 1's minimum is empty, band 1 gets 10 as its minimum;
    // an empty very first box gives 0.
    int32_t value = 0;
    for (int i = 0; i < kBands; ++i) {
        char text[64] = "";
        Ui_GetDlgItemText(d, kMinimum + i, text, sizeof text);
        if (text[0])
            value = Units_ParseValueCurrent(s.w, text);
        // Kept aside because the maximum overwrites value next. With an empty maximum box both
        // limits come out equal.
        const int32_t minimum = value;
        Ui_GetDlgItemText(d, kMaximum + i, text, sizeof text);
        if (text[0])
            value = Units_ParseValueCurrent(s.w, text);
        // The argument order is the one setDataOp unpacks: band, enabled, minimum, maximum,
        // colour. Limits are passed on without a check that the minimum is the smaller.
        Cmd_RunOp(s.w, kOpDrcHistoSetData, i, Ui_IsDlgButtonChecked(d, kEnable + i) ? 1 : 0, minimum, value,
                  s.colours[i], nullptr);
    }
}

void chooseColour(UiWindow* d, HistoDlg& s, int band)
{
    const int picked = ErrPanel_Services().chooseColor(s.w, d, Msg_GetText(kColourModule, 1));
    // -1 means that no colour was picked; the band keeps its colour, and the focus still moves on.
    if (picked != -1) {
        s.colours[band] = picked;
        Ui_InvalidateRect(d, nullptr, true);
    }
    DrcDlg_FocusNext(d);
}

UiResult proc(UiWindow* d, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    if (message == kWmInitDialog) {
        // Has to come first: the other messages find their state through this pointer.
        Ui_SetUserData(d, lParam);
        if (auto* s = reinterpret_cast<HistoDlg*>(lParam))
            init(d, *s);
        return 1;
    }
    auto* s = reinterpret_cast<HistoDlg*>(Ui_GetUserData(d));
    // Messages that arrive before the pointer is set are left unhandled.
    if (!s)
        return 0;
    if (message == kWmPaint) {
        paintSwatches(d, *s);
        return 1;
    }
    if (message == kWmLButtonUp) {
        const int band = swatchAt(d, Ui_ParamX(lParam), Ui_ParamY(lParam));
        if (band < 0)
            return 0;
        chooseColour(d, *s, band);
        return 1;
    }
    if (message != kWmCommand)
        return 0;
    const int id = static_cast<int>(Ui_ParamLow(wParam));
    if (id >= kSwatch && id < kSwatch + kBands) {
        chooseColour(d, *s, id - kSwatch); // a macro or the responder presses the swatch
    } else if (id == kIdOk) {
        // kIdOk is not the "OK" button, whose id is kOk. It moves the focus to the next control
        // and neither stores nor closes.
        DrcDlg_FocusNext(d);
    } else if (id == kOk || id == kRun) {
        // The boxes are read while the dialog is still open. "OK" stores the bands just as "Run"
        // does; the two differ in the result alone.
        store(d, *s);
        Ui_EndDialog(d, id == kRun ? 1 : 0);
    } else if (id == kCancel || id == kIdCancel) {
        Ui_EndDialog(d, 0);
    } else {
        return 0;
    }
    return 1;
}

void histoCommand(Workspace* w, int32_t, int32_t, int32_t event, const CmdRoute&)
{
    Cur_Hide(w);
    Edit_Services().showPrompt(w, Msg_GetText(kRunModule, 9));
    if (event == kCmdEventStart) {
        w->command->done = 0;
        if (DrcSettings* s = DrcData_Settings(w)) {
            // Clears both flags, so the new command does not start with values left by an earlier
            // one.
            s->cancelled = 0;
            s->asked = 0;
        }
        // Without interaction the start event opens no dialog; a replayed macro brings its own
        // band and run operations.
        if (w->interactive) {
            // "OK" and "Cancel" both give 0, so the command is sent its end event and no run takes
            // place.
            if (DrcHisto_Dialog(w) == 1)
                Cmd_RunOp(w, kOpDrcHistoRun, 0, 0, 0, 0, 0, nullptr);
            else
                Cmd_SendEvent(w, 0, 0, kCmdEventEnd);
        }
    } else if (event == kCmdEventEnd) {
        w->command->done = 1;
        Cur_MoveToViewCentre(w);
    }
    Cur_Show(w);
}

uint8_t setDataOp(Workspace* w, const CmdOpCall& c)
{
    DrcHisto_SetDataOp(w, c.a[0], c.a[1], c.a[2], c.a[3], c.a[4]);
    return 1;
}

uint8_t runOp(Workspace* w, const CmdOpCall&)
{
    DrcHisto_RunOp(w);
    return 1;
}

} // namespace

int DrcHisto_Dialog(Workspace* w)
{
    HistoDlg s{w, {}};
    UiWindow* owner = w && w->window ? w->window->mainWindow : nullptr;
    // Any result but 1, including one that reports a failure to open, becomes 0 and so starts no
    // run.
    return Ui_DialogBoxParam(&kTemplate, owner, proc, reinterpret_cast<UiLParam>(&s)) == 1 ? 1 : 0;
}

void DrcHisto_Register()
{
    // The ids must stay as they are for recorded macros to find the same operations again.
    Cmd_RegisterInteractive(kCmdDrcHisto, histoCommand);
    Cmd_RegisterOp(kOpDrcHistoSetData, setDataOp);
    Cmd_RegisterOp(kOpDrcHistoRun, runOp);
}
