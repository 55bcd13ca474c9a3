// The Print dialog's pen buttons and the Pen Color dialog "gpColorDlg" that chooses a pen.
#include <cstdio>

#include "dialogs/dlg_support.h"
#include "dialogs/dlg_template.h"
#include "platform/gdi/gdi_blit.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_text.h"
#include "platform/ui/ui_messages.h"
#include "platform/ui/ui_window.h"
#include "reports/internal/prt_dialog.h"
#include "reports/internal/prt_state.h"
#include "reports/prt_paper.h"

namespace {

// Control ids 1000 to 1015 stand for pens 0 to 15, and subtracting this base gives the pen back.
// Other controls must keep their ids out of that range.
constexpr int kFirstPen = 1000;

// clang-format off
#define PEN(i) {kFirstPen + (i), UiCtlKind::OwnerButton, "", 10 + ((i) % 8) * 25, 8 + ((i) / 8) * 25, 20, 20, kUiDlgTabStop}
// PEN places eight buttons to a row, 25 units apart: pen 10 has id 1010 at x = 10 + 2 * 25 = 60, y
// = 8 + 25 = 33.
const UiDlgItem kItems[] = {
    PEN(0), PEN(1), PEN(2), PEN(3), PEN(4), PEN(5), PEN(6), PEN(7),
    PEN(8), PEN(9), PEN(10), PEN(11), PEN(12), PEN(13), PEN(14), PEN(15),
    {6, UiCtlKind::Button, "Setup", 10, 62, 70, 24, kUiDlgHidden | kUiDlgDisabled},
    {kIdCancel, UiCtlKind::Button, "Cancel", 130, 62, 70, 24, kUiDlgTabStop},
};
#undef PEN
// clang-format on
const UiDlgTemplate kTemplate{"gpColorDlg", "Pen Color", 215, 94, kIdCancel, kItems, int(sizeof kItems / sizeof kItems[0])};

// Lives on the stack of Prt_ChoosePenColor and reaches penProc through the dialog's parameter, so
// it is valid just while the dialog runs.
struct PenRun {
    Workspace* w;
};

UiResult penProc(UiWindow* dlg, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    if (message == kWmInitDialog) {
        Ui_SetUserData(dlg, lParam);
        Ui_CenterWindow(dlg);
        return 1;
    }
    auto* run = reinterpret_cast<PenRun*>(Ui_GetUserData(dlg));
    // Messages that arrive before kWmInitDialog has stored the pointer are left unhandled.
    if (!run)
        return 0;
    if (message == kWmDrawItem) {
        const auto* item = reinterpret_cast<const UiDrawItem*>(lParam);
        const int pen = item->controlId - kFirstPen;
        if (pen >= 0 && pen < 16)
            Prt_DrawPenButton(item, Prt_GetPenColor(run->w, pen), pen, true);
        return 1;
    }
    if (message != kWmCommand)
        return 0;
    const int id = int(Ui_ParamLow(wParam));
    // The dialog's result is the pen counted from 0, with -1 for Cancel.
    if (id >= kFirstPen && id < kFirstPen + 16)
        Ui_EndDialog(dlg, id - kFirstPen);
    else if (id == kIdCancel)
        Ui_EndDialog(dlg, -1);
    return 1;
}

} // namespace

void Prt_DrawPenButton(const UiDrawItem* item, GdiColor colour, int pen, bool enabled)
{
    GdiDC* dc = item->dc;
    if (!dc)
        return;
    const GdiRect r{item->rect.left, item->rect.top, item->rect.right, item->rect.bottom};
    GdiBrush* frame = Gdi_CreateSolidBrush(enabled ? kGdiBlack : Gdi_Rgb(192, 192, 192));
    GdiBrush* fill = Gdi_CreateSolidBrush(colour);
    Gdi_FillRect(dc, &r, frame);
    // The fill is inset by one pixel, which leaves the first rectangle visible as a frame.
    const GdiRect inner{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
    Gdi_FillRect(dc, &inner, fill);
    Gdi_DeleteBrush(fill);
    Gdi_DeleteBrush(frame);
    // A disabled button keeps its colour but gets a grey frame and no number. The brushes are
    // already deleted, so returning here leaks nothing.
    if (!enabled || pen < 0 || pen > 15)
        return;
    char number[4];
    std::snprintf(number, sizeof number, "%d", pen + 1);
    Gdi_SetBkMode(dc, kGdiTransparent);
    // The number is black except on a pure black pen, where it would vanish.
    Gdi_SetTextColor(dc, colour == kGdiBlack ? kGdiWhite : kGdiBlack);
    Gdi_TextOut(dc, (r.left + r.right) / 2 - 4, (r.top + r.bottom) / 2 - 6, number, number[1] ? 2 : 1);
}

int Prt_ChoosePenColor(Workspace* w, UiWindow* owner)
{
    PenRun run{w};
    const UiResult r = Ui_DialogBoxParam(&kTemplate, owner, penProc, reinterpret_cast<UiLParam>(&run));
    // Any result outside 0 to 15, Cancel's -1 included, becomes -1. The pen is only chosen here;
    // its colour is not changed.
    return r >= 0 && r < 16 ? int(r) : -1;
}
