// The scroll-bar manager.
#include "dialogs/dlg_scroll.h"

#include <new>

#include "platform/ui/ui_window.h"

namespace {

UiScrollBar* byId(UiScrollList* list, int id)
{
    for (UiScrollBar* b = list ? list->first : nullptr; b; b = b->next) {
        if (b->id == id)
            return b;
    }
    return nullptr;
}

UiScrollBar* byWindow(UiScrollList* list, UiWindow* bar)
{
    for (UiScrollBar* b = list ? list->first : nullptr; b; b = b->next) {
        if (b->bar == bar)
            return b;
    }
    return nullptr;
}

void callBack(UiScrollBar* b, int kind)
{
    if (b->callback)
        b->callback(b->dialog, b->data, kind, b->position, b->page);
}

// The range 0 .. max(total - page, 0), enabled only when there is more than a page.
void refresh(UiScrollBar* b)
{
    int top = b->total - b->page > 0 ? b->total - b->page : 0;
    Ui_SendMessage(b->bar, kSbmSetRange, 0, top);
    Ui_SetWindowEnabled(b->bar, b->total > b->page);
    Ui_InvalidateRect(b->bar, nullptr, true);
}

void moveThumb(UiScrollBar* b) { Ui_SendMessage(b->bar, kSbmSetPos, static_cast<UiWParam>(b->position), 1); }

int newPosition(const UiScrollBar* b, int code, int thumb)
{
    int p = b->position;
    int n = b->page;
    int t = b->total;
    switch (code) {
    case kSbLineUp:
        return p > 0 ? p - 1 : p;
    case kSbLineDown:
        return p + n < t ? p + 1 : p;
    case kSbPageUp:
        return p > 0 ? (p - n > 0 ? p - n : 0) : p;
    case kSbPageDown: {
        if (p + n >= t)
            return p;
        int next = p + n > t - n ? t - n : p + n;
        return next < 0 ? 0 : next;
    }
    case kSbThumbPosition:
    case kSbThumbTrack:
        return thumb;
    default:
        return p;
    }
}

int apply(UiScrollList* list, uint32_t message, UiWindow* bar, int code, int thumb, bool quiet, int* changed)
{
    UiScrollBar* b = byWindow(list, bar);
    if ((message != kWmHScroll && message != kWmVScroll) || !b)
        return 0;
    int next = newPosition(b, code, thumb);
    b->changed = next != b->position ? 1 : 0;
    if (changed)
        *changed = b->changed;
    if (!b->changed)
        return 0;
    b->position = next;
    moveThumb(b);
    if (!quiet)
        callBack(b, kSbCtl);
    return 1;
}

} // namespace

int Ui_ScrollCreate(UiScrollList* list, UiWindow* dialog, int id, int kind, int position, int page, int total,
                    void* data, UiScrollFn callback)
{
    if (!list)
        return 0;
    auto* b = new (std::nothrow)
        UiScrollBar {nullptr, dialog, Ui_GetDlgItem(dialog, id), id, kind, position, page, total, data, callback, 0};
    if (!b)
        return 0;
    if (list->last)
        list->last->next = b;
    else
        list->first = b;
    list->last = b;
    refresh(b);
    moveThumb(b);
    callBack(b, kind);
    return 1;
}

int Ui_ScrollOnMessage(UiScrollList* list, UiWindow* dialog, uint32_t message, UiWParam wParam, UiWindow* bar)
{
    return Ui_ScrollApply(list, dialog, message, bar, static_cast<int>(Ui_ParamLow(wParam)),
                          static_cast<int>(Ui_ParamHigh(wParam)));
}

int Ui_ScrollApply(UiScrollList* list, UiWindow*, uint32_t message, UiWindow* bar, int code, int position)
{
    return apply(list, message, bar, code, position, false, nullptr);
}

int Ui_ScrollApplyQuiet(UiScrollList* list, UiWindow*, uint32_t message, UiWindow* bar, int code, int position,
                        int* changed)
{
    return apply(list, message, bar, code, position, true, changed);
}

int Ui_ScrollGetPos(UiScrollList* list, int id)
{
    UiScrollBar* b = byId(list, id);
    return b ? b->position : -1;
}

int Ui_ScrollSetPos(UiScrollList* list, int id, int position)
{
    UiScrollBar* b = byId(list, id);
    if (!b)
        return position;
    int top = b->total - b->page;
    int p = position > top ? top : position;
    b->position = p < 0 ? 0 : p;
    moveThumb(b);
    callBack(b, b->kind);
    return position;
}

void Ui_ScrollAddRange(UiScrollList* list, int id, int delta)
{
    if (UiScrollBar* b = byId(list, id)) {
        b->total += delta;
        refresh(b);
        callBack(b, b->kind);
    }
}

void Ui_ScrollSubRange(UiScrollList* list, int id, int delta)
{
    if (UiScrollBar* b = byId(list, id)) {
        b->total = b->total - delta > 0 ? b->total - delta : 0;
        refresh(b);
        callBack(b, b->kind);
    }
}

void Ui_ScrollNotify(UiScrollList* list, int id)
{
    if (UiScrollBar* b = byId(list, id))
        callBack(b, b->kind);
}

void Ui_ScrollFreeAll(UiScrollList* list)
{
    if (!list)
        return;
    for (UiScrollBar* b = list->first; b;) {
        UiScrollBar* next = b->next;
        delete b;
        b = next;
    }
    list->first = nullptr;
    list->last = nullptr;
}
