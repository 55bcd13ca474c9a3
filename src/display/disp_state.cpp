// The display's record of a workspace: made with the workspace or on first use, freed with it;
// and the start-up registration of the display modules' workspace slots.
#include "display/internal/disp_state.h"

#include "core/app_workspace.h"
#include "core/mem_alloc.h"
#include "picking/inp_service.h"
#include "raster/ras_bmp.h"
#include "model/workspace.h"

namespace {

void construct(Workspace* w)
{
    if (!w || w->display)
        return;
    w->display = static_cast<DispWsState*>(Mem_Alloc(sizeof(DispWsState)));
    *w->display = DispWsState {};
    w->display->flashGeneration = 1;
    Pal_InitRecord(w->display);
}

// A new design starts with an empty zoom history: the history slots of the view block are
// cleared with it, so positions kept from the old design would lead back to empty slots.
void clearDesign(Workspace* w)
{
    if (!w || !w->display)
        return;
    DispViewState& v = w->display->view;
    for (int e = 0; e < kWsEditors; ++e)
        v.historyPos[e] = v.historyFloor[e] = 0;
}

void destroy(Workspace* w)
{
    if (!w || !w->display)
        return;
    Pal_FreeRecord(w->display);
    Mem_Free(w->display, sizeof(DispWsState));
    w->display = nullptr;
}

constexpr WsService kService {construct, clearDesign, destroy};

} // namespace

DispWsState* Disp_WsState(Workspace* w) { return Ws_SlotRecord(w, &Workspace::display, kWsSlotDisplay, kService); }

void Disp_RegisterWorkspaceServices()
{
    Ras_RegisterWorkspaceService();
    Inp_RegisterWorkspaceService();
    Ws_RegisterService(kWsSlotDisplay, kService);
}
