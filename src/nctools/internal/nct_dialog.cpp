/*
 * Talks to list boxes and combo boxes by messages, reads scroll messages and key presses, and
 * turns catalogue and settings values into strings for dialog fields. List and combo calls differ
 * just in their message numbers, so the `combo` flag must match the control. Nothing is kept
 * between calls: the state lives in the controls, and a dialog procedure calls in while it handles
 * a message.
 */
#include "nctools/internal/nct_dialog.h"

#include <algorithm>
#include <cstdio>

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/ws_settings.h"
#include "model/units.h"
#include "dialogs/dlg_support.h"
#include "model/model_services.h"
#include "platform/ui/ui_messages.h"
#include "platform/ui/ui_queue.h"
#include "platform/ui/ui_window.h"

namespace nct {

// The reset also clears the selection, so a selection outside the texts, such as -1, leaves the
// control with none.
void fillList(UiWindow* dialog, int id, bool combo, const std::vector<std::string>& texts, int selection)
{
    Ui_SendDlgItem(dialog, id, combo ? kCbResetContent : kLbResetContent, 0, 0);
    for (const std::string& t : texts)
        Ui_SendDlgItem(dialog, id, combo ? kCbAddString : kLbAddString, 0, reinterpret_cast<UiLParam>(t.c_str()));
    if (selection >= 0 && selection < static_cast<int>(texts.size()))
        Ui_SendDlgItem(dialog, id, combo ? kCbSetCurSel : kLbSetCurSel, static_cast<UiWParam>(selection), 0);
}

int selectedIndex(UiWindow* dialog, int id, bool combo)
{
    return static_cast<int>(Ui_SendDlgItem(dialog, id, combo ? kCbGetCurSel : kLbGetCurSel, 0, 0));
}

std::string selectedText(UiWindow* dialog, int id, bool combo)
{
    const int index = selectedIndex(dialog, id, combo);
    if (index < 0)
        return {};
    const auto length = Ui_SendDlgItem(dialog, id, combo ? kCbGetLbTextLen : kLbGetTextLen,
                                       static_cast<UiWParam>(index), 0);
    if (length < 0)
        return {};
    // The length leaves out the terminator, which the control writes as well: 5 characters need 6
    // bytes. The resize below drops it again.
    std::string out(static_cast<size_t>(length) + 1, '\0');
    Ui_SendDlgItem(dialog, id, combo ? kCbGetLbText : kLbGetText, static_cast<UiWParam>(index),
                   reinterpret_cast<UiLParam>(out.data()));
    out.resize(std::char_traits<char>::length(out.c_str()));
    return out;
}

std::string trimmed(Workspace* w, int32_t value, int unit)
{
    const int precision = w && w->settings ? w->settings->precision : 4;
    return Units_FormatValueTrimmed(value, unit, precision).text;
}

std::string text(int module, int number)
{
    const char* t = Msg_GetText(module, number);
    return t ? t : "";
}

std::string extension(Workspace* w, int fileType, const char* fallback)
{
    const char* e = Model_Services().fileTypeExtension(w, fileType);
    std::string ext = e ? e : "";
    if (!ext.empty() && ext[0] == '.')
        ext.erase(0, 1);
    return ext.empty() ? fallback : ext;
}

bool enterKey(UiWindow* dialog, const UiDlgTemplate& t, int id)
{
    if (id != t.defaultId || !Ui_IsKeyDown(kVkReturn))
        return false;
    UiWindow* focus = Ui_GetFocus();
    const int at = focus && Ui_IsChild(dialog, focus) ? Ui_GetWindowId(focus) : 0;
    if (at == id)
        return false;
    int index = -1;
    for (int i = 0; i < t.itemCount; ++i)
        if (at != 0 && t.items[i].id == at)
            index = i;
    if (index >= 0 && t.items[index].kind == UiCtlKind::Button) {
        // This command comes back into the dialog procedure with an id other than the default one,
        // so the first test of this function lets it through.
        Ui_SendMessage(dialog, kWmCommand, static_cast<UiWParam>(Ui_MakeParam(static_cast<uint32_t>(at), kBnClicked)),
                       reinterpret_cast<UiLParam>(focus));
        return true;
    }
    for (int n = 1; n <= t.itemCount; ++n) {
        // With no focused item `index` is -1 and n = 1 gives item 0. From the last of 40 items,
        // (39 + 1 + 40) % 40 is 0 too, so the walk wraps round.
        const UiDlgItem& item = t.items[(index + n + t.itemCount) % t.itemCount];
        UiWindow* control = item.id && (item.flags & kUiDlgTabStop) ? Ui_GetDlgItem(dialog, item.id) : nullptr;
        if (control && Ui_IsWindowVisible(control) && Ui_IsWindowEnabled(control)) {
            Ui_SetFocus(control);
            break;
        }
    }
    return true;
}

int scrolled(UiWParam wParam, int first, int page, int low, int high)
{
    switch (static_cast<int>(Ui_ParamLow(wParam))) {
    case kSbLineUp: --first; break;
    case kSbLineDown: ++first; break;
    case kSbPageUp: first -= page; break;
    case kSbPageDown: first += page; break;
    case kSbThumbPosition:
    case kSbThumbTrack: first = static_cast<int>(Ui_ParamHigh(wParam)); break;
    default: break;
    }
    // std::clamp needs an upper bound that is not below the lower one. When `high` falls under
    // `low`, the result is `low`.
    return std::clamp(first, low, std::max(low, high));
}

} // namespace nct
