// The rows of list boxes and combo boxes' lists: which rows a control shows, scrolling them, and
// the keys and wheel that move through them; and the input of scroll-bar controls.
#include "dialogs/internal/dlg_control.h"
#include "platform/ui/ui_messages.h"
#include "platform/ui/ui_queue.h"
#include "platform/ui/ui_window.h"

namespace dlg_ctl {

namespace {

int rowCount(const State& s) { return static_cast<int>(s.rows.size()); }

bool isCombo(UiCtlKind kind)
{
    return kind == UiCtlKind::Combo || kind == UiCtlKind::ComboList || kind == UiCtlKind::ComboSimple;
}

} // namespace

int32_t rowsTop(const State& s) { return isCombo(s.kind) ? kFieldHeight : 1; }

int shownRows(const State& s, int32_t controlHeight)
{
    int32_t room = controlHeight - rowsTop(s) - 1;
    return room >= kRowHeight ? room / kRowHeight : 1;
}

bool rowsOverflow(const State& s, int32_t controlHeight) { return rowCount(s) > shownRows(s, controlHeight); }

int32_t controlHeight(UiWindow* control)
{
    UiRect r {};
    Ui_GetClientRect(control, &r);
    return r.bottom;
}

void scrollTo(UiWindow* control, State& s, int top, bool showCurrent)
{
    int shown = shownRows(s, controlHeight(control));
    if (showCurrent && s.current >= 0) {
        top = s.current < top ? s.current : top;
        top = s.current >= top + shown ? s.current - shown + 1 : top;
    }
    int most = rowCount(s) - shown;
    top = top > most ? most : top;
    top = top < 0 ? 0 : top;
    if (top != s.top) {
        s.top = top;
        Ui_InvalidateRect(control, nullptr, true);
    }
}

int rowKeyTarget(UiWindow* control, const State& s, uint32_t key)
{
    int page = shownRows(s, controlHeight(control)) - 1;
    page = page > 0 ? page : 1;
    int last = rowCount(s) - 1;
    int at = s.current;
    switch (key) {
    case kVkUp: at = at < 0 ? 0 : at - 1; break;
    case kVkDown: at = at + 1; break;
    case kVkPageUp: at = at - page; break;
    case kVkPageDown: at = (at < 0 ? 0 : at) + page; break;
    case kVkHome: at = 0; break;
    case kVkEnd: at = last; break;
    default: return kNoRowKey;
    }
    at = at > last ? last : at;
    return at < 0 ? (last >= 0 ? 0 : -1) : at;
}

bool isDropDown(UiCtlKind kind) { return kind == UiCtlKind::Combo || kind == UiCtlKind::ComboList; }

namespace {

// A bar (a dialog inside another window) too low for a list grows to the list's bottom, as far as
// its window has room; closing puts it back.
void growBar(UiWindow* dialog, State& s, int32_t bottom)
{
    UiWindow* window = Ui_GetParent(dialog);
    if (!window || !Ui_IsChild(window, dialog) || s.grownFrom > 0)
        return;
    UiRect bar {}, room {};
    Ui_GetClientRect(dialog, &bar);
    Ui_GetClientRect(window, &room);
    UiRect outer {};
    Ui_GetWindowRect(dialog, &outer);
    UiPoint at {outer.left, outer.top};
    Ui_ScreenToClient(window, &at);
    const int32_t height = bottom < room.bottom - at.y ? bottom : room.bottom - at.y;
    if (height <= bar.bottom)
        return;
    s.grownFrom = outer.bottom - outer.top;
    Ui_MoveWindow(dialog, at.x, at.y, outer.right - outer.left, s.grownFrom + height - bar.bottom, true);
}

void shrinkBar(UiWindow* dialog, State& s)
{
    UiWindow* window = Ui_GetParent(dialog);
    if (!window || s.grownFrom <= 0)
        return;
    UiRect outer {};
    Ui_GetWindowRect(dialog, &outer);
    UiPoint at {outer.left, outer.top};
    Ui_ScreenToClient(window, &at);
    Ui_MoveWindow(dialog, at.x, at.y, outer.right - outer.left, s.grownFrom, true);
    s.grownFrom = 0;
}

} // namespace

void dropList(UiWindow* control, State& s, bool open)
{
    if (s.dropped == open || !isDropDown(s.kind))
        return;
    UiWindow* dialog = Ui_GetParent(control);
    UiRect outer {};
    UiRect room {};
    Ui_GetWindowRect(control, &outer);
    UiPoint at {outer.left, outer.top};
    Ui_ScreenToClient(dialog, &at);
    int32_t height = kFieldHeight;
    if (open) {
        int32_t wanted = s.droppedHeight > kFieldHeight + kRowHeight ? s.droppedHeight : kFieldHeight + 4 * kRowHeight;
        Ui_GetClientRect(dialog, &room);
        if (wanted > room.bottom - at.y)
            growBar(dialog, s, at.y + wanted);
        Ui_GetClientRect(dialog, &room);
        height = wanted < room.bottom - at.y ? wanted : room.bottom - at.y;
        Ui_BringToTop(control);
    }
    s.dropped = open;
    Ui_MoveWindow(control, at.x, at.y, outer.right - outer.left, height, true);
    if (open)
        scrollTo(control, s, s.top, true);
    Ui_InvalidateRect(control, nullptr, true);
    if (open)
        return;
    shrinkBar(dialog, s);
    Ui_SendMessage(dialog, kWmCommand,
                   static_cast<UiWParam>(Ui_MakeParam(static_cast<uint32_t>(Ui_GetWindowId(control)), kCbnCloseUp)),
                   reinterpret_cast<UiLParam>(control));
}

void wheelRows(UiWindow* control, State& s, UiWParam wParam)
{
    int delta = static_cast<int16_t>(Ui_ParamHigh(wParam));
    scrollTo(control, s, s.top - delta * 3 / 120, false);
}

int32_t scrollThumb(const State& s, int32_t along)
{
    const int32_t span = s.scrollMax - s.scrollMin;
    return span > 0 ? (s.scrollPos - s.scrollMin) * (along - kScrollThumb) / span : 0;
}

bool scrollBarInput(UiWindow* control, const State& s, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    const bool vertical = (s.flags & kUiDlgVertical) != 0;
    auto send = [control, vertical](int code) {
        Ui_SendMessage(Ui_GetParent(control), vertical ? kWmVScroll : kWmHScroll,
                       static_cast<UiWParam>(Ui_MakeParam(static_cast<uint32_t>(code), 0)),
                       reinterpret_cast<UiLParam>(control));
    };
    if (message == kWmLButtonDown) {
        UiRect c {};
        Ui_GetClientRect(control, &c);
        const int32_t at = vertical ? Ui_ParamY(lParam) : Ui_ParamX(lParam);
        const int32_t thumb = scrollThumb(s, vertical ? c.bottom : c.right);
        if (at < thumb)
            send(kSbPageUp);
        else if (at >= thumb + kScrollThumb)
            send(kSbPageDown);
        return true;
    }
    if (message != kWmMouseWheel)
        return false;
    const int lines = static_cast<int16_t>(Ui_ParamHigh(wParam)) * 3 / 120;
    for (int i = 0; i < (lines < 0 ? -lines : lines); ++i)
        send(lines > 0 ? kSbLineUp : kSbLineDown);
    return true;
}

} // namespace dlg_ctl
