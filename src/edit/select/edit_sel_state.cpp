// The editing commands' record of a workspace, through its slot.
#include "edit/select/edit_sel_state.h"

#include "core/mem_alloc.h"
#include "picking/filt_filter.h"
#include "edit/add/add_frame.h"
#include "edit/add/add_tools.h"
#include "edit/arcs/arcs.h"
#include "edit/trim/trim.h"
#include "model/sel_item.h"
#include "model/workspace.h"

namespace {

void freeCopyLayers(EditSelWsState* s)
{
    while (EditCopyLayer* e = s->copyLayers) {
        s->copyLayers = e->next;
        Mem_Free(e, sizeof(EditCopyLayer));
    }
}

void construct(Workspace* w)
{
    if (!w || w->editSelect)
        return;
    auto* s = static_cast<EditSelWsState*>(Mem_Alloc(sizeof(EditSelWsState)));
    *s = EditSelWsState{};
    for (SelList*& list : s->previous)
        list = SelList_NewList();
    s->copies = 1;
    w->editSelect = s;
}

// The previous selections and the target layer name the design's objects.
void clearDesign(Workspace* w)
{
    EditSelWsState* s = w->editSelect;
    if (!s)
        return;
    for (SelList* list : s->previous)
        SelList_Clear(list);
    s->lastDropped = nullptr;
    s->drawnOutline = nullptr;
    s->targetLayer = nullptr;
    freeCopyLayers(s);
}

void destroy(Workspace* w)
{
    EditSelWsState* s = w->editSelect;
    if (!s)
        return;
    Trim_FreeContext(w);
    Add_FreeRun(w);
    AddTools_FreeRun(w);
    Arcs_FreeRun(w);
    w->editSelect = nullptr;
    Filt_Free(w, s->run.editFilter);
    Filt_Free(w, s->run.snapFilter);
    Filt_Free(w, s->change.filter);
    Filt_Free(w, s->attributes.filter);
    for (SelList* list : s->previous)
        SelList_FreeList(list);
    freeCopyLayers(s);
    Mem_Free(s, sizeof(EditSelWsState));
}

constexpr WsService kService{construct, clearDesign, destroy};

} // namespace

EditSelWsState* Edit_SelState(Workspace* w)
{
    return Ws_SlotRecord(w, &Workspace::editSelect, kWsSlotEditSelect, kService);
}

void Edit_RegisterSelStateService() { Ws_RegisterService(kWsSlotEditSelect, kService); }
