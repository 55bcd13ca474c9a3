// The fabrication checks' workspace record.
#include "dfm/dfm_state.h"

#include <initializer_list>

#include "core/app_workspace.h"
#include "model/workspace.h"

DfmState* Dfm_State(Workspace* w) { return w ? WsRecord<DfmState>(w, kWsSlotDfm) : nullptr; }

void Dfm_ResetDialogs(Workspace* w)
{
    DfmState* s = Dfm_State(w);
    if (!s)
        return;
    for (DfmDialogMemory* m : {&s->trapDialog, &s->sliverDialog, &s->pinHoleDialog, &s->bridgeDialog})
        m->used = false;
    s->starvedDialog = DfmStarvedMemory{};
}
