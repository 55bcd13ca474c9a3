/*
 * Walks the dialog's children from the one after the focused control, in at most two passes, the
 * second starting at the first child. If none is enabled, visible and has a positive id, the focus
 * stays put.
 */
#include "drc/internal/drc_dlg_focus.h"

#include "platform/ui/ui_window.h"

void DrcDlg_FocusNext(UiWindow* dialog)
{
    UiWindow* focus = Ui_GetFocus();
    UiWindow* first = Ui_GetFirstChild(dialog);
    UiWindow* next = focus && Ui_GetParent(focus) == dialog ? Ui_GetNextSibling(focus) : nullptr;
    // Controls that cannot take the focus are passed over.
    for (int guard = 0; guard < 2; ++guard) {
        for (UiWindow* c = next ? next : first; c; c = Ui_GetNextSibling(c))
            if (Ui_IsWindowEnabled(c) && Ui_IsWindowVisible(c) && Ui_GetWindowId(c) > 0) {
                Ui_SetFocus(c);
                return;
            }
        next = nullptr;
    }
}
