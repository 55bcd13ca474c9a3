// The display's record of a workspace: made with the workspace or on first use, freed with it;
// and the start-up registration of the display modules' workspace slots.
#include "display/internal/disp_state.h"

#include "core/app_workspace.h"
#include "core/mem_alloc.h"
#include "picking/inp_service.h"
#include "raster/ras_bmp.h"
#include "model/workspace.h"

namespace {

// The record when made, else null.
DispWsState* recordOf(const Workspace* w) { return WsRecordIfMade<DispWsState>(w, kWsSlotDisplay); }

void construct(Workspace* w)
{
    if (!w || recordOf(w))
        return;
    auto* s = static_cast<DispWsState*>(Mem_Alloc(sizeof(DispWsState)));
    *s = DispWsState {};
    s->flashGeneration = 1;
    Pal_InitRecord(s);
    Core_SetRecord(w, kWsSlotDisplay, s, nullptr); // freed by the service
}

// A new design starts with an empty zoom history: the history slots of the view block are
// cleared with it, so positions kept from the old design would lead back to empty slots.
void clearDesign(Workspace* w)
{
    if (!recordOf(w))
        return;
    DispViewState& v = recordOf(w)->view;
    for (int e = 0; e < kWsEditors; ++e)
        v.historyPos[e] = v.historyFloor[e] = 0;
}

void destroy(Workspace* w)
{
    if (!recordOf(w))
        return;
    Pal_FreeRecord(recordOf(w));
    Mem_Free(recordOf(w), sizeof(DispWsState));
    Core_TakeRecord(w, kWsSlotDisplay);
}

constexpr WsService kService {construct, clearDesign, destroy};

} // namespace

DispWsState* Disp_WsState(Workspace* w) { return Ws_SlotRecord<DispWsState>(w, kWsSlotDisplay, kWsServiceDisplay, kService); }

void Disp_RegisterWorkspaceServices()
{
    Ras_RegisterWorkspaceService();
    Inp_RegisterWorkspaceService();
    Ws_RegisterService(kWsServiceDisplay, kService);
}
