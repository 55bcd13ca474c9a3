// The editing commands' record of a workspace, through its slot.
#include "edit/select/edit_sel_state.h"

#include <utility>
#include <vector>

#include "core/mem_alloc.h"
#include "model/sel_item.h"
#include "model/workspace.h"

namespace {

// Process-wide: the records of the live workspaces (normally one), since the workspace keeps no
// field for the editing module; each is made on first use and leaves with its workspace.
std::vector<std::pair<const Workspace*, EditSelWsState*>> g_records;

EditSelWsState* find(const Workspace* w)
{
    for (auto& [owner, record] : g_records)
        if (owner == w)
            return record;
    return nullptr;
}

void freeCopyLayers(EditSelWsState* s)
{
    while (EditCopyLayer* e = s->copyLayers) {
        s->copyLayers = e->next;
        Mem_Free(e, sizeof(EditCopyLayer));
    }
}

void construct(Workspace* w)
{
    if (!w || find(w))
        return;
    auto* s = static_cast<EditSelWsState*>(Mem_Alloc(sizeof(EditSelWsState)));
    *s = EditSelWsState{};
    for (SelList*& list : s->previous)
        list = Sel_NewList();
    s->copies = 1;
    g_records.emplace_back(w, s);
}

// The previous selections and the target layer name the design's objects.
void clearDesign(Workspace* w)
{
    EditSelWsState* s = find(w);
    if (!s)
        return;
    for (SelList* list : s->previous)
        Sel_Clear(list);
    s->lastDropped = nullptr;
    s->drawnOutline = nullptr;
    s->targetLayer = nullptr;
    freeCopyLayers(s);
}

void destroy(Workspace* w)
{
    EditSelWsState* s = find(w);
    if (!s)
        return;
    std::erase_if(g_records, [w](const auto& entry) { return entry.first == w; });
    for (SelList* list : s->previous)
        Sel_FreeList(list);
    freeCopyLayers(s);
    Mem_Free(s, sizeof(EditSelWsState));
}

constexpr WsService kService{construct, clearDesign, destroy};

} // namespace

EditSelWsState* Edit_SelState(Workspace* w)
{
    if (!w)
        return nullptr;
    if (EditSelWsState* s = find(w))
        return s;
    Ws_EnsureSlot(w, kWsSlotEditSelect, kService);
    return find(w);
}

void Edit_RegisterSelStateService() { Ws_RegisterService(kWsSlotEditSelect, kService); }
