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
    // The head is moved on before each entry is freed, so the chain ends as null and can be filled
    // again.
    while (EditCopyLayer* e = s->copyLayers) {
        s->copyLayers = e->next;
        Mem_Free(e, sizeof(EditCopyLayer));
    }
}

void construct(Workspace* w)
{
    // An existing record is kept; a second one would lose the lists and filters the first one
    // owns.
    if (!w || Edit_SelStateIfMade(w))
        return;
    auto* s = static_cast<EditSelWsState*>(Mem_Alloc(sizeof(EditSelWsState)));
    *s = EditSelWsState{};
    for (SelList*& list : s->previous)
        list = SelList_NewList();
    // Everything else starts at zero or null, but an edit makes one copy by default.
    s->copies = 1;
    Core_SetRecord(w, kWsSlotEditSelect, s, nullptr);
}

// The previous selections and the target layer name the design's objects.
void clearDesign(Workspace* w)
{
    EditSelWsState* s = Edit_SelStateIfMade(w);
    if (!s)
        return;
    // The lists are emptied, not freed, because the record lives on. The copy count and range
    // texts are not tied to the design and stay.
    for (SelList* list : s->previous)
        SelList_Clear(list);
    s->lastDropped = nullptr;
    s->drawnOutline = nullptr;
    s->targetLayer = nullptr;
    freeCopyLayers(s);
}

void destroy(Workspace* w)
{
    EditSelWsState* s = Edit_SelStateIfMade(w);
    if (!s)
        return;
    // These four get only the workspace, so they run while the slot still holds the record. It is
    // taken out of the slot before its memory is freed, so that no lookup can return it
    // afterwards.
    Trim_FreeContext(w);
    Add_FreeRun(w);
    AddTools_FreeRun(w);
    Arcs_FreeRun(w);
    Core_TakeRecord(w, kWsSlotEditSelect);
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
    return Ws_SlotRecord<EditSelWsState>(w, kWsSlotEditSelect, kWsServiceEditSelect, kService);
}

void Edit_RegisterSelStateService() { Ws_RegisterService(kWsServiceEditSelect, kService); }
