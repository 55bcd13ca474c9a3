// The area-selection mode: windows of pads and vias collected into the current selection.
#include "picking/filt_area.h"

#include <cstring>
#include <string>

#include "core/app_workspace.h"
#include "core/mem_alloc.h"
#include "core/msg_catalog.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_services.h"
#include "picking/cur_cursor.h"
#include "picking/filt_filter.h"
#include "picking/inp_services.h"
#include "picking/internal/inp_state.h"
#include "picking/pick.h"
#include "picking/sel_current.h"
#include "picking/sel_list.h"
#include "picking/snap_obj.h"
#include "model/layer.h"
#include "platform/ui/ui_msgbox.h"

namespace {

// The running mode's state in the workspace's input record.
AreaSelState& areaOf(Workspace* w) { return Inp_State(w)->area; }

// Forgets a running mode's filter.
void forgetFilter(Workspace* w)
{
    AreaSelState& s = areaOf(w);
    Filt_Free(w, s.filter);
    s.filter = nullptr;
}

const char* dcodeText(Workspace* w)
{
    return Inp_Services().areaDcodeFilterText(w);
}

void clearDcodeText(Workspace* w)
{
    Inp_Services().areaClearDcodeFilterText(w);
}

void groupSelection(Workspace* w, int on)
{
    Inp_Services().areaSetGroupSelection(w, on);
}

void filterToolBar(Workspace* w)
{
    Inp_Services().areaShowFilterToolBar(w);
}

void drawSelection(Workspace* w, SelList* list, int mode)
{
    Inp_Services().areaDrawSelection(w, list, mode);
}

void rubberOff(Workspace* w) { Cur_SetRubberBand(w, nullptr, nullptr, 0); }

GeomPoint firstCorner(const Workspace* w) { return GeomPoint{w->command->point1.x, w->command->point1.y}; }

void boxFrom(Workspace* w, GeomPoint anchor) { Cur_SetRubberBand(w, &anchor, &anchor, kAreaSelBoxShape); }

// D-codes from the view's text less the caller's, layers from the view less the caller's, and only
// the pad and via kinds.
void setUpFilter(Workspace* w, const IntList* dcodes, const IntList* layers)
{
    PickFilter* f = areaOf(w).filter;
    if (!f)
        return;
    Filt_SetDcodesFromText(w, f, dcodeText(w));
    for (const IntList* d = dcodes; d; d = d->next)
        Filt_SetDcode(w, f, d->number, 0);
    Filt_LayersFromView(w, f);
    for (const IntList* l = layers; l; l = l->next)
        Filt_SetLayer(f, Layer_GetOrCreate(Layer_CurrentList(w), l->number), 0);
    Filt_SetAllKinds(w, f, 0);
    for (int kind : {12, 32, 14, 34, 24})
        Filt_SetKind(w, f, kind, 1);
    Filt_ResetIterator(w, f);
}

void start(Workspace* w, const IntList* dcodes, const IntList* layers)
{
    w->command->done = 0;
    clearDcodeText(w);
    forgetFilter(w);
    AreaSelState& state = areaOf(w);
    state.filter = Filt_New(w);
    setUpFilter(w, dcodes, layers);
    state.savedSnap = Snap_IsObjectSnapOn(w);
    Snap_Enable(w, 1);
    groupSelection(w, 1);
    filterToolBar(w);
    state.selectionMade = 0;
    w->command->step = 1;
}

void reportNothingFound(Workspace* w, const IntList* dcodes, const IntList* layers)
{
    if (!dcodes && !layers)
        return;
    std::string text;
    if (dcodes)
        text += Msg_GetText(kAreaSelMsgModule, 5);
    if (layers)
        text += Msg_GetText(kAreaSelMsgModule, 6);
    UiWindow* owner = w->window ? w->window->mainWindow : nullptr;
    Ui_SystemMessageBox(owner, text.c_str(), Msg_GetText(kAreaSelMsgModule, 7), kMbOk | kMbIconInformation);
}

void secondCorner(Workspace* w, GeomPoint p, const IntList* dcodes, const IntList* layers)
{
    GeomPoint a = firstCorner(w);
    rubberOff(w);
    int crossing = (w->view && (w->view->cursorMode & 0x20)) ? 1 : 0;
    PickFilter* filter = areaOf(w).filter;
    SelList* found = filter ? Pick_CollectInWindow(w, a.x, a.y, p.x, p.y, crossing, filter) : nullptr;
    if (SelList_IsEmpty(found)) {
        reportNothingFound(w, dcodes, layers);
    } else {
        drawSelection(w, found, 4);
        for (SelItem* it = Sel_RemoveFirst(found); it; it = Sel_RemoveFirst(found))
            Sel_AddCurrentUnique(w, it);
    }
    SelList_FreeList(found);
    w->command->step = 1;
    if (!SelList_IsEmpty(Sel_CurrentList(w)))
        areaOf(w).selectionMade = 1;
}

int end(Workspace* w)
{
    SelList* current = Sel_CurrentList(w);
    if (!SelList_IsEmpty(current))
        drawSelection(w, current, 0);
    Sel_EmptyCurrent(w);
    w->command->done = 1;
    clearDcodeText(w);
    forgetFilter(w);
    groupSelection(w, 0);
    Snap_Enable(w, areaOf(w).savedSnap);
    Inp_Services().areaRebuildToolBar(w);
    rubberOff(w);
    return kAreaSelEnded;
}

int back(Workspace* w)
{
    if (w->command->step == 2) {
        w->command->step = 1;
        rubberOff(w);
        return kAreaSelNothing;
    }
    if (!SelList_IsEmpty(Sel_CurrentList(w)))
        return kAreaSelAccepted;
    return end(w);
}

void resume(Workspace* w, const IntList* dcodes, const IntList* layers)
{
    setUpFilter(w, dcodes, layers);
    filterToolBar(w);
    if (w->command->step == 2)
        boxFrom(w, firstCorner(w));
    else
        rubberOff(w);
}

void prompt(Workspace* w, const char* text)
{
    std::string line = text ? text : "";
    line += Msg_GetText(kAreaSelMsgModule, 1);
    if (w->command->step == 2) {
        line += Msg_GetText(kAreaSelMsgModule, 3);
    } else {
        line += Msg_GetText(kAreaSelMsgModule, 2);
        if (areaOf(w).selectionMade)
            line += Msg_GetText(kAreaSelMsgModule, 4);
    }
    Inp_Services().areaShowStatusText(w, line.c_str());
}

} // namespace

IntList* IntList_Push(IntList* list, int32_t number)
{
    auto* n = static_cast<IntList*>(Mem_TryAlloc(sizeof(IntList)));
    if (!n)
        return nullptr;
    *n = IntList{number, list};
    return n;
}

void IntList_Free(IntList* list)
{
    while (list) {
        IntList* next = list->next;
        Mem_Free(list, sizeof(IntList));
        list = next;
    }
}


int Filt_AreaSelect(Workspace* w, int32_t x, int32_t y, int32_t event, const char* promptText, const IntList* dcodes,
                    const IntList* layers)
{
    if (!w || !w->command)
        return kAreaSelNothing;
    int result = kAreaSelNothing;
    Cur_Hide(w);
    switch (event) {
    case kCmdEventStart:
        start(w, dcodes, layers);
        break;
    case kCmdEventPoint:
        if (w->command->step == 2) {
            secondCorner(w, GeomPoint{x, y}, dcodes, layers);
        } else {
            w->command->point1 = WsXY{x, y};
            boxFrom(w, GeomPoint{x, y});
            w->command->step = 2;
        }
        break;
    case kCmdEventBack:
        result = back(w);
        break;
    case kCmdEventEnd:
        result = end(w);
        break;
    case kCmdEventResume:
        resume(w, dcodes, layers);
        break;
    case kCmdEventSuspend:
        rubberOff(w);
        break;
    default:
        break;
    }
    if (!w->command->done && event != kCmdEventSuspend)
        prompt(w, promptText);
    Cur_Show(w);
    return result;
}
