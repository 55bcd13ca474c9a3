// The input record of a workspace: made with the workspace or on first use, freed with it.
#include "picking/internal/inp_state.h"

#include "core/app_workspace.h"
#include "core/mem_alloc.h"
#include "picking/filt_filter.h"
#include "picking/inp_service.h"
#include "model/workspace.h"

namespace {

void construct(Workspace* w)
{
    if (!w || WsRecordIfMade<InpWsState>(w, kWsSlotDisplayInput))
        return;
    auto* s = static_cast<InpWsState*>(Mem_Alloc(sizeof(InpWsState)));
    *s = InpWsState{};
    Core_SetRecord(w, kWsSlotDisplayInput, s, nullptr); // freed by the service
    Cur_Reset(w);
}

// The filters of a mode or command still running when the workspace goes.
void destroy(Workspace* w)
{
    InpWsState* s = w ? WsRecordIfMade<InpWsState>(w, kWsSlotDisplayInput) : nullptr;
    if (!s)
        return;
    Filt_Free(w, s->area.filter);
    Filt_Free(w, s->measure.filter);
    Mem_Free(s, sizeof(InpWsState));
    Core_TakeRecord(w, kWsSlotDisplayInput);
}

constexpr WsService kService{construct, nullptr, destroy};

} // namespace

InpWsState* Inp_State(Workspace* w)
{
    return Ws_SlotRecord<InpWsState>(w, kWsSlotDisplayInput, kWsServiceDisplayInput, kService);
}

void Inp_RegisterWorkspaceService() { Ws_RegisterService(kWsServiceDisplayInput, kService); }
