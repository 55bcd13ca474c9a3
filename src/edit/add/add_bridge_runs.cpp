// The solder-bridge check's run table, kept with the workspace's marker record: the error panel
// reads a result's layer and parameter by its run id.
#include "edit/add/add_tools.h"
#include "edit/add/internal/add_tools_run.h"
#include "edit/select/edit_sel_state.h"

#include <cstdint>

namespace {

const BridgeRunEntry* find(Workspace* w, int32_t id)
{
    AddToolsRun* r = w ? addtools::runOf(w) : nullptr;
    if (!r)
        return nullptr;
    for (const BridgeRunEntry& e : r->bridgeRuns)
        if (e.id == id)
            return &e;
    return nullptr;
}

} // namespace

int32_t BridgeRun_Add(Workspace* w, int32_t layer, int32_t parameter)
{
    AddToolsRun* r = w ? addtools::runOf(w) : nullptr;
    if (!r)
        return -1;
    int32_t highest = 0;
    for (const BridgeRunEntry& e : r->bridgeRuns)
        highest = e.id > highest ? e.id : highest;
    if (highest == INT32_MAX)
        return -1; // no id left
    r->bridgeRuns.push_back(BridgeRunEntry{highest + 1, layer, parameter});
    return highest + 1;
}

int32_t BridgeRun_Layer(Workspace* w, int32_t id)
{
    const BridgeRunEntry* e = find(w, id);
    return e ? e->layer : -1;
}

int32_t BridgeRun_Parameter(Workspace* w, int32_t id)
{
    const BridgeRunEntry* e = find(w, id);
    return e ? e->parameter : 0;
}

void BridgeRun_FreeAll(Workspace* w)
{
    AddToolsRun* r = Edit_SelStateIfMade(w) && Edit_SelStateIfMade(w)->addTools ? Edit_SelStateIfMade(w)->addTools : nullptr;
    if (r)
        r->bridgeRuns.clear();
}
